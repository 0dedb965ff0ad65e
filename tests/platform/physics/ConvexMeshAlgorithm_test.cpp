// The convex-versus-mesh contact pass that skips triangles by their plane: the same contacts as
// Bullet's own pass, point for point.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "platform/physics/ConvexMeshAlgorithm.h"

namespace nl {
namespace {

// A Bullet collision world with a bumpy strip of road that rises into a quarter loop, and one
// convex shape placed by the test.
struct World {
    explicit World(bool ours) {
        btDefaultCollisionConstructionInfo pools;
        pools.m_customCollisionAlgorithmMaxElementSize = int(sizeof(ConvexMeshAlgorithm));
        config = std::make_unique<btDefaultCollisionConfiguration>(pools);
        dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
        if (ours) makers = ConvexMeshAlgorithm::Register(*dispatcher, nullptr);
        registered = makers != nullptr;
        broadphase = std::make_unique<btDbvtBroadphase>();
        world = std::make_unique<btCollisionWorld>(dispatcher.get(), broadphase.get(), config.get());
        // 12 x 40 cells, 1 m each, a gentle wave across and a curl upward at the far end.
        for (int z = 0; z <= 40; ++z)
            for (int x = 0; x <= 12; ++x) {
                const float bend = z > 30 ? float(z - 30) * 0.35f : 0.0f;
                vertices.push_back(float(x) - 6);
                vertices.push_back(0.08f * std::sin(float(x) * 1.3f + float(z) * 0.7f) + bend * bend * 0.4f);
                vertices.push_back(float(z) - std::max(0.0f, bend * bend * 0.2f));
            }
        for (int z = 0; z < 40; ++z)
            for (int x = 0; x < 12; ++x) {
                const int a = z * 13 + x, b = a + 1, c = a + 13, d = c + 1;
                indices.insert(indices.end(), {a, c, b, b, c, d});
            }
        btIndexedMesh part;
        part.m_numTriangles = int(indices.size() / 3);
        part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(indices.data());
        part.m_triangleIndexStride = 3 * sizeof(int);
        part.m_numVertices = int(vertices.size() / 3);
        part.m_vertexBase = reinterpret_cast<const unsigned char*>(vertices.data());
        part.m_vertexStride = 3 * sizeof(float);
        meshData.addIndexedMesh(part, PHY_INTEGER);
        meshShape = std::make_unique<btBvhTriangleMeshShape>(&meshData, true, true);
        road.setCollisionShape(meshShape.get());
        road.setWorldTransform(btTransform(btQuaternion(btVector3(0, 1, 0), 0.3f), btVector3(2, -1, 3)));
        world->addCollisionObject(&road);
    }
    // The contact points after one pass with the convex at `pose`, flattened.
    std::vector<btScalar> Contacts(btCollisionShape* shape, const btTransform& pose) {
        if (!thing.getCollisionShape()) {
            thing.setCollisionShape(shape);
            thing.setWorldTransform(pose);
            world->addCollisionObject(&thing);
        }
        thing.setCollisionShape(shape);
        thing.setWorldTransform(pose);
        world->updateSingleAabb(&thing);
        world->performDiscreteCollisionDetection();
        std::vector<btScalar> out;
        for (int i = 0; i < dispatcher->getNumManifolds(); ++i) {
            const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
            for (int j = 0; j < m->getNumContacts(); ++j) {
                const btManifoldPoint& p = m->getContactPoint(j);
                for (int k = 0; k < 3; ++k) {
                    out.push_back(p.getPositionWorldOnA()[k]);
                    out.push_back(p.getPositionWorldOnB()[k]);
                    out.push_back(p.m_normalWorldOnB[k]);
                }
                out.push_back(p.getDistance());
                out.push_back(btScalar(p.m_index1));
            }
        }
        return out;
    }
    ~World() {
        world->removeCollisionObject(&road);
        if (thing.getCollisionShape()) world->removeCollisionObject(&thing);
    }

    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<ConvexMeshAlgorithm::Makers> makers;  // outlives the dispatcher
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btCollisionWorld> world;
    std::vector<float> vertices;
    std::vector<int> indices;
    btTriangleIndexVertexArray meshData;
    std::unique_ptr<btBvhTriangleMeshShape> meshShape;
    btCollisionObject road, thing;
    bool registered = false;
};

// Boxes (a car's body, flat and tall), a sphere, a capsule and a hull, placed at hundreds of
// poses over the road — resting on it, sunk into it, hovering a hair above, tilted, far above,
// on the curl and under it — touch it at exactly the points Bullet's own pass finds, pose after
// pose (the manifolds carry points from one pass to the next, so the history must match too).
TEST(ConvexMeshAlgorithm, FindsTheContactsOfBulletsOwnPass) {
    World bullet(false), ours(true);
    ASSERT_TRUE(ours.registered);
    btBoxShape car(btVector3(0.9f, 0.35f, 2.1f)), crate(btVector3(0.5f, 0.5f, 0.5f)), slab(btVector3(3, 0.05f, 1));
    btSphereShape ball(0.6f);
    btCapsuleShape capsule(0.3f, 1.2f);
    btConvexHullShape hull;
    for (const btVector3& p : {btVector3(0, 0, 0), btVector3(1, 0, 0), btVector3(0, 1, 0), btVector3(0, 0, 1.5f),
                               btVector3(0.8f, 0.9f, 0.4f)})
        hull.addPoint(p);
    btCollisionShape* shapes[] = {&car, &crate, &slab, &ball, &capsule, &hull};
    std::mt19937 random(7);
    std::uniform_real_distribution<float> across(-5, 5), along(0, 40), lift(-0.3f, 1.5f), angle(-3.1416f, 3.1416f);
    const long long skippedBefore = ConvexMeshAlgorithm::skipped(), passedBefore = ConvexMeshAlgorithm::passed();
    int touching = 0;
    for (btCollisionShape* shape : shapes)
        for (int i = 0; i < 120; ++i) {
            // A point on the road (through the road's own pose), lifted along its up.
            const btVector3 local(across(random), 0, along(random));
            const btVector3 onRoad = bullet.road.getWorldTransform() * local;
            const float tilt = i % 3 == 0 ? angle(random) : angle(random) * 0.1f;
            const btQuaternion turn(btVector3(0, 1, 0), angle(random));
            const btQuaternion lean(btVector3(1, 0, 0.3f).normalized(), tilt);
            const btTransform pose(turn * lean, onRoad + btVector3(0, lift(random), 0));
            const std::vector<btScalar> expected = bullet.Contacts(shape, pose);
            const std::vector<btScalar> got = ours.Contacts(shape, pose);
            ASSERT_EQ(got, expected) << "shape " << shape->getName() << ", pose " << i;
            touching += !expected.empty();
        }
    EXPECT_GT(touching, 100);
    EXPECT_GT(ConvexMeshAlgorithm::skipped() - skippedBefore, 300);
    EXPECT_GT(ConvexMeshAlgorithm::passed() - passedBefore, 1000);
}

}  // namespace
}  // namespace nl
