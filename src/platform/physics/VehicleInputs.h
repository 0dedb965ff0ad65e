#pragma once

namespace nl {

/// The driver's inputs to a vehicle. Game code writes a record every frame; the vehicle reads it
/// in its physics step (see VehiclePhysics::OverrideInputs).
struct VehicleInputs {
    /// Accelerator, 0..1.
    float throttle = 0;
    /// Service brake on all wheels, 0..1.
    float brake = 0;
    /// Steering, −1 (left) .. 1 (right); 0 leaves the wheel angles to whoever writes them directly.
    float steer = 0;
    /// Clutch, 0..1 (above 0.5 the engine drives nothing).
    float clutch = 0;
    /// Brake on the rear wheels, 0..1.
    float handbrake = 0;
    /// Boost: the engine pulls harder while held (VehicleSettings::boostTorqueMultiplier).
    bool boost = false;
};

}  // namespace nl
