#pragma once
// A wheel for vehicles: a ray cast down the suspension each physics step finds the ground; the
// spring/damper pushes the car's rigid body up at the contact, and the slip-curve friction of the
// tyre drives, brakes and steers it. The wheel's object marks the top of the suspension travel
// (the wheel centre at full compression); the car's rigid body sits on one of its parents.
//
// Per physics step (before Bullet steps): cast, compression → suspension force (sprung weight at
// the target position, plus spring and damper), load = that force; forward force from motor and
// brake torque and rolling resistance, limited by the forward curve; sideways force that cancels
// the tyre's sideways slide, limited by the sideways curve; all applied at the contact point
// raised by forceAppPointDistance.

#include "platform/content/ComponentRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/physics/JointSpring.h"
#include "platform/physics/WheelFrictionCurve.h"
#include "platform/physics/WheelHit.h"

namespace nl {

class PhysicsWorld;
class Rigidbody;

class WheelCollider : public Collider {
public:
    /// Wheel radius, m.
    float radius = 0.35f;
    /// Wheel mass, kg (spin inertia = ½ m r²).
    float mass = 20.0f;
    /// Rolling resistance of the wheel: torque per rad/s of spin, N·m·s.
    float wheelDampingRate = 0.25f;
    /// Length of the suspension travel, m.
    float suspensionDistance = 0.3f;
    /// Height above the contact point where the forces act, m (higher leans the car more).
    float forceAppPointDistance = 0.0f;
    /// Suspension spring.
    JointSpring suspensionSpring;
    /// Grip along the rolling direction.
    WheelFrictionCurve forwardFriction;
    /// Grip across the rolling direction.
    WheelFrictionCurve sidewaysFriction{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};
    /// Driving torque, N·m (negative drives backwards).
    float motorTorque = 0;
    /// Braking torque, N·m (≥ 0).
    float brakeTorque = 0;
    /// Steering angle about the car's up axis, degrees (positive turns right).
    float steerAngle = 0;
    /// Layers the wheel stands on.
    uint32_t groundMask = 0xFFFFFFFFu;

    /// True when the wheel touched the ground in the last step.
    bool isGrounded() const { return grounded_; }
    /// The ground contact of the last step; false when in the air.
    bool GetGroundHit(WheelHit& hit) const;
    /// World pose of the wheel: centre on the suspension, turned by steering and spin.
    void GetWorldPose(Vec3& position, Quat& rotation) const;
    /// Spin, revolutions per minute.
    float rpm() const;
    /// Spin, rad/s.
    float rotationSpeed() const { return spin_; }
    /// Sprung mass the wheel carries, kg (the body's mass shared by its wheels).
    float sprungMass() const { return sprungMass_; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale, bool moving) const override;

private:
    friend class PhysicsWorld;
    /// One physics step of `dt` s: cast, then add suspension and tyre forces to `rb` (the
    /// attached rigid body, found by the world for the step).
    void PhysicsStep(float dt, Rigidbody* rb, PhysicsWorld& world);

    bool grounded_ = false;
    WheelHit hit_;
    float extension_ = 0;   // current suspension extension from the top, m
    float spin_ = 0;        // rad/s
    float spinAngle_ = 0;   // degrees
    float sprungMass_ = 0;
};

NL_COMPONENT_ANCHOR(WheelCollider);

}  // namespace nl
