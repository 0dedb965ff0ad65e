#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/VectorPool.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ConvexMeshAlgorithm.h"
#include "platform/physics/PhysicsObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

namespace nl {

namespace {

constexpr int kDynamicGroup = 1;
constexpr int kStaticGroup = 2;
constexpr float kTouchDistance = 0.01f;  // manifold points closer than this count as touching, m

btVector3 ToBt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
Vec3 FromBt(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
btQuaternion ToBt(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
Quat FromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

// Bullet's pair test with our layer matrix and ignored pairs on top.
class FilteringDispatcher : public btCollisionDispatcher {
public:
    FilteringDispatcher(btCollisionConfiguration* config, const PhysicsWorld* world)
        : btCollisionDispatcher(config), world_(world) {}
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        if (!btCollisionDispatcher::needsCollision(a, b)) return false;
        auto* pa = PhysicsObject::Of(a);
        auto* pb = PhysicsObject::Of(b);
        return pa && pb && world_->ObjectsCollide(*pa, *pb);
    }

private:
    const PhysicsWorld* world_;
};

// Where a collider's shape sits in the world: the object's pose, offset by the scaled centre.
btTransform ColliderPose(const Collider& c) {
    const Transform& t = c.transform();
    Quat r = t.rotation();
    Vec3 p = t.position() + r * (c.center * t.lossyScale());
    return btTransform(ToBt(r), ToBt(p));
}

btTransform BodyPose(const Rigidbody& rb) {
    const Transform& t = rb.transform();
    Quat r = t.rotation();
    return btTransform(ToBt(r), ToBt(t.position() + r * rb.centerOfMass()));
}

// Collider lists of the membership changes (a body rebuilt inside a body's removal gets its own).
VectorPool<Collider*>& ColliderLists() {
    static VectorPool<Collider*> pool;
    return pool;
}

bool InMask(int layer, uint32_t mask) { return layer >= 0 && layer < 32 && ((mask >> layer) & 1u); }

// Closest hit among the colliders that pass the mask (Bullet reports every candidate here).
struct ClosestRay : btCollisionWorld::RayResultCallback {
    uint32_t mask;
    bool triggers;
    const Rigidbody* ignore = nullptr;
    Collider* collider = nullptr;
    btVector3 normal;
    ClosestRay(uint32_t m, bool t) : mask(m), triggers(t) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* po = PhysicsObject::Of(static_cast<btCollisionObject*>(proxy->m_clientObject));
        return po && !po->parts.empty() && (triggers || !po->trigger) && (!ignore || po->rigidbody != ignore);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        auto* po = PhysicsObject::Of(r.m_collisionObject);
        int index = po->compound && r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = po->PartAt(index);
        if (!c || !InMask(c->gameObject().layer(), mask) || r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        collider = c;
        normal = normalInWorld ? r.m_hitNormalLocal
                               : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

// The hit of a ray from `origin` along `dir` (unit) over `length` m, when it met something.
bool ToHit(const ClosestRay& cb, const Vec3& origin, const Vec3& dir, float length, RaycastHit& hit) {
    if (!cb.collider) return false;
    hit.distance = cb.m_closestHitFraction * length;
    hit.point = origin + dir * hit.distance;
    hit.normal = math::SafeNormalize(FromBt(cb.normal));
    hit.collider = cb.collider;
    return true;
}

// Continuous collision: a sphere inside each fast body is swept along its motion of the step; the
// body stops where the sphere first meets something it collides with that is static, kinematic or
// heavier than the body. Unlike Bullet's own sweep, a triangle counts from either side, so a road
// mesh holds whatever its winding.
struct CcdSweep : btCollisionWorld::ClosestConvexResultCallback {
    const btCollisionObject* me;
    const PhysicsWorld* world;
    btVector3 motion;
    bool meshesApart = false;  // triangle meshes are swept by MeshSweep, not by Bullet's query
    CcdSweep(const btCollisionObject* m, const PhysicsWorld* w, const btVector3& from, const btVector3& to)
        : ClosestConvexResultCallback(from, to), me(m), world(w), motion(to - from) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (meshesApart && other->getCollisionShape()->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE) return false;
        return Wants(other);
    }
    bool Wants(const btCollisionObject* other) const {
        if (other == me || !other->hasContactResponse()) return false;
        // A body no heavier than the swept one is shoved out of the way by the solver, not
        // stopped at: a prop driven by a car and stopped dead where it met the next prop would
        // leave the car a whole step's travel inside it.
        if (!other->isStaticOrKinematicObject()) {
            const btRigidBody* a = btRigidBody::upcast(me);
            const btRigidBody* b = btRigidBody::upcast(other);
            if (a && b && b->getInvMass() >= a->getInvMass()) return false;
        }
        auto* a = PhysicsObject::Of(me);
        auto* b = PhysicsObject::Of(other);
        return a && b && world->ObjectsCollide(*a, *b);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                    : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        bool concave = r.m_hitCollisionObject->getCollisionShape()->isConcave();
        float along = float(n.dot(motion));
        if (!concave && along >= 0) return 1;  // moving away from a solid's surface
        if (concave && std::abs(along) < 1e-6f) return 1;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
    }
};

// The swept sphere against one triangle mesh: Bullet's own convex cast, triangle by triangle,
// with the same hits reported in the same order, except that triangles whose plane lies beyond
// the sphere all along the motion are not cast at all (the cast of each costs more than the
// rest of the sweep; under a car on the road nearly every candidate is such a triangle).
class MeshSweep : public btTriangleConvexcastCallback {
public:
    MeshSweep(const btSphereShape& sphere, const btTransform& from, const btTransform& to, const btCollisionObject& mesh,
              CcdSweep& sweep)
        : btTriangleConvexcastCallback(&sphere, from, to, mesh.getWorldTransform(), mesh.getCollisionShape()->getMargin()),
          mesh_(mesh), sweep_(sweep) {
        const btTransform toMesh = mesh.getWorldTransform().inverse();
        fromLocal_ = toMesh * from.getOrigin();
        toLocal_ = toMesh * to.getOrigin();
        // Contact needs the centre within radius + margin of the triangle; the rest is slack
        // for rounding, so no triangle that could be met is left out.
        reach_ = sphere.getRadius() + m_triangleCollisionMargin + 0.05f;
    }
    // Sweeps against the mesh `index` of the world; `body` is the swept body.
    void Run(const PhysicsWorld& world, int index, const btCollisionObject& body) {
        auto* shape = static_cast<const btBvhTriangleMeshShape*>(mesh_.getCollisionShape());
        const btTransform rotation(mesh_.getWorldTransform().inverse().getBasis() * m_convexShapeTo.getBasis());
        btVector3 boxMin, boxMax;
        m_convexShape->getAabb(rotation, boxMin, boxMax);
        m_hitFraction = sweep_.m_closestHitFraction;
        m_allowedPenetration = 0;
        // The triangles kept near the body's wheels, when they cover the swept box: the same
        // triangles the tree walk would give that the sphere can reach, in the tree's order.
        const btVector3 room(reach_, reach_, reach_);
        btVector3 lo = fromLocal_, hi = fromLocal_;
        lo.setMin(toLocal_);
        hi.setMax(toLocal_);
        lo += boxMin - room;
        hi += boxMax + room;
        if (world.ProcessKeptTriangles(body, index, lo, hi, *this)) return;
        const_cast<btBvhTriangleMeshShape*>(shape)->performConvexcast(this, fromLocal_, toLocal_, boxMin, boxMax);
    }
    void processTriangle(btVector3* triangle, int partId, int triangleIndex) override {
        const btVector3 n = (triangle[1] - triangle[0]).cross(triangle[2] - triangle[0]);
        const btScalar len = n.length();
        if (len > btScalar(1e-12)) {
            const btScalar d0 = n.dot(fromLocal_ - triangle[0]) / len, d1 = n.dot(toLocal_ - triangle[0]) / len;
            if ((d0 > reach_ && d1 > reach_) || (d0 < -reach_ && d1 < -reach_)) return;
        }
        btTriangleConvexcastCallback::processTriangle(triangle, partId, triangleIndex);
    }
    btScalar reportHit(const btVector3& normal, const btVector3& point, btScalar fraction, int partId,
                       int triangleIndex) override {
        if (fraction > sweep_.m_closestHitFraction) return fraction;
        btCollisionWorld::LocalShapeInfo info;
        info.m_shapePart = partId;
        info.m_triangleIndex = triangleIndex;
        btCollisionWorld::LocalConvexResult r(&mesh_, &info, normal, point, fraction);
        return sweep_.addSingleResult(r, true);
    }

private:
    const btCollisionObject& mesh_;
    CcdSweep& sweep_;
    btVector3 fromLocal_, toLocal_;
    btScalar reach_ = 0;
};

class NlDynamicsWorld : public btDiscreteDynamicsWorld {
public:
    NlDynamicsWorld(btDispatcher* d, btBroadphaseInterface* b, btConstraintSolver* s, btCollisionConfiguration* c,
                    const PhysicsWorld* owner)
        : btDiscreteDynamicsWorld(d, b, s, c), owner_(owner) {}

protected:
    // Bullet predicts every body's motion here to sweep the convex ones ahead of the solver; our
    // bodies are compounds (their sweep is ours, in integrateTransforms), for which it does
    // nothing but reset the hit fraction: that is all that is done unless a convex body asks.
    void createPredictiveContacts(btScalar timeStep) override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            const btRigidBody* body = m_nonStaticRigidBodies[i];
            if (body->getCollisionShape()->isConvex() && body->getCcdSquareMotionThreshold() > 0) {
                btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
                return;
            }
        }
        releasePredictiveContacts();
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) m_nonStaticRigidBodies[i]->setHitFraction(1);
    }

    void integrateTransforms(btScalar timeStep) override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            body->setHitFraction(1);
            if (!body->isActive() || body->isStaticOrKinematicObject()) continue;
            btTransform predicted;
            body->predictIntegratedTransform(timeStep, predicted);
            btScalar motion2 = (predicted.getOrigin() - body->getWorldTransform().getOrigin()).length2();
            if (body->getCcdSquareMotionThreshold() > 0 && body->getCcdSquareMotionThreshold() < motion2) {
                // The sphere sits in the middle of the shape (the centre of mass may lie outside it).
                auto* po = PhysicsObject::Of(body);
                btVector3 c = po ? po->ccdCentre : btVector3(0, 0, 0);
                btVector3 from = body->getWorldTransform() * c, to = predicted * c;
                btSphereShape sphere(body->getCcdSweptSphereRadius());
                CcdSweep sweep(body, owner_, from, to);
                const btTransform fromPose(btMatrix3x3::getIdentity(), from), toPose(btMatrix3x3::getIdentity(), to);
                sweep.meshesApart = true;
                const std::vector<PhysicsWorld::Mesh>& meshes = owner_->Meshes();
                for (size_t m = 0; m < meshes.size(); ++m)
                    if (sweep.Wants(meshes[m].object))
                        MeshSweep(sphere, fromPose, toPose, *meshes[m].object, sweep).Run(*owner_, int(m), *body);
                if (AnythingElseNear(sweep, from, to, sphere.getRadius()))
                    convexSweepTest(&sphere, fromPose, toPose, sweep);
                if (sweep.hasHit() && sweep.m_closestHitFraction > 1e-4f) {
                    // Stop where the sphere met the surface; the contact of the next step takes over.
                    body->setHitFraction(sweep.m_closestHitFraction);
                    body->predictIntegratedTransform(timeStep * body->getHitFraction(), predicted);
                    body->setHitFraction(0);
                }
            }
            body->proceedToTransform(predicted);
        }
    }

private:
    // Whether Bullet's sweep of the sphere from..to could meet anything besides the meshes: its
    // walk of the broadphase visits only the leaves whose box meets the sphere's box along the
    // way, so a query of the whole swept box sees each of them; when none is wanted, the sweep
    // would find nothing and is not made.
    bool AnythingElseNear(const CcdSweep& sweep, const btVector3& from, const btVector3& to, btScalar radius) {
        struct Wanted : btBroadphaseAabbCallback {
            const CcdSweep* sweep = nullptr;
            bool found = false;
            bool process(const btBroadphaseProxy* proxy) override {
                if (!found && sweep->needsCollision(const_cast<btBroadphaseProxy*>(proxy))) found = true;
                return true;
            }
        } wanted;
        wanted.sweep = &sweep;
        const btScalar room = radius + btScalar(0.1);  // the sphere's box, and slack for rounding
        btVector3 lo = from, hi = from;
        lo.setMin(to);
        hi.setMax(to);
        getBroadphase()->aabbTest(lo - btVector3(room, room, room), hi + btVector3(room, room, room), wanted);
        return wanted.found;
    }

    const PhysicsWorld* owner_;
};

// Distance (m) within which a ray end counts as touching a triangle's plane, and the least slack
// (m) outside an edge, for the quick test: far above the rounding of coordinates a few
// kilometres from the origin, so the test passes on every triangle Bullet's test could hit.
constexpr btScalar kPlaneSlack = 0.01f;

}  // namespace

PhysicsWorld::Mesh::Planes PhysicsWorld::Mesh::Planes::Of(const btVector3* c) {
    Planes p;
    const btVector3 n = (c[1] - c[0]).cross(c[2] - c[0]);
    const btScalar area2 = n.length();  // twice the area
    if (!(area2 > 1e-6f)) return p;
    p.normal = n / area2;
    p.offset = p.normal.dot(c[0]);
    for (int i = 0; i < 3; ++i) {
        const btVector3& a = c[i];
        const btVector3& b = c[(i + 1) % 3];
        const btScalar length = (b - a).length();
        if (!(length > 1e-6f)) return p;
        p.edge[i] = p.normal.cross(b - a) / length;
        p.edgeOffset[i] = p.edge[i].dot(a);
        // Bullet's edge test lets a point lie outside an edge by a ten-thousandth of the
        // triangle's height on it; twice that, and the rounding room on top.
        const btScalar height = area2 / length;
        p.slack[i] = kPlaneSlack + btScalar(2e-4) * height;
    }
    p.usable = true;
    return p;
}

bool PhysicsWorld::Mesh::Planes::Misses(const btVector3& from, const btVector3& to) const {
    if (!usable) return false;
    const btScalar a = normal.dot(from) - offset;
    const btScalar b = normal.dot(to) - offset;
    if ((a > kPlaneSlack && b > kPlaneSlack) || (a < -kPlaneSlack && b < -kPlaneSlack)) return true;
    const btScalar across = a - b;
    if (!(std::abs(across) > kPlaneSlack)) return false;  // nearly along the plane
    const btVector3 point = from + (to - from) * (a / across);
    for (int i = 0; i < 3; ++i)
        if (edge[i].dot(point) - edgeOffset[i] < -slack[i]) return true;
    return false;
}

int PhysicsObject::Layer() const {
    if (compound && rigidbody) return rigidbody->gameObject().layer();
    return parts.empty() ? 0 : parts.front()->gameObject().layer();
}

PhysicsWorld& PhysicsWorld::Get() {
    static PhysicsWorld* world = [] {
        auto* w = new PhysicsWorld();  // lives for the run; the hooks refer to it
        Engine::AddHook(EnginePhase::Physics, [w] { w->Step(Time::fixedDeltaTime()); }, 0);
        Engine::AddHook(EnginePhase::PhysicsEvents, [w] { w->DeliverEvents(); }, 0);
        Engine::AddResetListener([w] { w->Renew(); });
        return w;
    }();
    world->CheckReset();
    return *world;
}

PhysicsWorld::PhysicsWorld() {
    MakeBullet();
    // The contact and event lists keep their memory from step to step; room for a race's worth
    // of touching pairs from the start.
    contacts_.reserve(64);
    touching_.reserve(64);
    fresh_.reserve(16);
    events_.reserve(64);
    delivering_.reserve(64);
}

void PhysicsWorld::MakeBullet() {
    world_.reset();
    solver_.reset();
    broadphase_.reset();
    dispatcher_.reset();
    // The configuration holds only the memory pools (every block back in them once the world
    // is gone), so it is kept: making it costs more than a short race's physics.
    if (!config_) {
        btDefaultCollisionConstructionInfo pools;
        pools.m_customCollisionAlgorithmMaxElementSize = int(sizeof(ConvexMeshAlgorithm));
        // A race's pairs number in the tens (six cars, their props and the road's pieces): pools
        // of 4096 each (Bullet's default, 4.7 MB written through when made) are a phone's memory
        // for nothing. Beyond them Bullet takes blocks from the heap.
        pools.m_defaultMaxPersistentManifoldPoolSize = 512;
        pools.m_defaultMaxCollisionAlgorithmPoolSize = 512;
        config_ = std::make_unique<btDefaultCollisionConfiguration>(pools);
    }
    dispatcher_ = std::make_unique<FilteringDispatcher>(config_.get(), this);
    meshPass_ = ConvexMeshAlgorithm::Register(*dispatcher_, this);
    if (!meshPass_)
        Log::Warning("Physics: the collision pool is too small for the mesh contact pass; Bullet's own is used");
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<NlDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get(), this);
    world_->setGravity(ToBt(gravity_));
    world_->getSolverInfo().m_numIterations = 10;
    world_->setForceUpdateAllAabbs(false);  // static objects update theirs when their transform moves
    ClearSettings();
}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Renew() {
    // Bullet keeps history even when empty (the broadphase tree, pair cache and solver state
    // decide the order of contacts): an empty world is made anew, so that the run after an
    // engine reset plays as it would in a fresh process.
    if (world_->getNumCollisionObjects() == 0 && bodies_.empty() && lone_.empty()) {
        gravity_ = Vec3(0, -9.81f, 0);
        MakeBullet();
        wheels_.clear();
    } else {
        Log::Warning("Physics: objects outlived an engine reset; the world keeps them");
        ClearSettings();
    }
    lastFrame_ = 0;
}

void PhysicsWorld::CheckReset() {
    int frame = Time::frameCount();
    if (frame < lastFrame_) ClearSettings();  // Engine::Reset ran since we last looked
    lastFrame_ = frame;
}

void PhysicsWorld::ClearSettings() {
    std::fill(std::begin(layerMask_), std::end(layerMask_), 0xFFFFFFFFu);
    ignored_.clear();
    contacts_.clear();
    events_.clear();
    if (gravity_ != Vec3(0, -9.81f, 0)) {
        gravity_ = Vec3(0, -9.81f, 0);
        world_->setGravity(ToBt(gravity_));
    }
}

// ---- settings ------------------------------------------------------------------------------

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::Error("Physics: layer out of range 0..31 in IgnoreLayerCollision");
        return;
    }
    auto set = [&](int x, int y) {
        if (collide) layerMask_[x] |= (1u << y);
        else layerMask_[x] &= ~(1u << y);
    };
    set(a, b);
    set(b, a);
    // Pairs already found keep their contact points: drop them so the new rule holds at once.
    for (int i = 0; i < world_->getNumCollisionObjects(); ++i) {
        btCollisionObject* o = world_->getCollisionObjectArray()[i];
        if (auto* po = PhysicsObject::Of(o)) {
            int l = po->Layer();
            if (l == a || l == b) Refilter(o);
        }
    }
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return true;
    return (layerMask_[a] >> b) & 1u;
}

void PhysicsWorld::SetPairIgnored(const Collider& a, const Collider& b, bool ignore) {
    PairKey key = std::minmax(&a, &b);
    if (ignore) ignored_.insert(key);
    else ignored_.erase(key);
    for (const Collider* c : {&a, &b}) {
        PhysicsObject* po = c->part_ ? c->part_->object_.get() : c->own_.get();
        if (po && po->body && po->body->getBroadphaseHandle()) Refilter(po->body.get());
    }
}

bool PhysicsWorld::PairIgnored(const Collider& a, const Collider& b) const {
    return ignored_.count(std::minmax(&a, &b)) > 0;
}

bool PhysicsWorld::ObjectsCollide(const PhysicsObject& a, const PhysicsObject& b) const {
    if (a.parts.empty() || b.parts.empty()) return false;
    if (a.rigidbody && a.rigidbody == b.rigidbody) return false;
    if (a.trigger && b.trigger) return false;
    auto moving = [](const PhysicsObject& o) { return o.compound && o.rigidbody && !o.rigidbody->isKinematic(); };
    if (!a.trigger && !b.trigger && !moving(a) && !moving(b)) return false;
    if (!LayersCollide(a.Layer(), b.Layer())) return false;
    if (!ignored_.empty())
        for (const Collider* ca : a.parts)
            for (const Collider* cb : b.parts)
                if (ignored_.count(std::minmax(ca, cb))) return false;
    return true;
}

void PhysicsWorld::Refilter(btCollisionObject* o) {
    if (!o->getBroadphaseHandle()) return;
    broadphase_->getOverlappingPairCache()->cleanProxyFromPairs(o->getBroadphaseHandle(), dispatcher_.get());
    o->activate(true);
}

// ---- membership ----------------------------------------------------------------------------

void PhysicsWorld::AddCollider(Collider& c) {
    Rigidbody* rb = c.attachedRigidbody();
    if (!c.isTrigger && rb && rb->inWorld_) {
        RebuildBody(*rb);
        if (c.part_) return;
    }
    AttachLone(c);
}

void PhysicsWorld::RemoveCollider(Collider& c) {
    DropContactsOf(c);
    if (Rigidbody* rb = c.part_) {
        c.part_ = nullptr;
        RebuildBody(*rb);
    }
    DetachLone(c);
    c.shape_.reset();
    c.inWorld_ = false;
    std::erase_if(ignored_, [&](const PairKey& k) { return k.first == &c || k.second == &c; });
}

void PhysicsWorld::AttachLone(Collider& c) {
    DetachLone(c);
    c.shape_ = c.CreateShape(c.transform().lossyScale(), false);
    if (!c.shape_) {
        c.inWorld_ = false;
        return;
    }
    auto po = std::make_unique<PhysicsObject>();
    po->parts = {&c};
    po->trigger = c.isTrigger;
    po->rigidbody = c.attachedRigidbody();
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, c.shape_.get());
    po->body = std::make_unique<btRigidBody>(info);
    po->body->setUserPointer(po.get());
    po->body->setWorldTransform(ColliderPose(c));
    po->body->setFriction(c.friction);
    po->body->setRestitution(c.bounciness);
    int flags = po->body->getCollisionFlags();
    if (c.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    bool riding = po->rigidbody && po->rigidbody->inWorld_;
    if (riding) {
        flags = (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
        po->body->setActivationState(DISABLE_DEACTIVATION);
    }
    po->body->setCollisionFlags(flags);
    world_->addRigidBody(po->body.get(), riding ? kDynamicGroup : kStaticGroup,
                         riding ? -1 : ~kStaticGroup);
    if (c.shape_->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE) AddMesh(*po->body);
    c.own_ = std::move(po);
    c.syncedVersion_ = c.transform().version();
    c.inWorld_ = true;
    lone_.push_back(&c);
}

void PhysicsWorld::DetachLone(Collider& c) {
    if (!c.own_) return;
    if (std::erase_if(meshes_, [&](const Mesh& m) { return m.object == c.own_->body.get(); })) ++meshesVersion_;
    world_->removeRigidBody(c.own_->body.get());
    c.own_.reset();
    std::erase(lone_, &c);
}

void PhysicsWorld::AddBody(Rigidbody& rb) {
    wheelTableStale_ = true;
    rb.inWorld_ = true;
    bodies_.push_back(&rb);
    RebuildBody(rb);
    // Triggers below now ride on this body.
    VectorPool<Collider*>::Lease below(ColliderLists());
    rb.gameObject().GetComponentsInChildren<Collider>(*below);
    for (Collider* c : *below)
        if (c->own_ && c->attachedRigidbody() == &rb) AttachLone(*c);
}

void PhysicsWorld::RemoveBody(Rigidbody& rb) {
    wheelTableStale_ = true;
    if (!rb.inWorld_) return;
    rb.inWorld_ = false;
    std::erase(bodies_, &rb);
    VectorPool<Collider*>::Lease partsList(ColliderLists());
    std::vector<Collider*>& parts = *partsList;
    if (rb.object_) {
        parts = rb.object_->parts;
        for (Collider* c : parts) DropContactsOf(*c);
        if (rb.object_->body->isInWorld()) world_->removeRigidBody(rb.object_->body.get());
        rb.object_.reset();
    }
    // Its colliders stay in the world as static ones (or riding on a rigid body further up).
    for (Collider* c : parts) {
        c->part_ = nullptr;
        c->shape_.reset();
        if (c->receivesCallbacks() && !c->removing_ && !c->IsDestroyed()) AddCollider(*c);
        else c->inWorld_ = false;
    }
    VectorPool<Collider*>::Lease below(ColliderLists());
    rb.gameObject().GetComponentsInChildren<Collider>(*below, true);
    for (Collider* c : *below)
        if (c->own_ && c->own_->rigidbody == &rb) AttachLone(*c);
}

void PhysicsWorld::RebuildBody(Rigidbody& rb) {
    // Parts: enabled, non-trigger, convex colliders whose nearest rigid body is this one.
    VectorPool<Collider*>::Lease partsList(ColliderLists());
    std::vector<Collider*>& parts = *partsList;
    rb.gameObject().GetComponentsInChildren<Collider>(parts);
    std::erase_if(parts, [&](Collider* c) {
        return !c->receivesCallbacks() || c->removing_ || c->isTrigger || c->attachedRigidbody() != &rb;
    });
    bool hadBody = rb.object_ && rb.object_->body;
    if (hadBody && rb.object_->body->isInWorld()) world_->removeRigidBody(rb.object_->body.get());
    if (rb.object_)
        for (Collider* c : rb.object_->parts) {
            c->part_ = nullptr;
            c->inWorld_ = false;
        }

    auto po = rb.object_ ? std::move(rb.object_) : std::make_unique<PhysicsObject>();
    po->parts.clear();
    po->rigidbody = &rb;
    auto compound = std::make_unique<btCompoundShape>();
    const Transform& bt = rb.transform();
    Quat invRot = glm::inverse(bt.rotation());
    for (Collider* c : parts) {
        DetachLone(*c);
        c->shape_ = c->CreateShape(c->transform().lossyScale(), true);
        if (!c->shape_) continue;
        if (!c->IsConvex())
            Log::Warning("Physics: a triangle-mesh collider under a moving rigid body acts as its convex hull (" +
                         c->name() + ")");
        btTransform pose = ColliderPose(*c);
        Vec3 rel = invRot * (FromBt(pose.getOrigin()) - bt.position()) - rb.centerOfMass();
        Quat relRot = invRot * c->transform().rotation();
        compound->addChildShape(btTransform(ToBt(relRot), ToBt(rel)), c->shape_.get());
        c->part_ = &rb;
        c->inWorld_ = true;
        c->syncedVersion_ = c->transform().version();
        po->parts.push_back(c);
    }
    // Shapes of the old compound belong to the colliders; the compound itself is replaced.
    btCollisionShape* shape = compound.get();
    static btSphereShape placeholder(0.05f);  // a body without colliders touches nothing
    if (po->parts.empty()) shape = &placeholder;
    if (!po->body) {
        btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, shape);
        po->body = std::make_unique<btRigidBody>(info);
        po->body->setUserPointer(po.get());
        po->body->setWorldTransform(BodyPose(rb));
    } else {
        po->body->setCollisionShape(shape);
    }
    po->compound = std::move(compound);
    rb.object_ = std::move(po);
    btRigidBody* body = rb.object_->body.get();
    body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rb.ApplyMassProperties();
    rb.ApplyDamping();

    // Continuous collision: a sphere inside the body is swept when it moves further than that in a step.
    if (!rb.object_->parts.empty()) {
        btVector3 mn, mx;
        rb.object_->compound->getAabb(btTransform::getIdentity(), mn, mx);
        btVector3 half = (mx - mn) * 0.5f;
        rb.object_->ccdCentre = (mx + mn) * 0.5f;
        float r = std::max(0.02f, std::min({half.x(), half.y(), half.z()}));
        body->setCcdMotionThreshold(r * 0.5f);
        body->setCcdSweptSphereRadius(r * 0.8f);
    }
    if (rb.inWorld_) {
        world_->addRigidBody(body, kDynamicGroup, rb.object_->parts.empty() ? 0 : -1);
        body->setGravity(rb.useGravity() && !rb.isKinematic() ? ToBt(gravity_) : btVector3(0, 0, 0));
        body->activate(true);
    }
    rb.syncedVersion_ = rb.transform().version();
}

void PhysicsWorld::SetGravity(const Vec3& g) {
    gravity_ = g;
    world_->setGravity(ToBt(g));
    for (Rigidbody* rb : bodies_) {
        rb->ApplyMassProperties();
        rb->WakeUp();
    }
}

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask,
                           bool hitTriggers, const Rigidbody* ignore, RaycastHit& hit, bool syncFirst) {
    float len = glm::length(direction);
    if (len < 1e-8f || !(maxDistance > 0)) return false;
    maxDistance = std::min(maxDistance, 1e6f);
    Vec3 dir = direction / len;
    if (syncFirst) SyncTransformsIn();
    ClosestRay cb(layerMask, hitTriggers);
    cb.ignore = ignore;
    world_->rayTest(ToBt(origin), ToBt(origin + dir * maxDistance), cb);
    if (!ToHit(cb, origin, dir, maxDistance, hit)) return false;
    hit.rigidbody = BodyOf(*cb.collider);
    return true;
}

Rigidbody* PhysicsWorld::BodyOf(const Collider& c) {
    // What the collider's Bullet object stands for, known since it was built: no walk up the hierarchy.
    if (c.part_) return c.part_;
    if (c.own_) return c.own_->rigidbody;
    return c.attachedRigidbody();
}

void PhysicsWorld::AddWheel(WheelCollider& w) {
    if (std::find(wheels_.begin(), wheels_.end(), &w) == wheels_.end()) wheels_.push_back(&w);
    wheelTableStale_ = true;
}

void PhysicsWorld::RemoveWheel(WheelCollider& w) {
    std::erase(wheels_, &w);
    wheelTableStale_ = true;
}

void PhysicsWorld::UpdateWheelTable() {
    wheelTableStale_ = false;
    wheelTable_.clear();
    for (WheelCollider* w : wheels_) wheelTable_.push_back({w, w->attachedRigidbody(), 1});
    // Each wheel carries an equal share of its body's mass.
    for (WheelEntry& e : wheelTable_)
        e.share = int(std::count_if(wheelTable_.begin(), wheelTable_.end(),
                                    [&](const WheelEntry& o) { return o.body == e.body; }));
}

void PhysicsWorld::AddMesh(const btCollisionObject& object) {
    Mesh m;
    m.object = &object;
    // The corners as Bullet's tree walk reads them: the stored floats times the mesh's scaling.
    auto* shape = static_cast<btBvhTriangleMeshShape*>(const_cast<btCollisionShape*>(object.getCollisionShape()));
    const btStridingMeshInterface* mesh = shape->getMeshInterface();
    if (mesh && mesh->getNumSubParts() == 1 && shape->getOptimizedBvh()) {
        const unsigned char *vertices = nullptr, *indices = nullptr;
        int vertexCount = 0, vertexStride = 0, indexStride = 0, faces = 0;
        PHY_ScalarType vertexType, indexType;
        mesh->getLockedReadOnlyVertexIndexBase(&vertices, vertexCount, vertexType, vertexStride, &indices, indexStride,
                                               faces, indexType, 0);
        if (vertexType == PHY_FLOAT && (indexType == PHY_INTEGER || indexType == PHY_SHORT)) {
            const btVector3& scale = mesh->getScaling();
            m.corners.resize(size_t(faces) * 3);
            for (int f = 0; f < faces; ++f) {
                const unsigned char* face = indices + size_t(f) * size_t(indexStride);
                for (int j = 0; j < 3; ++j) {
                    const int v = indexType == PHY_SHORT ? int(reinterpret_cast<const unsigned short*>(face)[j])
                                                         : int(reinterpret_cast<const unsigned int*>(face)[j]);
                    const float* p = reinterpret_cast<const float*>(vertices + size_t(v) * size_t(vertexStride));
                    m.corners[size_t(f) * 3 + size_t(j)] =
                        btVector3(p[0] * scale.getX(), p[1] * scale.getY(), p[2] * scale.getZ());
                }
            }
            m.bounds.resize(size_t(faces) * 2);
            for (size_t f = 0; f < size_t(faces); ++f) {
                btVector3 lo = m.corners[f * 3], hi = lo;
                for (size_t j = 1; j < 3; ++j) {
                    lo.setMin(m.corners[f * 3 + j]);
                    hi.setMax(m.corners[f * 3 + j]);
                }
                m.bounds[f * 2] = lo;
                m.bounds[f * 2 + 1] = hi;
            }
            m.planes.resize(size_t(faces));
            for (size_t f = 0; f < size_t(faces); ++f) m.planes[f] = Mesh::Planes::Of(&m.corners[f * 3]);
        }
        mesh->unLockReadOnlyVertexBase(0);
    }
    meshes_.push_back(std::move(m));
    ++meshesVersion_;
}

void PhysicsWorld::GatherGround() {
    // The box around each body's wheel rays (as WheelCollider::PhysicsStep casts them, with room).
    groundCount_ = 0;
    for (WheelEntry& e : wheelTable_) {
        e.ground = -1;
        if (!e.body || !e.body->inWorld() || e.body->isKinematic()) continue;
        const Transform& t = e.wheel->transform();
        const Vec3 top = t.TransformPoint(e.wheel->center);
        const Vec3 end = top - t.up() * ((e.wheel->suspensionDistance + e.wheel->radius) * 1.01f + 0.01f);
        const btVector3 lo = ToBt(glm::min(top, end)) - btVector3(0.05f, 0.05f, 0.05f);
        const btVector3 hi = ToBt(glm::max(top, end)) + btVector3(0.05f, 0.05f, 0.05f);
        int g = 0;
        while (g < groundCount_ && grounds_[size_t(g)].body != e.body) ++g;
        if (g == groundCount_) {
            if (grounds_.size() <= size_t(g)) {
                // Room for a car on a dense stretch of road, so the lists seldom grow in a race.
                grounds_.emplace_back();
                grounds_.back().objects.reserve(16);
                grounds_.back().triangles.reserve(256);
            }
            Ground& fresh = grounds_[size_t(g)];
            fresh.body = e.body;
            fresh.min = lo;
            fresh.max = hi;
            ++groundCount_;
        } else {
            grounds_[size_t(g)].min.setMin(lo);
            grounds_[size_t(g)].max.setMax(hi);
        }
        e.ground = g;
    }
    // What lies in each box: Bullet's broadphase for the objects, each mesh's tree for its triangles.
    struct Near : btBroadphaseAabbCallback {
        ClosestRay filter{~0u, false};
        PhysicsWorld* world = nullptr;
        Ground* ground = nullptr;
        bool process(const btBroadphaseProxy* proxy) override {
            auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (!filter.needsCollision(const_cast<btBroadphaseProxy*>(proxy))) return true;
            for (size_t m = 0; m < world->meshes_.size(); ++m)
                if (world->meshes_[m].object == o && !world->meshes_[m].corners.empty()) {
                    meshes.push_back(int(m));
                    return true;
                }
            ground->objects.push_back(o);
            return true;
        }
        std::vector<int> meshes;
    };
    struct Triangles : btNodeOverlapCallback {
        std::vector<Ground::Triangle>* out = nullptr;
        const Mesh* mesh = nullptr;
        int index = -1;
        void processNode(int part, int triangle) override {
            if (part == 0)
                out->push_back({mesh->bounds[size_t(triangle) * 2], mesh->bounds[size_t(triangle) * 2 + 1], index,
                                triangle});
        }
    };
    // Room around a box whose triangles are kept, m: a car at race speed stays inside it for
    // several steps.
    constexpr float kKeptRoom = 3.0f;
    // The triangles taken from the kept list: those whose box meets the step's box with this
    // room, which holds every triangle the step's wheel rays can reach (their boxes lie inside
    // the step's box but for rounding) and so every one the tree walk of the step's box would
    // give them.
    constexpr float kPickRoom = 0.01f;
    static Near near;  // kept: its list keeps its memory
    for (int g = 0; g < groundCount_; ++g) {
        Ground& gr = grounds_[size_t(g)];
        gr.objects.clear();
        gr.triangles.clear();
        near.filter.ignore = gr.body;
        near.world = this;
        near.ground = &gr;
        near.meshes.clear();
        broadphase_->aabbTest(gr.min, gr.max, near);
        for (int m : near.meshes) {
            const btCollisionObject* o = meshes_[size_t(m)].object;
            // The box in the mesh's space: the bounds of its corners there.
            const btTransform toMesh = meshes_[size_t(m)].toMesh = o->getWorldTransform().inverse();
            btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
            for (int k = 0; k < 8; ++k) {
                const btVector3 corner((k & 1) ? gr.max.x() : gr.min.x(), (k & 2) ? gr.max.y() : gr.min.y(),
                                       (k & 4) ? gr.max.z() : gr.min.z());
                const btVector3 local = toMesh * corner;
                lo.setMin(local);
                hi.setMax(local);
            }
            Ground::Kept* kept = nullptr;
            for (Ground::Kept& k : gr.kept)
                if (k.mesh == m) kept = &k;
            if (!kept) {
                kept = &gr.kept.emplace_back();
                kept->mesh = m;
                kept->triangles.reserve(256);
            }
            const bool within = lo.x() >= kept->min.x() && lo.y() >= kept->min.y() && lo.z() >= kept->min.z() &&
                                hi.x() <= kept->max.x() && hi.y() <= kept->max.y() && hi.z() <= kept->max.z();
            // (The box is in the mesh's space, so the list holds however the mesh moves.)
            if (kept->meshes != meshesVersion_ || !within) {
                kept->meshes = meshesVersion_;
                const btVector3 room(kKeptRoom, kKeptRoom, kKeptRoom);
                kept->min = lo - room;
                kept->max = hi + room;
                kept->triangles.clear();
                Triangles tris;
                tris.out = &kept->triangles;
                tris.mesh = &meshes_[size_t(m)];
                tris.index = m;
                auto* shape = static_cast<const btBvhTriangleMeshShape*>(o->getCollisionShape());
                const_cast<btBvhTriangleMeshShape*>(shape)->getOptimizedBvh()->reportAabbOverlappingNodex(
                    &tris, kept->min, kept->max);
            }
            const btVector3 pick(kPickRoom, kPickRoom, kPickRoom);
            const btVector3 pickLo = lo - pick, pickHi = hi + pick;
            for (const Ground::Triangle& t : kept->triangles) {
                if (t.min.x() > pickHi.x() || t.min.y() > pickHi.y() || t.min.z() > pickHi.z() ||
                    t.max.x() < pickLo.x() || t.max.y() < pickLo.y() || t.max.z() < pickLo.z())
                    continue;
                gr.triangles.push_back(t);
            }
        }
    }
}

bool PhysicsWorld::ProcessKeptTriangles(const btCollisionObject& body, int mesh, const btVector3& lo,
                                       const btVector3& hi, btTriangleCallback& out) const {
    const PhysicsObject* po = lendKept_ ? PhysicsObject::Of(&body) : nullptr;
    if (!po || !po->rigidbody) return false;
    const Ground* gr = nullptr;
    for (int g = 0; g < groundCount_ && !gr; ++g)
        if (grounds_[size_t(g)].body == po->rigidbody) gr = &grounds_[size_t(g)];
    if (!gr) return false;
    for (const Ground::Kept& k : gr->kept) {
        if (k.mesh != mesh || k.meshes != meshesVersion_ || lo.x() < k.min.x() || lo.y() < k.min.y() ||
            lo.z() < k.min.z() || hi.x() > k.max.x() || hi.y() > k.max.y() || hi.z() > k.max.z())
            continue;
        const Mesh& m = meshes_[size_t(mesh)];
        for (const Ground::Triangle& t : k.triangles) {
            if (t.min.x() > hi.x() || t.min.y() > hi.y() || t.min.z() > hi.z() || t.max.x() < lo.x() ||
                t.max.y() < lo.y() || t.max.z() < lo.z())
                continue;
            btVector3 corners[3] = {m.corners[size_t(t.index) * 3], m.corners[size_t(t.index) * 3 + 1],
                                    m.corners[size_t(t.index) * 3 + 2]};
            out.processTriangle(corners, 0, t.index);
        }
        return true;
    }
    return false;
}

bool PhysicsWorld::GroundRaycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask,
                                 const Rigidbody* body, GroundHit& hit) {
    const Ground* gr = ground_ >= 0 && ground_ < groundCount_ ? &grounds_[size_t(ground_)] : nullptr;
    const float len = glm::length(direction);
    // Outside what the step gathered: the world's own ray.
    auto worldRay = [&] {
        RaycastHit full;
        if (!Raycast(origin, direction, maxDistance, layerMask, false, body, full, false)) return false;
        hit.point = full.point;
        hit.normal = full.normal;
        hit.distance = full.distance;
        hit.collider = full.collider.get();
        hit.rigidbody = full.rigidbody.get();
        return true;
    };
    if (!gr || gr->body != body || len < 1e-8f || !(maxDistance > 0)) return worldRay();
    const float reach = std::min(maxDistance, 1e6f);
    const Vec3 dir = direction / len;
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * reach);
    auto inside = [&](const btVector3& p) {
        return p.x() >= gr->min.x() && p.y() >= gr->min.y() && p.z() >= gr->min.z() && p.x() <= gr->max.x() &&
               p.y() <= gr->max.y() && p.z() <= gr->max.z();
    };
    if (!inside(from) || !inside(to)) return worldRay();

    ClosestRay cb(layerMask, false);
    cb.ignore = body;
    // Triangles of a mesh: Bullet's ray test of each, as its tree walk would call it.
    struct MeshRay : btTriangleRaycastCallback {
        ClosestRay* cb;
        const btCollisionObject* object;
        MeshRay(const btVector3& a, const btVector3& b, ClosestRay* c, const btCollisionObject* o)
            : btTriangleRaycastCallback(a, b, c->m_flags), cb(c), object(o) {}
        btScalar reportHit(const btVector3& normalLocal, btScalar fraction, int part, int triangle) override {
            btCollisionWorld::LocalShapeInfo info;
            info.m_shapePart = part;
            info.m_triangleIndex = triangle;
            btCollisionWorld::LocalRayResult r(object, &info, object->getWorldTransform().getBasis() * normalLocal,
                                               fraction);
            return cb->addSingleResult(r, true);
        }
    };
    for (size_t i = 0; i < gr->triangles.size();) {
        const int m = gr->triangles[i].mesh;
        const Mesh& mesh = meshes_[size_t(m)];
        const btTransform& toMesh = mesh.toMesh;  // set when the step gathered the triangles
        MeshRay ray(toMesh * from, toMesh * to, &cb, mesh.object);
        ray.m_hitFraction = cb.m_closestHitFraction;
        // Triangles whose box the ray's box misses cannot be hit (the room covers the slack of
        // Bullet's edge test, far below a millimetre on road triangles).
        const btVector3 room(0.05f, 0.05f, 0.05f);
        btVector3 rayLo = ray.m_from, rayHi = ray.m_from;
        rayLo.setMin(ray.m_to);
        rayHi.setMax(ray.m_to);
        rayLo -= room;
        rayHi += room;
        for (; i < gr->triangles.size() && gr->triangles[i].mesh == m; ++i) {
            const int t = gr->triangles[i].index;
            const btVector3& lo = gr->triangles[i].min;
            const btVector3& hi = gr->triangles[i].max;
            if (lo.x() > rayHi.x() || lo.y() > rayHi.y() || lo.z() > rayHi.z() || hi.x() < rayLo.x() ||
                hi.y() < rayLo.y() || hi.z() < rayLo.z())
                continue;
            if (mesh.planes[size_t(t)].Misses(ray.m_from, ray.m_to)) continue;
            btVector3 corners[3] = {mesh.corners[size_t(t) * 3], mesh.corners[size_t(t) * 3 + 1],
                                    mesh.corners[size_t(t) * 3 + 2]};
            ray.processTriangle(corners, 0, t);
        }
    }
    // Everything else near the wheels: Bullet's test of the single object.
    if (!gr->objects.empty()) {
        const btTransform fromPose(btMatrix3x3::getIdentity(), from), toPose(btMatrix3x3::getIdentity(), to);
        for (const btCollisionObject* o : gr->objects) {
            if (cb.m_closestHitFraction == 0) break;
            btCollisionWorld::rayTestSingle(fromPose, toPose, const_cast<btCollisionObject*>(o), o->getCollisionShape(),
                                            o->getWorldTransform(), cb);
        }
    }
    if (!cb.collider) return false;
    hit.distance = cb.m_closestHitFraction * reach;
    hit.point = origin + dir * hit.distance;
    hit.normal = math::SafeNormalize(FromBt(cb.normal));
    hit.collider = cb.collider;
    hit.rigidbody = BodyOf(*cb.collider);
    return true;
}

// ---- the step ------------------------------------------------------------------------------

void PhysicsWorld::SyncTransformsIn() {
    for (Rigidbody* rb : bodies_) {
        btRigidBody* body = rb->object_ ? rb->object_->body.get() : nullptr;
        if (!body) continue;
        uint64_t v = rb->transform().version();
        if (v != rb->syncedVersion_) {
            btTransform pose = BodyPose(*rb);
            body->setWorldTransform(pose);
            body->setInterpolationWorldTransform(pose);
            body->activate(true);
            world_->updateSingleAabb(body);
            rb->syncedVersion_ = v;
        }
    }
    for (Collider* c : lone_) {
        uint64_t v = c->transform().version();
        if (v == c->syncedVersion_ || !c->own_) continue;
        btRigidBody* body = c->own_->body.get();
        btTransform pose = ColliderPose(*c);
        body->setWorldTransform(pose);
        body->setInterpolationWorldTransform(pose);
        world_->updateSingleAabb(body);
        c->syncedVersion_ = v;
    }
}

void PhysicsWorld::SyncTransformsOut() {
    for (Rigidbody* rb : bodies_) {
        if (!rb->object_ || rb->isKinematic()) continue;
        btRigidBody* body = rb->object_->body.get();
        if (!body->isActive()) continue;
        const btTransform& pose = body->getWorldTransform();
        Quat r = FromBt(pose.getRotation());
        Transform& t = rb->transform();
        t.SetPositionAndRotation(FromBt(pose.getOrigin()) - r * rb->centerOfMass(), r);
        rb->syncedVersion_ = t.version();
    }
}

void PhysicsWorld::Step(float dt) {
    CheckReset();
    SyncTransformsIn();
    for (Rigidbody* rb : bodies_) rb->preStepVelocity_ = rb->velocity();
    if (wheelTableStale_) UpdateWheelTable();
    if (dt > 0) GatherGround();
    for (const WheelEntry& e : wheelTable_) {
        if (wheelTableStale_ && std::find(wheels_.begin(), wheels_.end(), e.wheel) == wheels_.end()) continue;
        e.wheel->sprungMass_ = e.body ? e.body->mass() / float(e.share) : 0.0f;
        ground_ = dt > 0 ? e.ground : -1;
        e.wheel->PhysicsStep(dt, e.body, *this);
    }
    ground_ = -1;
    if (dt > 0) world_->stepSimulation(dt, 0);
    SyncTransformsOut();
    GatherContacts();
}

void PhysicsWorld::GatherContacts() {
    // Pairs still touching stay where they are in the sorted list; only new pairs are built, and
    // the list is rebuilt only when pairs came or went.
    auto byKey = [](const Touching& t, const ContactKey& k) { return t.key < k; };
    for (Touching& t : contacts_) t.carried = false;
    fresh_.clear();
    ContactKey lastCarried{0, 0};  // serials start at 1
    int n = dispatcher_->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        int points = m->getNumContacts();
        if (points == 0) continue;
        auto* pa = PhysicsObject::Of(m->getBody0());
        auto* pb = PhysicsObject::Of(m->getBody1());
        if (!pa || !pb) continue;
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            if (pt.getDistance() > kTouchDistance) continue;
            Collider* ca = pa->PartAt(pt.m_index0);
            Collider* cb = pb->PartAt(pt.m_index1);
            if (!ca || !cb) continue;
            bool swapped = cb->serial_ < ca->serial_;
            ContactKey key = swapped ? ContactKey{cb->serial_, ca->serial_} : ContactKey{ca->serial_, cb->serial_};
            // A pair that touched before: its contact (and the impulse its enter reported) stays.
            // The points of a manifold mostly belong to one pair: it is looked up once.
            if (key == lastCarried) continue;
            auto old = std::lower_bound(contacts_.begin(), contacts_.end(), key, byKey);
            if (old != contacts_.end() && old->key == key) {
                old->carried = true;
                lastCarried = key;
                continue;
            }
            // A new pair: the impulses of all its points add up for the enter.
            auto seen = std::find_if(fresh_.begin(), fresh_.end(), [&](const Touching& t) { return t.key == key; });
            if (seen != fresh_.end()) {
                seen->contact.forA.impulse += float(pt.getAppliedImpulse());
                seen->contact.forB.impulse = seen->contact.forA.impulse;
                continue;
            }
            Collider* first = swapped ? cb : ca;
            Collider* second = swapped ? ca : cb;
            PhysicsObject* pFirst = swapped ? pb : pa;
            PhysicsObject* pSecond = swapped ? pa : pb;
            Vec3 normalOnB = FromBt(pt.m_normalWorldOnB);  // from body1 toward body0
            Vec3 nFirst = swapped ? -normalOnB : normalOnB;
            Vec3 point = (FromBt(pt.getPositionWorldOnA()) + FromBt(pt.getPositionWorldOnB())) * 0.5f;
            Vec3 vFirst = pFirst->rigidbody ? pFirst->rigidbody->preStepVelocity_ : Vec3(0);
            Vec3 vSecond = pSecond->rigidbody ? pSecond->rigidbody->preStepVelocity_ : Vec3(0);
            Contact c;
            c.a = first;
            c.b = second;
            c.trigger = pa->trigger || pb->trigger;
            c.forA = Collision{point, nFirst, vFirst - vSecond, float(pt.getAppliedImpulse()), second,
                               pSecond->rigidbody, first};
            c.forB = Collision{point, -nFirst, vSecond - vFirst, float(pt.getAppliedImpulse()), first,
                               pFirst->rigidbody, second};
            fresh_.push_back({key, std::move(c), true});
        }
    }
    // Enters in creation order of the colliders, so runs repeat exactly; then the exits.
    auto keyOrder = [](const Touching& a, const Touching& b) { return a.key < b.key; };
    std::sort(fresh_.begin(), fresh_.end(), keyOrder);
    for (const Touching& t : fresh_) QueueEvents(t.contact, true);
    bool gone = false;
    for (Touching& t : contacts_) {
        if (t.carried) continue;
        gone = true;
        t.contact.forA.impulse = t.contact.forB.impulse = 0;
        QueueEvents(t.contact, false);
    }
    if (!gone && fresh_.empty()) return;
    // The next list: the pairs kept and the new ones, merged in key order.
    touching_.clear();
    auto next = fresh_.begin();
    for (Touching& t : contacts_) {
        if (!t.carried) continue;
        for (; next != fresh_.end() && next->key < t.key; ++next) touching_.push_back(std::move(*next));
        touching_.push_back(std::move(t));
    }
    for (; next != fresh_.end(); ++next) touching_.push_back(std::move(*next));
    contacts_.swap(touching_);
    touching_.clear();
}

void PhysicsWorld::QueueEvents(const Contact& c, bool enter) {
    events_.push_back(Event{enter, c.trigger, c.a, c.b, c.forA});
    events_.push_back(Event{enter, c.trigger, c.b, c.a, c.forB});
}

void PhysicsWorld::DropContactsOf(const Collider& c) {
    std::erase_if(contacts_, [&](const Touching& t) { return t.key.first == c.serial_ || t.key.second == c.serial_; });
}

void PhysicsWorld::DeliverEvents() {
    if (events_.empty()) return;
    // Worked off from a second buffer (both keep their memory); nothing queues events meanwhile.
    delivering_.swap(events_);
    for (Event& ev : delivering_) {
        Collider* self = ev.self.get();
        if (!self) continue;
        Collider* other = ev.other.get();
        if (ev.trigger && !other) continue;
        // The collider's own object hears it, and the rigid body's object when that is another one.
        GameObject* hearers[2] = {&self->gameObject(), nullptr};
        if (Rigidbody* rb = BodyOf(*self); rb && &rb->gameObject() != hearers[0]) hearers[1] = &rb->gameObject();
        for (GameObject* go : hearers) {
            if (!go) continue;
            // Callbacks may add components: walk the ones there now. Destroyed ones stay in
            // memory until the end of the frame and no longer receive callbacks.
            hearers_.clear();
            for (auto& comp : go->components()) hearers_.push_back(comp.get());
            for (Component* comp : hearers_) {
                if (!comp->receivesCallbacks()) continue;
                if (ev.trigger) {
                    if (!(other = ev.other.get())) break;
                    if (ev.enter) comp->OnTriggerEnter(*other);
                    else comp->OnTriggerExit(*other);
                } else {
                    if (ev.enter) comp->OnCollisionEnter(ev.collision);
                    else comp->OnCollisionExit(ev.collision);
                }
            }
        }
    }
    delivering_.clear();
}

}  // namespace nl
