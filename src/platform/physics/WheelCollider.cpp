#include "platform/physics/WheelCollider.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsFields.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace nl {

NL_REGISTER_COMPONENT(WheelCollider, "WheelCollider", .Field("center", &WheelCollider::center)
                          .Field("radius", &WheelCollider::radius)
                          .Field("mass", &WheelCollider::mass)
                          .Field("wheelDampingRate", &WheelCollider::wheelDampingRate)
                          .Field("suspensionDistance", &WheelCollider::suspensionDistance)
                          .Field("forceAppPointDistance", &WheelCollider::forceAppPointDistance)
                          .Field("suspensionSpring", &WheelCollider::suspensionSpring)
                          .Field("forwardFriction", &WheelCollider::forwardFriction)
                          .Field("sidewaysFriction", &WheelCollider::sidewaysFriction)
                          .Field("groundMask", &WheelCollider::groundMask));

namespace {
constexpr float kGravity = 9.81f;
// Share of the sideways slide one wheel cancels per step (the rest of the body shares it too).
constexpr float kSideCancel = 0.5f;
}  // namespace

std::unique_ptr<btCollisionShape> WheelCollider::CreateShape(const Vec3&, bool) const { return nullptr; }

void WheelCollider::OnEnable() {
    extension_ = suspensionDistance;
    PhysicsWorld::Get().AddWheel(*this);
}

void WheelCollider::OnDisable() {
    grounded_ = false;
    PhysicsWorld::Get().RemoveWheel(*this);
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    if (!grounded_) return false;
    hit = hit_;
    return true;
}

float WheelCollider::rpm() const { return spin_ * 60.0f / (2.0f * 3.14159265f); }

void WheelCollider::GetWorldPose(Vec3& position, Quat& rotation) const {
    const Transform& t = transform();
    Vec3 top = t.TransformPoint(center);
    position = top - t.up() * extension_;
    rotation = t.rotation() * math::AngleAxis(steerAngle, math::kUp) * math::AngleAxis(spinAngle_, math::kRight);
}

void WheelCollider::PhysicsStep(float dt, Rigidbody* rb, PhysicsWorld& world) {
    grounded_ = false;
    float inertia = std::max(1e-3f, 0.5f * mass * radius * radius);
    if (!rb || !rb->inWorld() || rb->isKinematic() || dt <= 0) {
        extension_ = suspensionDistance;
        return;
    }
    const Transform& t = transform();
    Vec3 up = t.up();
    Vec3 top = t.TransformPoint(center);
    PhysicsWorld::GroundHit ray;
    float reach = suspensionDistance + radius;
    if (!world.GroundRaycast(top, -up, reach, groundMask, rb, ray)) {
        // In the air: the wheel spins freely under its torques and slows by its own damping.
        extension_ = suspensionDistance;
        float torque = motorTorque - wheelDampingRate * spin_;
        spin_ += torque / inertia * dt;
        if (brakeTorque > 0) spin_ = math::MoveTowards(spin_, 0, brakeTorque / inertia * dt);
        spinAngle_ = std::fmod(spinAngle_ + spin_ * dt * math::kRad2Deg, 360.0f);
        return;
    }
    float ext = std::clamp(ray.distance - radius, 0.0f, suspensionDistance);
    extension_ = ext;
    Vec3 contact = ray.point;
    Vec3 groundVel = ray.rigidbody ? ray.rigidbody->GetPointVelocity(contact) : Vec3(0);
    Vec3 rel = rb->GetPointVelocity(contact) - groundVel;

    // Suspension: the sprung weight at the target position, spring around it, damper on the travel speed.
    float targetExt = suspensionDistance * (1.0f - std::clamp(suspensionSpring.targetPosition, 0.0f, 1.0f));
    // Travel speed: the velocity toward the ground plane, measured along the plane's normal (the
    // car's up tilts against the road, and at speed that tilt alone would read as travel).
    float along = glm::dot(up, ray.normal);
    float travel = along > 0.2f ? glm::dot(rel, ray.normal) / along : 0.0f;
    float force = sprungMass_ * kGravity + suspensionSpring.spring * (targetExt - ext) -
                  suspensionSpring.damper * travel;
    if (ray.distance - radius < 0) force += suspensionSpring.spring * (radius - ray.distance);  // bottomed out
    force = std::max(0.0f, force);
    Vec3 at = contact + up * forceAppPointDistance;
    rb->AddForceAtPosition(up * force, at);

    // Tyre frame on the ground.
    Vec3 n = ray.normal;
    Vec3 heading = math::AngleAxis(steerAngle, up) * t.forward();
    Vec3 fwd = math::SafeNormalize(math::ProjectOnPlane(heading, n));
    if (glm::dot(fwd, fwd) < 0.5f) fwd = math::SafeNormalize(math::ProjectOnPlane(t.forward(), n));
    Vec3 side = math::SafeNormalize(glm::cross(n, fwd));
    float vLong = glm::dot(rel, fwd);
    float vLat = glm::dot(rel, side);
    float load = force;
    float m = std::max(1.0f, sprungMass_);

    // Forward: motor, rolling resistance, brake; the tyre's peak grip caps it (wheelspin / lock beyond).
    float fx = motorTorque / radius - wheelDampingRate * (vLong / radius) / radius;
    float brakeMax = std::max(0.0f, brakeTorque) / radius;
    if (brakeMax > 0) {
        float stop = std::abs(vLong) * m / dt;  // force that stops this wheel's share in one step
        float b = std::min(brakeMax, stop);
        fx += vLong > 0 ? -b : b;
        if (std::abs(vLong) < 0.1f) fx = std::abs(fx) <= brakeMax ? -vLong * m / dt : fx - std::copysign(brakeMax, fx);
    }
    // The tyre holds up to its peak grip; beyond it the wheel spins or locks and the force stays at
    // the peak (the arcade car has traction control and ABS built in).
    float peakFwd = forwardFriction.extremumValue * forwardFriction.stiffness * load;
    float forwardSlip = peakFwd > 0 ? forwardFriction.extremumSlip * fx / peakFwd : 0.0f;
    fx = std::clamp(fx, -peakFwd, peakFwd);

    // Sideways: cancel the slide while the slip angle is below the peak, slide on the curve beyond.
    float slipAngle = std::atan2(std::abs(vLat), std::max(std::abs(vLong), 1.0f));
    float sideGrip = slipAngle <= sidewaysFriction.extremumSlip
                         ? sidewaysFriction.extremumValue * sidewaysFriction.stiffness
                         : sidewaysFriction.Evaluate(slipAngle);
    float fy = std::clamp(-vLat * m / dt * kSideCancel, -sideGrip * load, sideGrip * load);

    rb->AddForceAtPosition(fwd * fx + side * fy, at);

    // Spin follows the ground, plus the slip when the tyre spins or locks.
    float rolling = vLong / radius;
    spin_ = rolling * (1.0f + forwardSlip);
    if (brakeMax > 0 && std::abs(vLong) < 0.1f) spin_ = 0;
    spinAngle_ = std::fmod(spinAngle_ + spin_ * dt * math::kRad2Deg, 360.0f);

    grounded_ = true;
    hit_.point = contact;
    hit_.normal = n;
    hit_.forwardDir = fwd;
    hit_.sidewaysDir = side;
    hit_.force = force;
    hit_.forwardSlip = forwardSlip;
    hit_.sidewaysSlip = std::copysign(slipAngle, vLat);
    if (hit_.collider.get() != ray.collider) hit_.collider = ray.collider;  // a handle made only on a change of ground
}

}  // namespace nl
