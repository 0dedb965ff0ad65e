#pragma once
// Keys and game controllers as a second way to drive, into the same input state the touch
// surface writes (so a player can switch between them mid-race):
//   accelerate   W or Up held; a controller's right trigger or A held
//   across       A/D or Left/Right held; the left stick or the d-pad — the lateral input moves at
//                `lateralRate` screen widths per second (a quick thumb slide), never farther out
//                than the car can go, so the other way answers at once
//   nitro        N; a controller's X (the HUD's nitro button)
// Holding accelerate is a finger held down; letting go is lifting it, unless a finger or the
// mouse button still holds the throttle. Nothing is read while the pause menu is up.

#include "platform/core/Component.h"

namespace nl {

class KeysAndPadInput : public Behaviour {
public:
    /// Lateral speed at full deflection, screen widths per second.
    float lateralRate = 2.5f;
    /// Stick positions closer to the middle than this count as centred.
    float stickDeadZone = 0.25f;
    /// A trigger pulled farther than this accelerates.
    float triggerThreshold = 0.3f;

    /// What the keys and the d-pad ask for this frame: -1, 0 or 1 across (right positive).
    static float LateralAxis();
    /// True while a key or controller holds the throttle.
    bool ThrottleHeld() const;

    void Update() override;
    void OnDisable() override;

private:
    void Release();
    bool throttling_ = false;  // this component holds the throttle
    bool steering_ = false;    // this component moves the steering ramp
};

}  // namespace nl
