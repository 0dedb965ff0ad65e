#pragma once
// Draws a mesh with one material per sub-mesh (one here: the whole mesh) at its object's
// transform. Per-renderer overrides change a property for this renderer only (a car body
// colour, "_cullmode" 0 for a double-sided part) without touching the shared material.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace nl {

class MeshRenderer : public Behaviour {
public:
    /// The geometry drawn.
    std::shared_ptr<Mesh> mesh;
    /// The shared material (several renderers may hold the same one).
    std::shared_ptr<Material> material;
    /// Casts shadows (also needs the material's `castShadows`).
    bool castShadows = true;
    /// Not drawn when its bounds lie farther than this from the camera, m (0: any distance) —
    /// scenery that the fog has all but swallowed costs nothing. The quality preset scales it
    /// (`farDetail`), and a fogged mesh fades into the fog over the last fifth of it, so nothing
    /// pops out of the picture.
    float drawDistance = 0;
    /// Small scenery: its draw distance is scaled by the preset's `smallDetail` in place of
    /// `farDetail` (a low preset leaves it out but near the camera).
    bool smallDetail = false;
    /// A coarser version of `mesh` (same place and extent, fewer triangles) drawn instead when
    /// the mesh's bounds lie farther than `farMeshDistance` m from the camera (scaled by the
    /// preset's `farDetail` like the draw distance); nullptr or 0: always `mesh`.
    std::shared_ptr<Mesh> farMesh;
    float farMeshDistance = 0;
    /// m (0: never): the mesh fades out as its centre comes nearer the camera than this, and is
    /// gone at half of it — what the camera passes under or through (arches over the road) does
    /// not sweep across the picture.
    float fadeNear = 0;

    // Authored renderers (prefab and scene files) describe their mesh and material with these;
    // when enabled without a mesh or material, the renderer builds them.
    /// "Box", "Cylinder", "Sphere", "Plane", or "" (the mesh is set by code).
    std::string primitive;
    /// Box size; cylinder diameter (x) and height (y); sphere diameter (x); plane width (x) and depth (z), m.
    Vec3 primitiveSize{1.0f};
    /// Colour, emission, lighting, culling ("_cullmode": 0 off, 1 front, 2 back) and blending of the built material.
    Color color = Color::White();
    Color emission = Color::Clear();
    bool lit = true;
    int cullMode = 2;
    BlendMode blend = BlendMode::Opaque;

    /// Overrides a float property for this renderer ("_cullmode" 0 or 2, ...).
    void SetFloatOverride(const std::string& property, float value);
    /// Overrides a colour property for this renderer ("_Color" is the body colour).
    void SetColorOverride(const std::string& property, const Color& value);
    /// Drops every override (the shared material shows again).
    void ClearOverrides();
    bool HasOverrides() const { return !floatOverrides_.empty() || !colorOverrides_.empty(); }

    /// The material with this renderer's overrides applied (what the renderer draws).
    Material EffectiveMaterial() const;

    /// Every enabled renderer on an active object, in enabling order.
    static const std::vector<MeshRenderer*>& All();

    void OnEnable() override;
    void OnDisable() override;

private:
    std::map<std::string, float> floatOverrides_;
    std::map<std::string, Color> colorOverrides_;
};

}  // namespace nl
