#pragma once

#include <vector>

#include "platform/core/Math.h"

namespace nl {

/// Tuning of one car (engine, gearbox, brakes, aerodynamics, arcade helpers). Read from the car's
/// content; VehiclePhysics keeps its running state apart.
struct VehicleSettings {
    /// Body mass, kg.
    float mass = 1200.0f;
    /// Centre of mass in the car's local space, m (low keeps the car off its roof in turns).
    Vec3 centerOfMass{0.0f, -0.35f, 0.0f};
    /// Engine torque before the gear and final-drive ratios, N·m.
    float engineTorque = 850.0f;
    /// Gear ratios, first gear first; the automatic gearbox shares the speed range between them.
    std::vector<float> gearRatios{1.7f, 1.35f, 1.12f, 0.97f, 0.88f};
    /// Final-drive ratio the car starts with (VehiclePhysics::finalRatio is the running value).
    float finalDriveRatio = 3.0f;
    /// Engine torque multiplier while the boost input is held.
    float boostTorqueMultiplier = 1.5f;
    /// Driven axles.
    bool frontWheelDrive = true;
    bool rearWheelDrive = true;
    /// Service brake torque per wheel at full brake, N·m.
    float brakeTorque = 3500.0f;
    /// Handbrake torque per rear wheel at full handbrake, N·m.
    float handbrakeTorque = 1500.0f;
    /// Wheel angle at full steer input, degrees.
    float maxSteerAngle = 40.0f;
    /// Air drag: force = drag × v², N per (m/s)².
    float dragCoefficient = 0.25f;
    /// Downforce pressing the car on the road: force = downforce × v², N per (m/s)².
    float downforce = 1.2f;
    /// Deceleration that pulls the car back when it is faster than its maximum speed, m/s².
    float overspeedDeceleration = 6.0f;
    /// Self-levelling in the air: angular acceleration per radian of tilt, 1/s².
    float airLevelling = 6.0f;
    /// Damping of the car's spin in the air, 1/s.
    float airSpinDamping = 1.5f;
    /// Stability control: a car on the road sliding more than stabilitySlip radians away from its
    /// nose is turned back into its motion, 1/s² per radian beyond it.
    float stabilitySlip = 0.06f;
    float stabilityAssist = 25.0f;
    /// In the air the nose turns toward the flight's direction: 1/s² per radian off it.
    float airWeathervane = 10.0f;
    /// Gravity multiplier of grip ground.
    float gravityScale = 1.0f;
    /// Grip ground keeps pulling toward the road this long after the wheels last touched it, s.
    float gripGrace = 0.25f;
    /// Highest maximum speed SetMaxSpeed accepts (the game's maxspeed_limit), km/h.
    float maxSpeedLimit = 400.0f;
    /// Base push of a crash into another car (the game's explosionForce), N·s.
    float explosionForce = 5000.0f;
};

}  // namespace nl
