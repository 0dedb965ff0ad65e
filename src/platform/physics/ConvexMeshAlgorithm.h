#pragma once

#include <memory>

#include <btBulletCollisionCommon.h>
#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btConvexConcaveCollisionAlgorithm.h>

namespace nl {

class PhysicsWorld;

// Contacts of a convex shape (a car's box, a prop's hull) with a triangle mesh (the road, the
// ground). Bullet's own convex-versus-mesh pass sets up a closest-point search for every
// triangle whose box meets the convex's box; most of them — the road under a car's body, the
// faces of a loop beside it — lie well beyond contact distance. Here each triangle is first held
// against its own plane: when the convex lies wholly on one side of it, farther than the search
// would report a point, the triangle is skipped. Every other triangle goes through Bullet's pass
// unchanged and in the same order, so the contacts are the very same ones. For a car, the
// triangles come from those the world keeps near its wheels, when they cover the car's box,
// instead of a walk of the mesh's tree.
ATTRIBUTE_ALIGNED16(class) ConvexMeshAlgorithm : public btActivatingCollisionAlgorithm {
public:
    BT_DECLARE_ALIGNED_ALLOCATOR();

    ConvexMeshAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
                        const btCollisionObjectWrapper* body1, bool swapped, const PhysicsWorld* world);
    ~ConvexMeshAlgorithm() override;

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& info, btManifoldResult* result) override;
    // Our world sweeps fast bodies itself and never asks for a time of impact.
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return btScalar(1);
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override;

    // Triangles skipped by their plane and triangles passed on to Bullet, on this thread.
    static long long skipped();
    static long long passed();

    struct CreateFunc : btCollisionAlgorithmCreateFunc {
        const PhysicsWorld* world = nullptr;
        bool swapped = false;  // for pairs whose first body is the mesh
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                       const btCollisionObjectWrapper* body0,
                                                       const btCollisionObjectWrapper* body1) override;
    };
    // What makes the algorithm for a pair; the dispatcher refers to it, so it must outlive it.
    struct Makers {
        CreateFunc direct, swapped;
    };
    // Makes the dispatcher use this pass for the convex shapes the game makes against triangle
    // meshes; `world` (may be null) lends the triangles it keeps near cars' wheels. Null (and
    // Bullet's pass stays) when the configuration's algorithm pool has blocks too small for it:
    // give the configuration sizeof(ConvexMeshAlgorithm) as its custom size.
    static std::unique_ptr<Makers> Register(btCollisionDispatcher& dispatcher, const PhysicsWorld* world);

private:
    bool KeptPass(const btCollisionObjectWrapper& convex, const btCollisionObjectWrapper& mesh, const btVector3& lo,
                  const btVector3& hi);

    ATTRIBUTE_ALIGNED16(class) Triangles : public btConvexTriangleCallback {
    public:
        BT_DECLARE_ALIGNED_ALLOCATOR();
        Triangles(btDispatcher* dispatcher, const btCollisionObjectWrapper* body0,
                  const btCollisionObjectWrapper* body1, bool swapped)
            : btConvexTriangleCallback(dispatcher, body0, body1, swapped) {}
        // The convex in the mesh's space, and the distance beyond which no point is kept.
        void Prepare(const btCollisionObjectWrapper& convex, const btCollisionObjectWrapper& mesh, btScalar reach);
        void processTriangle(btVector3* triangle, int partId, int triangleIndex) override;

    private:
        bool FarFromPlane(const btVector3* triangle) const;

        btTransform convexInMesh_;
        btVector3 halfAxes_[3];  // a box's edges from its centre, mesh space, without margin
        const btConvexShape* convex_ = nullptr;
        btScalar reach_ = 0;
        bool box_ = false;
    };

    Triangles triangles_;
    bool swapped_;
    const PhysicsWorld* world_;
};

}  // namespace nl
