#pragma once
// The player's input state, read by the player's car: a finger down means full throttle, the
// accumulated sideways drag (in screen widths) is the lane the car aims for. Touch operations only
// set flags and the lateral accumulator; the throttle and brake ramps run once per frame while
// control is on.

#include "frame/SingtonObjMgr.h"
#include "race/InputType.h"

namespace nl {

class InputControl : public SingtonObjMgr<InputControl> {
public:
    /// The per-frame ramps run only while true.
    bool canControl = false;
    /// Touch operations act only in Mobile.
    InputType controlType = InputType::Mobile;
    /// A finger is down; the player's car reads it as full throttle.
    bool isAccelerating = false;
    /// Horizontal drag delta of the last drag event, px; 0 after release.
    float offsetX = 0;
    /// Accumulated horizontal drag, screen widths (right positive).
    float ShiftOffsetInput = 0;
    /// Throttle ramp 0..1 (−1 while braking with Brake).
    float motorInput = 0;
    /// Steering ramp −1..1.
    float steerInput = 0;
    /// Brake ramp 0..1.
    float brakeInput = 0;
    /// Drives motorInput up.
    bool pressingThrottle = false;
    /// Drives brakeInput up.
    bool pressingBrake = true;
    /// Fall rate of the ramps when not pressed, per second.
    float gravity = 5;

    float MotorInput() const { return motorInput; }
    float SteerInput() const { return steerInput; }

    /// Finger down: throttle pressed, brake released, accelerating (Mobile only).
    void Throttle();
    /// Finger up: throttle released, brake pressed, not accelerating (Mobile only).
    void ThrottleRelease();
    /// Steering ramp toward +1 (right) or −1 by lerp with factor min(1, max(0, dt × 100)) (Mobile only).
    void Steer(bool right);
    /// Steering ramp back to 0 (Mobile only).
    void SteerRelease();
    /// motorInput = −1 when on, else 0 (Mobile only).
    void Brake(bool on);
    /// Resets the flags and the lateral input and switches control; disabling also zeroes the ramps
    /// (brake 1, not accelerating).
    void SetInputControl(bool enable);

    /// Re-parents under the application frame's root ("GameFrameEngine") when it exists.
    void Awake() override;
    /// The throttle and brake ramps.
    void Update() override;
};

}  // namespace nl
