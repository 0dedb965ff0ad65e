#pragma once
// The arcade car on top of the wheel colliders. It sits on the car's object next to its Rigidbody
// and reads its inputs (its own, or a record handed over by game code) in FixedUpdate, before the
// physics step of the world:
//   1. inputs → throttle / brake / handbrake / steer;
//   2. automatic gearbox by speed; engine torque × gear × finalRatio → motor torque of the driven
//      wheels, faded out near the maximum speed;
//   3. brakes; air drag, downforce, the over-speed pull-back; stability control (no spin-outs);
//   4. gravity: the world's, or with gripGround on a road the pull toward the car's underside;
//   5. in the air: self-levelling and the nose turned into the flight, so jumps end on the
//      wheels heading where the car goes.
// The wheel colliders then cast and apply their tyre forces in the world's step.

#include <memory>
#include <vector>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/ObjRef.h"
#include "platform/physics/VehicleInputs.h"
#include "platform/physics/VehicleSettings.h"

namespace nl {

class Rigidbody;
class WheelCollider;
struct Collision;

class VehiclePhysics : public Behaviour {
public:
    /// What a crash push did, for the caller's sound and camera.
    enum class ImpactKind {
        None,      ///< the other object is neither a car nor an obstacle (or nothing was pushed)
        Car,       ///< another car was pushed away
        Obstacle,  ///< an obstacle was pushed
    };
    struct ImpactResult {
        ImpactKind kind = ImpactKind::None;
        /// The obstacle crash sound may play (its 0.5 s guard time had run out).
        bool playObstacleSound = false;
    };

    /// Tuning (change before Initialize, or call ApplySettings).
    VehicleSettings settings;

    /// Control switch: off, the car ignores every input and coasts.
    bool canControl = false;
    /// Running final-drive ratio (writable; the nitro doubles it).
    float finalRatio = 3.0f;
    /// Boost speed added to the maximum speed by the next SetMaxSpeed, km/h.
    float boostSpeed = 0;
    /// Grip ground: while set and the wheels touch the road, gravity pulls toward the car's own
    /// underside with mass × 9.81 × gravityScale (keeps the car on loops and walls).
    bool gripGround = false;
    /// Own inputs, used when no record overrides them (0..1). Copied from the record when there is one.
    float throttleInput = 0;
    float brakeInput = 0;
    float steerInput = 0;
    float handbrakeInput = 0;
    float clutchInput = 0;
    bool boostInput = false;

    /// Finds the rigid body and the wheels, applies the settings; `vehicleId` names the car.
    void Initialize(int vehicleId);
    /// Applies mass and centre of mass of `settings` to the rigid body.
    void ApplySettings();
    /// Starts the engine at once (without it the parking brake holds the car).
    void StartEngine();
    /// Stops the engine.
    void KillEngine();
    bool engineRunning() const { return engineRunning_; }
    /// Reads throttle, brake, steer, clutch, handbrake and boost from `record` from now on.
    void OverrideInputs(std::shared_ptr<VehicleInputs> record);
    /// Goes back to the own inputs.
    void DisableOverrideInputs();

    /// Sets the maximum speed: clamps v to settings.maxSpeedLimit, keeps it as the base and uses
    /// base + boostSpeed. Call it from game code at any time (it takes effect in the next step).
    void SetMaxSpeed(float kmh);
    /// Maximum speed in use, km/h.
    float maxSpeed() const { return maxSpeed_; }
    /// Base maximum speed (without boost), km/h.
    float baseMaxSpeed() const { return baseMaxSpeed_; }
    /// Speed of the car, km/h.
    float speed() const;
    /// True when at least one wheel touched the ground in the last physics step.
    bool isGrounded() const;
    /// Current gear, 1-based.
    int gear() const { return gear_ + 1; }
    int vehicleId() const { return vehicleId_; }

    /// The wheel colliders, front two first (front left, front right, then the rest from the front).
    const std::vector<ObjRef<WheelCollider>>& wheels() const { return wheels_; }
    Rigidbody* rigidbody() const { return body_.get(); }

    /// The crash push, for the collision handler (call it from OnCollisionEnter, after the step):
    /// a car tagged "Car" gets an impulse of explosionForce × (1 + speed ratio) away from this car,
    /// an object tagged "Obstacle" an impulse of 100 along obstacle → car; both doubled with nitro.
    ImpactResult Impact(const Collision& collision, bool nitroOn);

    void Awake() override;
    void OnDisable() override;
    void FixedUpdate() override;

private:
    void FindWheels();
    ObjRef<Rigidbody> body_;
    std::vector<ObjRef<WheelCollider>> wheels_;
    std::shared_ptr<VehicleInputs> record_;
    int vehicleId_ = -1;
    bool engineRunning_ = false;
    bool initialized_ = false;
    float maxSpeed_ = 200.0f;
    float baseMaxSpeed_ = 200.0f;
    int gear_ = 0;
    float lastGrounded_ = -1e9f;
    float crashSoundGuard_ = 0;
};

NL_COMPONENT_ANCHOR(VehiclePhysics);

}  // namespace nl
