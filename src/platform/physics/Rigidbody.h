#pragma once
// A moving body. Its colliders (on its object and on children without a rigid body of their own)
// form one compound shape. The physics step writes the body's pose to the transform; moving the
// transform from game code teleports the body (kinematic bodies follow their transform).
// Fast bodies use continuous collision, so a car at 400 km/h does not pass through a thin road.

#include <memory>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/ForceMode.h"

class btCompoundShape;

namespace nl {

class Collider;
class PhysicsObject;

class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    /// Mass, kg.
    float mass() const { return mass_; }
    void SetMass(float kg);
    /// Linear drag: velocity loses drag × v per second (1/s).
    float drag() const { return drag_; }
    void SetDrag(float perSecond);
    /// Angular drag, 1/s.
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float perSecond);
    /// World gravity applies to this body.
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool on);
    /// Kinematic: moved only by its transform, pushes dynamic bodies, feels nothing.
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool on);
    /// Centre of mass, local space, m (default: the object's origin).
    Vec3 centerOfMass() const { return centerOfMass_; }
    void SetCenterOfMass(const Vec3& local);

    /// Linear velocity, world space, m/s.
    Vec3 velocity() const;
    void SetVelocity(const Vec3& v);
    /// Angular velocity, world space, rad/s.
    Vec3 angularVelocity() const;
    void SetAngularVelocity(const Vec3& w);
    /// Velocity of a world point moving with the body, m/s.
    Vec3 GetPointVelocity(const Vec3& worldPoint) const;
    /// World position of the centre of mass, m.
    Vec3 worldCenterOfMass() const;

    /// Adds a force at the centre of mass for the next step (see ForceMode for units).
    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    /// Adds a force given in the body's local axes.
    void AddRelativeForce(const Vec3& localForce, ForceMode mode = ForceMode::Force);
    /// Adds a force at a world point (it also turns the body).
    void AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);
    /// Adds a torque, world space (N·m for Force, N·m·s for Impulse).
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);

    /// True while Bullet has put the body to sleep (no motion for a while).
    bool IsSleeping() const;
    /// Puts the body to sleep now / wakes it up.
    void Sleep();
    void WakeUp();

    /// Teleports the body and its transform.
    void MovePosition(const Vec3& position);
    void MoveRotation(const Quat& rotation);

    /// True when the body is part of the physics world.
    bool inWorld() const { return inWorld_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// Registers the serialised fields (once, at start-up).
    static bool RegisterFields();

private:
    friend class PhysicsWorld;
    friend class Collider;
    void ApplyMassProperties();
    void ApplyDamping();

    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    Vec3 centerOfMass_{0};
    bool enabled_ = false;  // between OnEnable and OnDisable

    std::unique_ptr<PhysicsObject> object_;
    bool inWorld_ = false;
    bool shapeDirty_ = true;
    uint64_t syncedVersion_ = ~0ull;
    Vec3 preStepVelocity_{0};
};

NL_COMPONENT_ANCHOR(Rigidbody);

}  // namespace nl
