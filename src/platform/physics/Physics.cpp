/*
 * Static entry points for game code that forward to the one PhysicsWorld and hold no state of
 * their own. The sphere query is worked out here: a temporary Bullet object is tested for
 * contacts, and a callback turns the contact points into distinct colliders in the caller's span.
 * Pending transform changes must reach Bullet before that test, or it would see old poses.
 */
#include "platform/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace nl {

namespace {

btVector3 ToBt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }

bool InMask(const Collider* c, uint32_t mask) {
    int layer = c->gameObject().layer();
    // The range check comes first because shifting by a negative count or by 32 or more is
    // undefined. Mask 5 (binary 101) admits layers 0 and 2.
    return layer >= 0 && layer < 32 && ((mask >> layer) & 1u);
}

struct SphereOverlap : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* probe;
    uint32_t mask;
    bool triggers;
    std::span<Collider*> out;
    int count = 0;
    SphereOverlap(const btCollisionObject* p, uint32_t m, bool t, std::span<Collider*> o)
        : probe(p), mask(m), triggers(t), out(o) {}

    // Replaces Bullet's own group and mask test. Layers wait for addSingleResult, since the parts
    // of one compound can sit on different layers.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (o == probe) return false;
        auto* po = PhysicsObject::Of(o);
        return po && !po->parts.empty() && (triggers || !po->trigger) && count < int(out.size());
    }
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        bool firstIsProbe = w0->getCollisionObject() == probe;
        const btCollisionObject* other = firstIsProbe ? w1->getCollisionObject() : w0->getCollisionObject();
        auto* po = PhysicsObject::Of(other);
        if (!po || count >= int(out.size())) return 0;
        // For a compound the index is the child shape, so 2 gives parts[2]; a lone collider is
        // returned whatever the index.
        Collider* c = po->PartAt(firstIsProbe ? index1 : index0);
        if (!c || !InMask(c, mask)) return 0;
        // Bullet reports contact points, often several for one collider, so repeats must not take
        // up further slots.
        for (int i = 0; i < count; ++i)
            if (out[size_t(i)] == c) return 0;
        out[size_t(count++)] = c;
        return 0;
    }
};

}  // namespace

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask, bool hitTriggers) {
    return PhysicsWorld::Get().Raycast(origin, direction, maxDistance, layerMask, hitTriggers, nullptr, hit);
}

void Physics::SyncTransforms() { PhysicsWorld::Get().SyncTransformsIn(); }

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask,
                      bool hitTriggers) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, hitTriggers);
}

int Physics::OverlapSphere(const Vec3& center, float radius, std::span<Collider*> results, uint32_t layerMask,
                           bool hitTriggers) {
    // Written as a negation so that a NaN radius is turned away too.
    if (results.empty() || !(radius > 0)) return 0;
    auto& world = PhysicsWorld::Get();
    world.SyncTransformsIn();
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    SphereOverlap cb(&probe, layerMask, hitTriggers, results);
    world.bullet().contactTest(&probe, cb);
    return cb.count;
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    // The world stores which layers do collide, hence the negation here and in the getter. A layer
    // outside 0..31 is logged and changes nothing.
    PhysicsWorld::Get().SetLayerCollision(layer1, layer2, !ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    return !PhysicsWorld::Get().LayersCollide(layer1, layer2);
}

void Physics::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    // The order of the two does not matter. The world forgets the pair when either collider is
    // removed from it.
    PhysicsWorld::Get().SetPairIgnored(a, b, ignore);
}

bool Physics::GetIgnoreCollision(const Collider& a, const Collider& b) {
    return PhysicsWorld::Get().PairIgnored(a, b);
}

Vec3 Physics::gravity() { return PhysicsWorld::Get().gravity(); }

void Physics::SetGravity(const Vec3& g) { PhysicsWorld::Get().SetGravity(g); }

}  // namespace nl
