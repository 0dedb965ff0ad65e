/*
 * Polls keys and gamepad each frame and feeds them into the shared `InputControl`. Throttle and
 * steering go through its touch calls, while the lateral position is written directly. Two flags
 * remember what this component itself has pressed, so that it releases only that and doesn't
 * cancel a finger's hold. `Release` uses the same flags when the component is disabled.
 */
#include "race/KeysAndPadInput.h"

#include <algorithm>
#include <cmath>

#include "frame/GameManager.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "race/CarMover.h"
#include "race/CarRace.h"
#include "race/Game_SceneCtrl.h"
#include "race/InputControl.h"
#include "race/PlayerNitro.h"
#include "race/RacePause.h"

namespace nl {

namespace {

bool PointerHolds() { return Input::GetMouseButton(0) || Input::touchCount() > 0; }

bool Playing() {
    GameManager* gm = GameManager::InstanceIfAny();
    return gm && gm->currentState == IngameState::Ingame_Playing;
}

}  // namespace

float KeysAndPadInput::LateralAxis() {
    float keys = 0;
    if (Input::GetKey(KeyCode::D) || Input::GetKey(KeyCode::RightArrow)) keys += 1;
    if (Input::GetKey(KeyCode::A) || Input::GetKey(KeyCode::LeftArrow)) keys -= 1;
    if (Input::GetGamepadButton(GamepadButton::DpadRight)) keys += 1;
    if (Input::GetGamepadButton(GamepadButton::DpadLeft)) keys -= 1;
    // A key and the d-pad pushed the same way add up to 2, so the sum is clamped; opposite
    // directions cancel to 0.
    return std::clamp(keys, -1.0f, 1.0f);
}

bool KeysAndPadInput::ThrottleHeld() const {
    return Input::GetKey(KeyCode::W) || Input::GetKey(KeyCode::UpArrow) || Input::GetGamepadButton(GamepadButton::A) ||
           Input::GetGamepadAxis(GamepadAxis::RightTrigger) > triggerThreshold;
}

void KeysAndPadInput::Update() {
    // The flags stay as they were during a pause, so a key let go meanwhile is released by the
    // first `Update` afterwards.
    if (RacePause::BlocksInput()) return;
    InputControl* input = InputControl::Instance();

    // Throttle: held like a finger; released only when no finger holds it either.
    const bool held = ThrottleHeld();
    // Tested against the shared state, not throttling_: if a finger lifts while the key is still
    // down, the key takes the throttle again.
    if (held && !input->isAccelerating) input->Throttle();
    if (!held && throttling_ && !PointerHolds()) input->ThrottleRelease();
    throttling_ = held;

    // Across: keys and d-pad at full rate, the stick in proportion past its dead zone.
    float across = LateralAxis();
    const float stick = Input::GetGamepadAxis(GamepadAxis::LeftX);
    // Rescaled so the response starts from 0 at the edge of the dead zone: with 0.25, a stick at
    // 0.625 gives 0.375 / 0.75 = 0.5. Keys and d-pad win over the stick.
    if (across == 0 && std::abs(stick) > stickDeadZone)
        across = std::copysign((std::abs(stick) - stickDeadZone) / (1.0f - stickDeadZone), stick);
    if (across != 0 && Playing()) {
        float shift = input->ShiftOffsetInput + across * lateralRate * Time::deltaTime();
        // The car aims at most `offsetX` metres off the line: going farther would only leave a
        // dead stretch to come back through.
        Game_SceneCtrl* ctrl = Game_SceneCtrl::InstanceIfAny();
        const CarMover* car = ctrl && ctrl->player ? ctrl->player->carMover.get() : nullptr;
        if (car && car->sensitivity > 0) {
            const float reach = car->offsetX / car->sensitivity;
            // The max keeps a position that is already beyond reach. With a reach of 0.6, a step
            // from 0.58 to 0.62 stops at 0.6, but a position of 0.8 stays there instead of jumping
            // inward.
            if (across > 0 && shift > reach) shift = std::max(input->ShiftOffsetInput, reach);
            if (across < 0 && shift < -reach) shift = std::min(input->ShiftOffsetInput, -reach);
        }
        input->ShiftOffsetInput = shift;
        input->Steer(across > 0);
        steering_ = true;
    } else if (steering_) {
        // Also reached when play ends with a key still held.
        input->SteerRelease();
        steering_ = false;
    }

    if (Input::GetKeyDown(KeyCode::N) || Input::GetGamepadButtonDown(GamepadButton::X)) PlayerNitro::Fire();
}

// No further `Update` comes once disabled, so without this a held key would leave the throttle
// pressed.
void KeysAndPadInput::Release() {
    InputControl* input = InputControl::InstanceIfAny();
    if (!input) return;
    if (throttling_ && !PointerHolds()) input->ThrottleRelease();
    if (steering_) input->SteerRelease();
    throttling_ = steering_ = false;
}

void KeysAndPadInput::OnDisable() { Release(); }

}  // namespace nl
