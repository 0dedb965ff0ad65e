/*
 * Turns press and release calls into flags, which `Update` integrates into smooth throttle and
 * brake values while control is on. The touch calls do nothing outside Mobile, but
 * `SetInputControl` and `Update` work in either mode.
 */
#include "race/InputControl.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"

namespace nl {

void InputControl::Throttle() {
    if (controlType != InputType::Mobile) return;
    pressingThrottle = true;
    pressingBrake = false;
    isAccelerating = true;
}

void InputControl::ThrottleRelease() {
    if (controlType != InputType::Mobile) return;
    pressingThrottle = false;
    pressingBrake = true;
    isAccelerating = false;
}

void InputControl::Steer(bool right) {
    if (controlType != InputType::Mobile) return;
    // The factor reaches 1 at frames of 10 ms or longer, so at 60 fps steering jumps straight to
    // the goal. A 4 ms frame covers 0.4 of the remaining way.
    const float t = std::min(1.0f, std::max(0.0f, Time::deltaTime() * 100.0f));
    const float goal = right ? 1.0f : -1.0f;
    steerInput += (goal - steerInput) * t;
}

void InputControl::SteerRelease() {
    if (controlType != InputType::Mobile) return;
    steerInput = 0;
}

void InputControl::Brake(bool on) {
    if (controlType != InputType::Mobile) return;
    motorInput = on ? -1.0f : 0.0f;
}

void InputControl::SetInputControl(bool enable) {
    pressingThrottle = false;
    pressingBrake = true;
    ShiftOffsetInput = 0;
    canControl = enable;
    if (!enable) {
        motorInput = 0;
        steerInput = 0;
        brakeInput = 1;
        isAccelerating = false;
    }
}

// The check against its own object prevents parenting it to itself.
void InputControl::Awake() {
    // The frame's root object keeps the input alive across scene loads.
    if (GameObject* root = GameObject::Find("GameFrameEngine"); root && root != &gameObject())
        transform().SetParent(&root->transform(), false);
}

void InputControl::Update() {
    if (!canControl) return;
    const float dt = Time::deltaTime();
    // A full rise takes a third of a second, and a fall at the default gravity 0.2 s.
    motorInput += pressingThrottle ? 3.0f * dt : -gravity * dt;
    motorInput = std::clamp(motorInput, 0.0f, 1.0f);
    brakeInput += pressingBrake ? 3.0f * dt : -gravity * dt;
    brakeInput = std::clamp(brakeInput, 0.0f, 1.0f);
}

}  // namespace nl
