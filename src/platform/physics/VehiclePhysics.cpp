/*
 * Turns a driver's inputs into wheel torques, steering angles and forces on the car's rigid body,
 * once per physics step. Inputs come from the public fields, which a shared record overwrites
 * while one is set. FixedUpdate writes the results to the wheel colliders and the body, and relies
 * on the wheel order built during Initialize, where indices 0 and 1 count as the front axle. The
 * time of the last ground contact carries over between steps and decides how long grip gravity
 * outlasts the road. Impact runs apart from the step and pushes whatever the car hit.
 */
#include "platform/physics/VehiclePhysics.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsFields.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

namespace nl {

NL_REGISTER_COMPONENT(VehiclePhysics, "VehiclePhysics", .Field("settings", &VehiclePhysics::settings)
                          .Field("canControl", &VehiclePhysics::canControl)
                          .Field("gripGround", &VehiclePhysics::gripGround));

namespace {
// In m/s²; used for the grip pull, which replaces the world's gravity while it acts.
constexpr float kGravity = 9.81f;
constexpr float kObstaclePush = 100.0f;  // N·s
constexpr float kCrashSoundGuard = 0.5f;  // s
}  // namespace

// The running finalRatio is taken from the settings here and not in ApplySettings, so applying
// changed settings later leaves it as it is.
void VehiclePhysics::Awake() {
    finalRatio = settings.finalDriveRatio;
    body_ = GetComponent<Rigidbody>();
    if (!body_) body_ = gameObject().AddComponent<Rigidbody>();
    ApplySettings();
}

// FixedUpdate calls this with the current id if game code has not done so. Calling it again
// searches for the wheels afresh, which is needed after wheels are added or removed.
void VehiclePhysics::Initialize(int vehicleId) {
    vehicleId_ = vehicleId;
    if (!body_) body_ = GetComponent<Rigidbody>();
    if (!body_) body_ = gameObject().AddComponent<Rigidbody>();
    ApplySettings();
    FindWheels();
    initialized_ = true;
}

// Linear drag is set to zero because FixedUpdate applies its own drag, growing with the square of
// speed; a value here would slow the car twice.
void VehiclePhysics::ApplySettings() {
    Rigidbody* rb = body_.get();
    if (!rb) return;
    rb->SetMass(settings.mass);
    rb->SetCenterOfMass(settings.centerOfMass);
    rb->SetDrag(0);
    rb->SetAngularDrag(0.05f);
}

void VehiclePhysics::FindWheels() {
    std::vector<WheelCollider*> found = GetComponentsInChildren<WheelCollider>(true);
    // Front first (largest forward offset), then left before right.
    const Transform& t = transform();
    // Wheels within 5 cm of each other lengthwise count as one axle: at z = 1.40 and 1.38 the gap
    // is 0.02, so x decides and the left wheel comes first.
    std::stable_sort(found.begin(), found.end(), [&](WheelCollider* a, WheelCollider* b) {
        Vec3 la = t.InverseTransformPoint(a->transform().position());
        Vec3 lb = t.InverseTransformPoint(b->transform().position());
        if (std::abs(la.z - lb.z) > 0.05f) return la.z > lb.z;
        return la.x < lb.x;
    });
    wheels_.assign(found.begin(), found.end());
}

void VehiclePhysics::StartEngine() { engineRunning_ = true; }

void VehiclePhysics::KillEngine() { engineRunning_ = false; }

// The record is shared, not copied, so later writes by its owner are seen in the next step. A null
// record acts like DisableOverrideInputs.
void VehiclePhysics::OverrideInputs(std::shared_ptr<VehicleInputs> record) { record_ = std::move(record); }

// The input fields keep the last values copied from the record until something else writes them.
void VehiclePhysics::DisableOverrideInputs() { record_.reset(); }

// The boost is added after the limit, so the result may exceed it: 450 with a limit of 400 and a
// boostSpeed of 50 gives a base of 400 and a maximum of 450.
void VehiclePhysics::SetMaxSpeed(float kmh) {
    baseMaxSpeed_ = std::min(kmh, settings.maxSpeedLimit);
    maxSpeed_ = baseMaxSpeed_ + boostSpeed;
}

float VehiclePhysics::speed() const {
    Rigidbody* rb = body_.get();
    return rb ? glm::length(rb->velocity()) * 3.6f : 0.0f;
}

bool VehiclePhysics::isGrounded() const {
    for (auto& w : wheels_)
        if (w && w->isGrounded()) return true;
    return false;
}

// The colliders hold their last torques and the body its gravity switch, so both are reset here;
// otherwise they would outlast the component's updates.
void VehiclePhysics::OnDisable() {
    for (auto& w : wheels_)
        if (w) {
            w->motorTorque = 0;
            w->brakeTorque = 0;
        }
    if (Rigidbody* rb = body_.get()) rb->SetUseGravity(true);
}

void VehiclePhysics::FixedUpdate() {
    Rigidbody* rb = body_.get();
    if (!rb || rb->isKinematic() || !rb->inWorld()) return;
    if (!initialized_) Initialize(vehicleId_);
    float dt = Time::deltaTime();
    if (dt <= 0) return;

    // 1. Inputs.
    if (record_) {
        throttleInput = record_->throttle;
        brakeInput = record_->brake;
        steerInput = record_->steer;
        clutchInput = record_->clutch;
        handbrakeInput = record_->handbrake;
        boostInput = record_->boost;
    }
    float throttle = canControl && engineRunning_ ? std::clamp(throttleInput, 0.0f, 1.0f) : 0.0f;
    float brake = canControl ? std::clamp(brakeInput, 0.0f, 1.0f) : 0.0f;
    float handbrake = canControl ? std::clamp(handbrakeInput, 0.0f, 1.0f) : 0.0f;
    // Applies even when canControl is off, and brakes the wheels from index 2 on.
    if (!engineRunning_) handbrake = 1;  // parked
    if (canControl && clutchInput > 0.5f) throttle = 0;

    const Transform& t = transform();
    Vec3 v = rb->velocity();
    Vec3 fwd = t.forward();
    float vFwd = glm::dot(v, fwd);
    float kmh = glm::length(v) * 3.6f;
    float top = std::max(0.0f, maxSpeed_);

    // 2. Gearbox: gears share the range up to the maximum speed; the drive fades out at the top.
    int gears = int(settings.gearRatios.size());
    // With a top of 200 and five gears, 90 km/h gives 90 / 200 × 5 = 2.25, so index 2, the third
    // gear. Reversing counts as 0 and stays in first; the clamp holds the last gear at or above
    // the top.
    if (gears > 0 && top > 0) gear_ = std::clamp(int(std::max(0.0f, vFwd * 3.6f) / top * float(gears)), 0, gears - 1);
    else gear_ = 0;
    float ratio = gears > 0 ? settings.gearRatios[size_t(gear_)] : 1.0f;
    // With a top of 200 the fade band is 0.02 × 200 + 1 = 5 km/h wide: full drive up to 195, half
    // at 197.5, none from 200.
    float fade = top > 0 ? std::clamp((top - kmh) / (0.02f * top + 1.0f), 0.0f, 1.0f) : 0.0f;
    float boost = boostInput && canControl ? settings.boostTorqueMultiplier : 1.0f;
    float driveTorque = throttle * settings.engineTorque * boost * ratio * finalRatio * fade;
    int driven = 0;
    for (size_t i = 0; i < wheels_.size(); ++i) {
        bool front = i < 2;
        if ((front && settings.frontWheelDrive) || (!front && settings.rearWheelDrive)) ++driven;
    }
    for (size_t i = 0; i < wheels_.size(); ++i) {
        WheelCollider* w = wheels_[i].get();
        if (!w) continue;
        bool front = i < 2;
        bool drives = (front && settings.frontWheelDrive) || (!front && settings.rearWheelDrive);
        // The torque is split evenly: 850 × 1.7 × 3 = 4335 N·m in first gear at full throttle,
        // without boost or fade, gives 1083.75 to each of four driven wheels.
        w->motorTorque = drives && driven > 0 ? driveTorque / float(driven) : 0.0f;
        // 3. Brakes.
        w->brakeTorque = brake * settings.brakeTorque + (front ? 0.0f : handbrake * settings.handbrakeTorque);
        if (front && canControl && steerInput != 0)
            w->steerAngle = std::clamp(steerInput, -1.0f, 1.0f) * settings.maxSteerAngle;
    }

    // Air drag along the motion; downforce against the car's underside while on the road.
    float speed2 = glm::dot(v, v);
    // The threshold keeps normalize away from a zero vector when the car stands still.
    if (speed2 > 1e-4f) rb->AddForce(-glm::normalize(v) * settings.dragCoefficient * speed2);
    bool grounded = isGrounded();
    if (grounded) {
        lastGrounded_ = Time::fixedTime();
        rb->AddForce(-t.up() * settings.downforce * vFwd * vFwd);
    }
    // Over the maximum speed (a boost ended, a new limit): pulled back gently.
    if (kmh > top + 1.0f && grounded && speed2 > 1e-4f)
        rb->AddForce(-glm::normalize(v) * settings.overspeedDeceleration * rb->mass());

    // 4. Gravity.
    bool gripping = gripGround && Time::fixedTime() - lastGrounded_ <= settings.gripGrace;
    // Switched every step so that the world's gravity and the grip pull never act together.
    rb->SetUseGravity(!gripping);
    if (gripping) rb->AddForce(-t.up() * rb->mass() * kGravity * settings.gravityScale);

    // Stability control on the road: a car sliding sideways (its motion away from its nose, after
    // a landing or a knock) has its nose turned back into its motion before it spins out.
    if (grounded && speed2 > 100.0f) {
        const Vec3 up = t.up();
        const Vec3 flat = v - up * glm::dot(v, up);
        const Vec3 nose = fwd - up * glm::dot(fwd, up);
        // Acts above 10 m/s in the car's own plane; the last test leaves out a car moving
        // backwards, whose nose should not be swung round.
        if (glm::dot(flat, flat) > 100.0f && glm::dot(nose, nose) > 0.01f && glm::dot(flat, nose) > 0) {
            const Vec3 a = glm::normalize(nose), b = glm::normalize(flat);
            const float slip = std::atan2(glm::dot(glm::cross(a, b), up), glm::dot(a, b));
            // Only the excess over stabilitySlip counts, so the torque grows from zero: a slip of
            // 0.10 gives (0.10 − 0.06) × 25 = 1 rad/s².
            if (std::abs(slip) > settings.stabilitySlip)
                rb->AddTorque(up * ((slip - std::copysign(settings.stabilitySlip, slip)) * settings.stabilityAssist),
                              ForceMode::Acceleration);
        }
    }

    // 5. In the air: level the car (pitch and roll only) and calm its spin.
    if (!grounded && !gripping) {
        Vec3 up = t.up();
        // Turning about this axis brings the car's up toward the world's up. Its length is the
        // sine of the tilt, and atan2 with the cosine gives the angle even beyond 90 degrees.
        Vec3 axis = glm::cross(up, math::kUp);
        float s = glm::length(axis);
        float angle = std::atan2(s, glm::dot(up, math::kUp));
        Vec3 w = rb->angularVelocity();
        Vec3 spin = w - math::kUp * glm::dot(w, math::kUp);
        Vec3 accel = -spin * settings.airSpinDamping;
        // Exactly upright or upside down there is no axis to divide by, so only the damping
        // remains.
        if (s > 1e-4f) accel += axis / s * angle * settings.airLevelling;
        // And turn its nose into its flight, so it lands heading where it goes, not sliding.
        const Vec3 flat = v - math::kUp * glm::dot(v, math::kUp);
        const Vec3 nose = fwd - math::kUp * glm::dot(fwd, math::kUp);
        // Needs over 5 m/s of horizontal flight and a nose that is not almost vertical, or the two
        // headings would be meaningless.
        if (glm::dot(flat, flat) > 25.0f && glm::dot(nose, nose) > 0.01f) {
            const Vec3 a = glm::normalize(nose), b = glm::normalize(flat);
            const float yaw = std::atan2(glm::dot(glm::cross(a, b), math::kUp), glm::dot(a, b));
            accel += math::kUp * (yaw * settings.airWeathervane - glm::dot(w, math::kUp) * settings.airSpinDamping);
        }
        rb->AddTorque(accel, ForceMode::Acceleration);
    }
}

VehiclePhysics::ImpactResult VehiclePhysics::Impact(const Collision& collision, bool nitroOn) {
    ImpactResult result;
    GameObject* other = collision.gameObject();
    if (!other) return result;
    Vec3 me = transform().position();
    // The tag may sit on the object that was hit or on the one holding its rigid body.
    if (other->CompareTag("Car") || (collision.rigidbody && collision.rigidbody->gameObject().CompareTag("Car"))) {
        result.kind = ImpactKind::Car;
        Rigidbody* otherBody = collision.rigidbody.get();
        if (!otherBody) return result;
        float r = maxSpeed_ > 0 ? std::clamp(speed() / maxSpeed_, 0.0f, 1.0f) : 0.0f;
        // At half the maximum speed this is 5000 × 1.5 = 7500 N·s, or 15000 with nitro.
        float force = settings.explosionForce * (1.0f + r) * (nitroOn ? 2.0f : 1.0f);
        Vec3 d = otherBody->transform().position() - me;
        if (glm::length(d) < 1e-5f) return result;  // no direction: nothing is pushed
        otherBody->AddForce(glm::normalize(d) * force, ForceMode::Impulse);
        return result;
    }
    if (other->CompareTag("Obstacle")) {
        result.kind = ImpactKind::Obstacle;
        if (Rigidbody* ob = collision.rigidbody.get()) {
            Vec3 d = me - ob->transform().position();
            if (glm::length(d) >= 1e-5f)
                ob->AddForce(glm::normalize(d) * kObstaclePush * (nitroOn ? 2.0f : 1.0f), ForceMode::Impulse);
        }
        // The guard limits only the sound: a second hit within half a second still pushes the
        // obstacle.
        if (Time::time() > crashSoundGuard_) {
            result.playObstacleSound = true;
            crashSoundGuard_ = Time::time() + kCrashSoundGuard;
        }
    }
    return result;
}

}  // namespace nl
