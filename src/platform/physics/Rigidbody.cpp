/*
 * Keeps a body's settings and carries each change into its Bullet body while one exists. Setters
 * store the value first, so they also work before the body is enabled. OnEnable hands the body to
 * the physics world and OnDisable takes it out. Velocity, force and sleep calls go straight to the
 * Bullet body and do nothing without one. Mass, kinematic state and gravity depend on each other
 * in Bullet, so they are set together in ApplyMassProperties.
 */
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsObject.h"
#include "platform/physics/PhysicsWorld.h"

namespace nl {

namespace {
btVector3 ToBt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
Vec3 FromBt(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }

// Our drag takes drag × v per second off the velocity; Bullet's damping d keeps (1 - d)^dt.
float BulletDamping(float drag) {
    // Solves (1 - d)^dt = 1 - drag × dt for d. With drag 0.5 and a step of 0.02 s, keep is 0.99
    // and d = 1 - 0.99^50 ≈ 0.395, so Bullet keeps 0.99 of the velocity per step. Once drag × dt
    // reaches 1, d is 1 and the whole velocity goes in one step.
    float dt = Time::fixedDeltaTime();
    float keep = std::max(0.0f, 1.0f - std::max(0.0f, drag) * dt);
    return std::clamp(1.0f - std::pow(keep, 1.0f / dt), 0.0f, 1.0f);
}
}  // namespace

// Fields are private behind setters that update the live body; files write them before OnEnable.
bool Rigidbody::RegisterFields() {
    ComponentRegistry::Register<Rigidbody>("Rigidbody")
        .Field("mass", &Rigidbody::mass_)
        .Field("drag", &Rigidbody::drag_)
        .Field("angularDrag", &Rigidbody::angularDrag_)
        .Field("useGravity", &Rigidbody::useGravity_)
        .Field("isKinematic", &Rigidbody::isKinematic_)
        .Field("centerOfMass", &Rigidbody::centerOfMass_);
    return true;
}
// A const at namespace scope is private to its source file by default; this extern declaration
// makes it visible to others. Its initialiser registers the fields at start-up.
extern const bool nlRegistered_Rigidbody;
const bool nlRegistered_Rigidbody = Rigidbody::RegisterFields();

Rigidbody::Rigidbody() = default;
Rigidbody::~Rigidbody() = default;

void Rigidbody::Awake() {}

void Rigidbody::OnEnable() {
    enabled_ = true;
    PhysicsWorld::Get().AddBody(*this);
}

void Rigidbody::OnDisable() {
    enabled_ = false;
    PhysicsWorld::Get().RemoveBody(*this);
}

// inWorld_ is tested so that a body already taken out by OnDisable is not removed twice.
void Rigidbody::OnDestroy() {
    enabled_ = false;
    if (inWorld_) PhysicsWorld::Get().RemoveBody(*this);
}

void Rigidbody::ApplyMassProperties() {
    if (!object_ || !object_->body) return;
    btRigidBody* body = object_->body.get();
    // Both flags are cleared first: a mass of 0 makes Bullet mark the body static as well, so a
    // formerly kinematic body carries both.
    int flags = body->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (isKinematic_) {
        body->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        body->setMassProps(0, btVector3(0, 0, 0));
        body->setActivationState(DISABLE_DEACTIVATION);
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
    } else {
        body->setCollisionFlags(flags);
        // A body without shapes gets inertia equal to its mass on each axis. Zero would make
        // Bullet treat it as unable to turn.
        btVector3 inertia(1, 1, 1);
        if (object_->compound && object_->compound->getNumChildShapes() > 0)
            object_->compound->calculateLocalInertia(mass_, inertia);
        else
            inertia *= mass_;
        body->setMassProps(mass_, inertia);
        // setActivationState is ignored while deactivation is disabled, so leaving the kinematic
        // state takes the forced call; after it the body can fall asleep again.
        if (body->getActivationState() == DISABLE_DEACTIVATION) body->forceActivationState(ACTIVE_TAG);
    }
    // setMassProps changes only the local inertia; the world tensor, which AddTorque reads, is
    // refreshed here.
    body->updateInertiaTensor();
    // Bullet turns this acceleration into a force using the body's mass, so it follows
    // setMassProps.
    body->setGravity(useGravity_ && !isKinematic_ ? ToBt(Physics::gravity()) : btVector3(0, 0, 0));
}

void Rigidbody::ApplyDamping() {
    if (object_ && object_->body) object_->body->setDamping(BulletDamping(drag_), BulletDamping(angularDrag_));
}

void Rigidbody::SetMass(float kg) {
    // The floor keeps the mass above 0, which Bullet would take to mean a static body.
    mass_ = std::max(1e-4f, kg);
    ApplyMassProperties();
}

void Rigidbody::SetDrag(float perSecond) {
    drag_ = std::max(0.0f, perSecond);
    ApplyDamping();
}

void Rigidbody::SetAngularDrag(float perSecond) {
    angularDrag_ = std::max(0.0f, perSecond);
    ApplyDamping();
}

void Rigidbody::SetUseGravity(bool on) {
    if (useGravity_ == on) return;
    useGravity_ = on;
    ApplyMassProperties();
    WakeUp();
}

void Rigidbody::SetIsKinematic(bool on) {
    if (isKinematic_ == on) return;
    isKinematic_ = on;
    if (inWorld_) {
        // Pending transform moves reach Bullet before its flags and mass change.
        PhysicsWorld::Get().SyncTransformsIn();
        ApplyMassProperties();
        WakeUp();
    }
}

void Rigidbody::SetCenterOfMass(const Vec3& local) {
    centerOfMass_ = local;
    // A Bullet body has its origin at the centre of mass, so moving that point shifts the child
    // shapes and the compound must be rebuilt.
    if (inWorld_) PhysicsWorld::Get().RebuildBody(*this);
}

Vec3 Rigidbody::velocity() const {
    return object_ && object_->body ? FromBt(object_->body->getLinearVelocity()) : Vec3(0);
}

void Rigidbody::SetVelocity(const Vec3& v) {
    if (!object_ || isKinematic_) return;
    object_->body->setLinearVelocity(ToBt(v));
    object_->body->activate(true);
}

Vec3 Rigidbody::angularVelocity() const {
    return object_ && object_->body ? FromBt(object_->body->getAngularVelocity()) : Vec3(0);
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
    if (!object_ || isKinematic_) return;
    object_->body->setAngularVelocity(ToBt(w));
    object_->body->activate(true);
}

Vec3 Rigidbody::worldCenterOfMass() const {
    if (object_ && object_->body) return FromBt(object_->body->getCenterOfMassPosition());
    return transform().TransformPoint(centerOfMass_);
}

Vec3 Rigidbody::GetPointVelocity(const Vec3& worldPoint) const {
    if (!object_ || !object_->body) return Vec3(0);
    btRigidBody* b = object_->body.get();
    // Linear velocity plus spin × offset from the centre of mass: moving at (0, 0, 10) and
    // spinning at (0, 2, 0), a point 1 m along x moves at (0, 0, 8).
    return FromBt(b->getVelocityInLocalPoint(ToBt(worldPoint) - b->getCenterOfMassPosition()));
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
    AddForceAtPosition(force, worldCenterOfMass(), mode);
}

void Rigidbody::AddRelativeForce(const Vec3& localForce, ForceMode mode) {
    AddForce(transform().TransformDirection(localForce), mode);
}

void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode) {
    if (!object_ || !object_->body || isKinematic_) return;
    btRigidBody* b = object_->body.get();
    btVector3 rel = ToBt(worldPoint) - b->getCenterOfMassPosition();
    btVector3 f = ToBt(force);
    // Forces add up until the next step, impulses change the velocity at once. The two mass-free
    // modes multiply by mass: 2 on a 1200 kg body becomes 2400 N or 2400 N·s.
    switch (mode) {
        case ForceMode::Force: b->applyForce(f, rel); break;
        case ForceMode::Acceleration: b->applyForce(f * mass_, rel); break;
        case ForceMode::Impulse: b->applyImpulse(f, rel); break;
        case ForceMode::VelocityChange: b->applyImpulse(f * mass_, rel); break;
    }
    // A zero force does not wake the body, so code that adds one every step still lets it sleep.
    if (glm::dot(force, force) > 0) b->activate(true);
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
    if (!object_ || !object_->body || isKinematic_) return;
    btRigidBody* b = object_->body.get();
    btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force: b->applyTorque(t); break;
        // Inverting the world inverse inertia gives the inertia, which turns an angular
        // acceleration into a torque.
        case ForceMode::Acceleration: b->applyTorque(b->getInvInertiaTensorWorld().inverse() * t); break;
        case ForceMode::Impulse: b->applyTorqueImpulse(t); break;
        case ForceMode::VelocityChange: b->applyTorqueImpulse(b->getInvInertiaTensorWorld().inverse() * t); break;
    }
    if (glm::dot(torque, torque) > 0) b->activate(true);
}

bool Rigidbody::IsSleeping() const {
    return object_ && object_->body && object_->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Sleep() {
    if (!object_ || !object_->body || isKinematic_) return;
    // Velocities are cleared so that a later wake-up does not resume the old motion.
    object_->body->setLinearVelocity(btVector3(0, 0, 0));
    object_->body->setAngularVelocity(btVector3(0, 0, 0));
    object_->body->forceActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (object_ && object_->body && !isKinematic_) object_->body->activate(true);
}

void Rigidbody::MovePosition(const Vec3& position) {
    transform().SetPosition(position);
    if (inWorld_) PhysicsWorld::Get().SyncTransformsIn();
}

void Rigidbody::MoveRotation(const Quat& rotation) {
    transform().SetRotation(rotation);
    if (inWorld_) PhysicsWorld::Get().SyncTransformsIn();
}

}  // namespace nl
