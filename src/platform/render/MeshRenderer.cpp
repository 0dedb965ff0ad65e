/*
 * Keeps the list of enabled mesh renderers and prepares each for drawing. Enabling builds whatever
 * mesh or material is absent from the authored fields, then registers the object; disabling takes
 * it out of the list again. Overrides are stored apart from the material and merged into a copy
 * when asked for.
 */
#include "platform/render/MeshRenderer.h"

#include <algorithm>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Log.h"

namespace nl {
namespace {
// A function-local static is created on first use, so it exists whenever the first renderer
// registers.
std::vector<MeshRenderer*>& Registry() {
    static std::vector<MeshRenderer*> all;
    return all;
}
}  // namespace

void MeshRenderer::SetFloatOverride(const std::string& property, float value) { floatOverrides_[property] = value; }
void MeshRenderer::SetColorOverride(const std::string& property, const Color& value) { colorOverrides_[property] = value; }
void MeshRenderer::ClearOverrides() {
    floatOverrides_.clear();
    colorOverrides_.clear();
}

Material MeshRenderer::EffectiveMaterial() const {
    // A copy, so overrides never reach other renderers that share the material; with no material
    // set, the defaults are the starting point.
    Material m = material ? *material : Material();
    for (const auto& [k, v] : floatOverrides_) m.SetFloat(k, v);
    for (const auto& [k, v] : colorOverrides_) m.SetColor(k, v);
    return m;
}

const std::vector<MeshRenderer*>& MeshRenderer::All() { return Registry(); }

void MeshRenderer::OnEnable() {
    if (!mesh && !primitive.empty()) {
        const Vec3& s = primitiveSize;
        if (primitive == "Box") mesh = Mesh::Box(s);
        else if (primitive == "Cylinder") mesh = Mesh::Cylinder(s.x * 0.5f, s.y);
        else if (primitive == "Sphere") mesh = Mesh::Sphere(s.x * 0.5f);
        else if (primitive == "Plane") mesh = Mesh::Plane(s.x, s.z);
        else Log::Warning("MeshRenderer on \"" + name() + "\": unknown primitive \"" + primitive + "\"");
    }
    // The result is kept in `material`, so enabling again reuses it and later changes to the
    // authored fields do not show.
    if (!material) {
        material = std::make_shared<Material>(color);
        material->emission = emission;
        material->lit = lit;
        material->SetFloat("_cullmode", float(cullMode));
        material->blend = blend;
    }
    // A renderer whose primitive was unknown is registered too, with a null mesh.
    Registry().push_back(this);
}
void MeshRenderer::OnDisable() { std::erase(Registry(), this); }

NL_REGISTER_COMPONENT(MeshRenderer, "MeshRenderer",
    .Field("primitive", &MeshRenderer::primitive)
    .Field("size", &MeshRenderer::primitiveSize)
    .Field("color", &MeshRenderer::color)
    .Field("emission", &MeshRenderer::emission)
    .Field("lit", &MeshRenderer::lit)
    .Field("cullmode", &MeshRenderer::cullMode)
    .Field("blend", &MeshRenderer::blend)
    .Field("castShadows", &MeshRenderer::castShadows)
    .Field("drawDistance", &MeshRenderer::drawDistance)
    .Field("fadeNear", &MeshRenderer::fadeNear));

}  // namespace nl
