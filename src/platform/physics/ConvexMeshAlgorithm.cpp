/*
 * Collides a convex shape with a triangle mesh, dropping triangles whose plane is out of reach
 * before Bullet's costlier search. Register gives the dispatcher two creators, one for each order
 * of the pair. On each pass processCollision prepares the triangle callback, then feeds it from
 * the world's kept triangles or, failing that, from the mesh's own walk. The callback tests each
 * triangle and hands the near ones to its Bullet base class, which adds contacts to the pair's
 * manifold.
 */
#include "platform/physics/ConvexMeshAlgorithm.h"

#include <new>

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <LinearMath/btPoolAllocator.h>

#include "platform/physics/PhysicsWorld.h"

namespace nl {

namespace {

// Counted per thread, so no lock is needed; a reader sees its own thread's totals only.
thread_local long long tSkipped = 0;
thread_local long long tPassed = 0;

}  // namespace

btCollisionAlgorithm* ConvexMeshAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
    // The dispatcher owns this memory, hence the placement new: the algorithm must be destroyed
    // and handed back through it, not deleted.
    void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(ConvexMeshAlgorithm));
    return new (memory) ConvexMeshAlgorithm(ci, body0, body1, swapped, world);
}

long long ConvexMeshAlgorithm::skipped() { return tSkipped; }
long long ConvexMeshAlgorithm::passed() { return tPassed; }

// Bullet's triangle callback takes a manifold from the dispatcher when constructed and returns it
// when destroyed, so contacts persist between steps as long as this algorithm lives.
ConvexMeshAlgorithm::ConvexMeshAlgorithm(const btCollisionAlgorithmConstructionInfo& ci,
                                         const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                                         bool swapped, const PhysicsWorld* world)
    : btActivatingCollisionAlgorithm(ci, body0, body1),
      triangles_(ci.m_dispatcher1, body0, body1, swapped),
      swapped_(swapped),
      world_(world) {}

ConvexMeshAlgorithm::~ConvexMeshAlgorithm() = default;

void ConvexMeshAlgorithm::processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                                           const btDispatcherInfo& info, btManifoldResult* result) {
    const btCollisionObjectWrapper* convex = swapped_ ? body1 : body0;
    const btCollisionObjectWrapper* mesh = swapped_ ? body0 : body1;
    // The casts below rely on this test.
    if (!mesh->getCollisionShape()->isConcave() || !convex->getCollisionShape()->isConvex()) return;
    auto* concave = static_cast<const btConcaveShape*>(mesh->getCollisionShape());
    const btScalar triangleMargin = concave->getMargin();
    result->setPersistentManifold(triangles_.m_manifoldPtr);
    triangles_.setTimeStepAndCounters(triangleMargin, info, convex, mesh, result);
    // The convex is stored first whichever way the pair came; Bullet's result compares the
    // manifold's first body with its own to decide whether to swap the points.
    triangles_.m_manifoldPtr->setBodies(convex->getCollisionObject(), mesh->getCollisionObject());
    // A point is kept when the surfaces are within the breaking distance; the search measures
    // between the shapes without their margins, so both margins add to the reach.
    const btScalar reach = static_cast<const btConvexShape*>(convex->getCollisionShape())->getMargin() +
                           triangleMargin + triangles_.m_manifoldPtr->getContactBreakingThreshold() +
                           result->m_closestPointDistanceThreshold;
    triangles_.Prepare(*convex, *mesh, reach);
    // setTimeStepAndCounters worked out this box, the convex's bounds in mesh space, so it has to
    // run before this.
    const btVector3& lo = triangles_.getAabbMin();
    const btVector3& hi = triangles_.getAabbMax();
    if (!KeptPass(*convex, *mesh, lo, hi)) concave->processAllTriangles(&triangles_, lo, hi);
    // Moves the stored points along with the bodies and drops those that have drifted apart.
    result->refreshContactPoints();
    // The wrappers are valid for this call only, so the callback must not keep pointers to them.
    triangles_.clearWrapperData();
}

// Finds the mesh in the world's list by its collision object, as the kept triangles are addressed
// by list index. False, as without a world or for an unlisted mesh, makes the caller walk the
// whole mesh.
bool ConvexMeshAlgorithm::KeptPass(const btCollisionObjectWrapper& convex, const btCollisionObjectWrapper& mesh,
                                   const btVector3& lo, const btVector3& hi) {
    if (!world_) return false;
    const std::vector<PhysicsWorld::Mesh>& meshes = world_->Meshes();
    int index = 0;
    while (index < int(meshes.size()) && meshes[size_t(index)].object != mesh.getCollisionObject()) ++index;
    if (index == int(meshes.size())) return false;
    // The tree walk's triangles whose box meets the convex's, in the tree's order: Bullet's pass
    // drops the others by that very test.
    return world_->ProcessKeptTriangles(*convex.getCollisionObject(), index, lo, hi, triangles_);
}

void ConvexMeshAlgorithm::getAllContactManifolds(btManifoldArray& manifolds) {
    if (triangles_.m_manifoldPtr) manifolds.push_back(triangles_.m_manifoldPtr);
}

void ConvexMeshAlgorithm::Triangles::Prepare(const btCollisionObjectWrapper& convex,
                                             const btCollisionObjectWrapper& mesh, btScalar reach) {
    // Bringing the convex into mesh space once saves transforming every triangle.
    convexInMesh_ = mesh.getWorldTransform().inverseTimes(convex.getWorldTransform());
    convex_ = static_cast<const btConvexShape*>(convex.getCollisionShape());
    // Room for the rounding of this test and of the search itself.
    reach_ = reach * btScalar(1.01) + btScalar(1e-3);
    box_ = convex_->getShapeType() == BOX_SHAPE_PROXYTYPE;
    if (box_) {
        const btVector3 half = static_cast<const btBoxShape*>(convex_)->getHalfExtentsWithoutMargin();
        const btMatrix3x3& basis = convexInMesh_.getBasis();
        // Each column is one of the box's axes in mesh space; scaled by its half extent, it lets
        // FarFromPlane get the box's reach along a normal from three dot products.
        for (int i = 0; i < 3; ++i) halfAxes_[i] = basis.getColumn(i) * half[i];
    }
}

bool ConvexMeshAlgorithm::Triangles::FarFromPlane(const btVector3* triangle) const {
    const btVector3 normal = (triangle[1] - triangle[0]).cross(triangle[2] - triangle[0]);
    const btScalar length2 = normal.length2();
    // A sliver has no dependable plane and goes to Bullet's search; the negated form also catches
    // NaN.
    if (!(length2 > btScalar(1e-12))) return false;
    // Signed distances (times the normal's length) of the convex's nearest and farthest points.
    btScalar low, high;
    if (box_) {
        const btScalar centre = normal.dot(convexInMesh_.getOrigin() - triangle[0]);
        const btScalar extent = btFabs(normal.dot(halfAxes_[0])) + btFabs(normal.dot(halfAxes_[1])) +
                                btFabs(normal.dot(halfAxes_[2]));
        low = centre - extent;
        high = centre + extent;
    } else {
        // Vector times matrix applies the transpose, which turns the normal into the convex's own
        // space, where support points are looked up.
        const btVector3 local = normal * convexInMesh_.getBasis();
        low = normal.dot(convexInMesh_(convex_->localGetSupportVertexWithoutMarginNonVirtual(-local)) - triangle[0]);
        high = normal.dot(convexInMesh_(convex_->localGetSupportVertexWithoutMarginNonVirtual(local)) - triangle[0]);
    }
    // Wholly above the plane or wholly below it, farther than the reach.
    const btScalar reach2 = reach_ * reach_ * length2;
    // Squaring loses the sign, so the side is tested first: low = -3 and high = 1 straddle the
    // plane, and the triangle is kept.
    return (low > 0 && low * low > reach2) || (high < 0 && high * high > reach2);
}

void ConvexMeshAlgorithm::Triangles::processTriangle(btVector3* triangle, int partId, int triangleIndex) {
    if (FarFromPlane(triangle)) {
        ++tSkipped;
        return;
    }
    ++tPassed;
    btConvexTriangleCallback::processTriangle(triangle, partId, triangleIndex);
}

std::unique_ptr<ConvexMeshAlgorithm::Makers> ConvexMeshAlgorithm::Register(btCollisionDispatcher& dispatcher,
                                                                           const PhysicsWorld* world) {
    // The dispatcher places algorithms in the configuration's pool, whose blocks must hold this one.
    btPoolAllocator* pool = dispatcher.getCollisionConfiguration()->getCollisionAlgorithmPool();
    if (!pool || pool->getElementSize() < int(sizeof(ConvexMeshAlgorithm))) return nullptr;
    auto makers = std::make_unique<Makers>();
    makers->direct.world = makers->swapped.world = world;
    makers->swapped.swapped = true;
    for (int convex : {BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE,
                       CONVEX_HULL_SHAPE_PROXYTYPE}) {
        // The direct maker serves pairs with the convex first, the swapped one those with the mesh
        // first; other shape pairs keep the creators they had.
        dispatcher.registerCollisionCreateFunc(convex, TRIANGLE_MESH_SHAPE_PROXYTYPE, &makers->direct);
        dispatcher.registerCollisionCreateFunc(TRIANGLE_MESH_SHAPE_PROXYTYPE, convex, &makers->swapped);
    }
    return makers;
}

}  // namespace nl
