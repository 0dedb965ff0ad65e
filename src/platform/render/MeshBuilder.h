#pragma once
// Builds flat-shaded, vertex-coloured low-poly meshes from simple solids: every face gets its own
// vertices and normal, so lighting shows each facet. Many props go into one builder (one mesh,
// one draw call); `transform` places the next solids (a prop's pose) and `color` paints them.

#include <memory>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Math.h"
#include "platform/render/Mesh.h"

namespace nl {

class MeshBuilder {
public:
    /// Pose applied to the solids added next (object space of the finished mesh).
    Mat4 transform{1.0f};
    /// Colour of the solids added next.
    Color color = Color::White();

    /// One flat triangle (points in the current pose; the front face winds clockwise seen from outside).
    void Triangle(const Vec3& a, const Vec3& b, const Vec3& c);
    /// A flat quad a-b-c-d (clockwise seen from its front).
    void Quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d);
    /// A flat `w`×`h` rectangle centred on `centre` facing `normal` (windows, signs), `up` its up.
    void Panel(const Vec3& centre, const Vec3& normal, const Vec3& up, float w, float h);
    /// A box of `size` centred on `centre`.
    void Box(const Vec3& centre, const Vec3& size);
    /// A box whose top face is narrower (a wedge or a cabin): `top` is the top face size (x, z)
    /// and `topShift` moves the top face along z.
    void Frustum(const Vec3& centre, const Vec3& size, const Vec2& top, float topShift = 0);
    /// A prism along Y from `base` up `height` with `sides` facets, radius `r0` at the bottom and
    /// `r1` at the top (r1 = 0 makes a cone / pyramid).
    void Prism(const Vec3& base, float r0, float r1, float height, int sides, bool caps = true);
    /// A prism along X (wheels, barrels on their side, rails): centre, radius, length.
    void PrismX(const Vec3& centre, float radius, float length, int sides);
    /// A faceted sphere-ish blob (rocks, tree crowns, clouds): centre, radii.
    void Blob(const Vec3& centre, const Vec3& radii, int sides = 6);
    /// Appends another builder's triangles in the current pose.
    void Append(const MeshBuilder& other);

    bool empty() const { return vertices_.empty(); }
    size_t vertexCount() const { return vertices_.size(); }
    /// The finished mesh (the builder keeps its content).
    std::shared_ptr<Mesh> Build(const char* name = "Built") const;
    void Clear();

private:
    std::vector<MeshVertex> vertices_;
    std::vector<uint32_t> indices_;
};

}  // namespace nl
