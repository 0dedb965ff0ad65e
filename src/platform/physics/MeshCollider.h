#pragma once

#include <cstdint>
#include <vector>

#include "platform/content/ComponentRegistry.h"
#include "platform/physics/Collider.h"

class btTriangleIndexVertexArray;

namespace nl {

/// A collider from triangles: a static triangle mesh (roads, walls), or with `convex` its convex
/// hull, which can also be part of a moving body. A concave mesh under a moving rigid body is
/// taken as its convex hull (with a warning in the log).
class MeshCollider : public Collider {
public:
    MeshCollider();
    ~MeshCollider() override;

    /// Use the convex hull of the vertices instead of the triangles.
    bool convex = false;

    /// Sets the geometry (local space, m; three indices per triangle). Applies at once when enabled.
    void SetMesh(std::vector<Vec3> vertices, std::vector<uint32_t> indices);
    const std::vector<Vec3>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale, bool moving) const override;
    bool IsConvex() const override { return convex; }

private:
    std::vector<Vec3> vertices_;
    std::vector<uint32_t> indices_;
    mutable std::vector<float> scaled_;  // vertex data Bullet's triangle mesh points into
    mutable std::unique_ptr<btTriangleIndexVertexArray> triangles_;
};

NL_COMPONENT_ANCHOR(MeshCollider);

}  // namespace nl
