/*
 * Registers the mesh collider's fields and builds its shape: a hull of the vertices when convex or
 * moving, otherwise the triangles with a bounding tree. Bullet does not copy the triangle data but
 * reads indices_ and scaled_ through triangles_, so all three must stay in place, unchanged, while
 * the shape is in use.
 */
#include "platform/content/ComponentRegistry.h"
#include "platform/physics/MeshCollider.h"

#include <btBulletDynamicsCommon.h>

#include "platform/core/Log.h"

namespace nl {

// The triangles come from code (the road builder calls SetMesh); files choose trigger and convex.
NL_REGISTER_COMPONENT(MeshCollider, "MeshCollider", .Field("isTrigger", &MeshCollider::isTrigger)
                          .Field("center", &MeshCollider::center)
                          .Field("convex", &MeshCollider::convex));

MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() = default;

void MeshCollider::SetMesh(std::vector<Vec3> vertices, std::vector<uint32_t> indices) {
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    Rebuild();
}

std::unique_ptr<btCollisionShape> MeshCollider::CreateShape(const Vec3& scale, bool moving) const {
    if (vertices_.empty()) return nullptr;
    if (convex || moving) {
        auto hull = std::make_unique<btConvexHullShape>();
        // Passing false puts off the bounds update, which recalcLocalAabb then does once for all
        // points.
        for (const Vec3& v : vertices_) hull->addPoint(btVector3(v.x * scale.x, v.y * scale.y, v.z * scale.z), false);
        hull->recalcLocalAabb();
        hull->setMargin(0.01f);
        return hull;
    }
    size_t triangles = indices_.size() / 3;
    // An empty list fails the first test, a list of 7 indices the second.
    if (triangles == 0 || indices_.size() % 3 != 0) {
        Log::Error("MeshCollider: the index list of " + name() + " is not a list of triangles");
        return nullptr;
    }
    // Bullet does not check indices, so a bad one would read past the end of scaled_.
    for (uint32_t i : indices_)
        if (i >= vertices_.size()) {
            Log::Error("MeshCollider: a triangle of " + name() + " refers to a vertex that does not exist");
            return nullptr;
        }
    // Three packed floats per vertex, matching m_vertexStride below: vertex 2 takes elements 6 to
    // 8.
    scaled_.resize(vertices_.size() * 3);
    for (size_t i = 0; i < vertices_.size(); ++i) {
        scaled_[i * 3 + 0] = vertices_[i].x * scale.x;
        scaled_[i * 3 + 1] = vertices_[i].y * scale.y;
        scaled_[i * 3 + 2] = vertices_[i].z * scale.z;
    }
    btIndexedMesh mesh;
    mesh.m_numTriangles = int(triangles);
    mesh.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(indices_.data());
    mesh.m_triangleIndexStride = 3 * sizeof(uint32_t);
    mesh.m_numVertices = int(vertices_.size());
    mesh.m_vertexBase = reinterpret_cast<const unsigned char*>(scaled_.data());
    mesh.m_vertexStride = 3 * sizeof(float);
    // PHY_INTEGER means 32-bit indices, in step with uint32_t.
    mesh.m_indexType = PHY_INTEGER;
    mesh.m_vertexType = PHY_FLOAT;
    triangles_ = std::make_unique<btTriangleIndexVertexArray>();
    triangles_->addIndexedMesh(mesh, PHY_INTEGER);
    // The flags ask for a quantized tree and for building it now, so the vertex data must be
    // complete by this point.
    return std::make_unique<btBvhTriangleMeshShape>(triangles_.get(), true, true);
}

}  // namespace nl
