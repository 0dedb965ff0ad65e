#include "session/PlaytestDriver.h"

#include <algorithm>
#include <cmath>

#include "data/DataMgr.h"
#include "frame/MPI.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"
#include "race/CarMover.h"
#include "race/CarRace.h"
#include "race/Game_SceneCtrl.h"
#include "race/InputControl.h"
#include "race/PlayerNitro.h"

namespace nl {

namespace {

constexpr float kDt = 1.0f / 60.0f;

// The car's signed offset from the centre line, m (right positive).
float LateralOffset(CarRace& car) {
    Transform* projector = car.sPath ? car.sPath->CurrentProjector() : nullptr;
    if (!projector || !car.carMover) return 0;
    return glm::dot(car.carMover->transform().position() - projector->position(), projector->right());
}

}  // namespace

std::optional<PlaytestDriver::Model> PlaytestDriver::FromName(const std::string& name) {
    for (Model m : {Model::Autopilot, Model::Hold, Model::Lazy, Model::Nitro})
        if (name == Name(m)) return m;
    return std::nullopt;
}

const char* PlaytestDriver::Name(Model model) {
    switch (model) {
        case Model::Autopilot: return "autopilot";
        case Model::Hold: return "hold";
        case Model::Lazy: return "lazy";
        case Model::Nitro: return "nitro";
    }
    return "?";
}

const char* PlaytestDriver::Names() { return "autopilot|hold|lazy|nitro"; }

PlaytestDriver::PlaytestDriver(Model model, uint32_t seed)
    : model_(model), state_(0x9E3779B97F4A7C15ull ^ (uint64_t(seed) * 0xBF58476D1CE4E5B9ull)) {}

float PlaytestDriver::Next() {
    // splitmix64: the same numbers on every machine and library.
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return float(z >> 40) / float(1u << 24);
}

void PlaytestDriver::Drive(Game_SceneCtrl& ctrl, int nitroStock) {
    if (!ctrl.player || !ctrl.player->carMover) return;
    InputControl* input = InputControl::Instance();
    if (!input->isAccelerating) input->Throttle();
    switch (model_) {
        case Model::Autopilot: Autopilot(ctrl, nitroStock); break;
        case Model::Hold: break;
        case Model::Lazy:
        case Model::Nitro: Person(ctrl); break;
    }
    ++frames_;
}

void PlaytestDriver::ResetWhenStuck(Game_SceneCtrl& ctrl, double seconds) {
    CarMover* car = ctrl.player->carMover.get();
    const float now = Time::time();
    const float here = ctrl.player->sPath ? ctrl.player->sPath->GetCurrentProgress() : 0;
    if (stuckSince_ < 0 || here > stuckProgress_ + 0.002f || car->isRestart || car->isImpact) {
        stuckSince_ = now;
        stuckProgress_ = here;
    } else if (now - stuckSince_ > seconds) {
        MPI::Instance().DisPatch("ResetSave_Event");
        ++resets_;
        stuckSince_ = now;
    }
}

void PlaytestDriver::Autopilot(Game_SceneCtrl& ctrl, int nitroStock) {
    CarMover* car = ctrl.player->carMover.get();
    InputControl* input = InputControl::Instance();
    // Aim the target point back across the centre line, harder the farther out the car is.
    if (car->sensitivity > 0) input->ShiftOffsetInput = -0.5f * LateralOffset(*ctrl.player) / car->sensitivity;
    // A car that makes no headway (wedged against another car, rocking in a loop) asks for a reset.
    ResetWhenStuck(ctrl, 5.0);
    Player_Data* p = DataMgr::Instance().playerData.get();
    const float progress = ctrl.player->sPath ? ctrl.player->sPath->GetCurrentProgress() : 0;
    if (p && p->nitrogen > 0 && progress > 0.15f && ctrl.IsSetUpPlayerNos() && !car->isRestart) {
        const float wanted = 0.15f + 0.7f * float(nitroStock - p->nitrogen) / float(std::max(1, nitroStock));
        if (progress >= wanted) {
            p->nitrogen -= 1;
            MPI::Instance().DisPatch("Nitrogen_Event");
        }
    }
}

void PlaytestDriver::Person(Game_SceneCtrl& ctrl) {
    CarMover* car = ctrl.player->carMover.get();
    InputControl* input = InputControl::Instance();
    // What the eye sees: the offset of a quarter of a second ago.
    const float offset = LateralOffset(*ctrl.player);
    const float seen = frames_ >= kDelayFrames ? seen_[size_t(seenAt_)] : offset;
    seen_[size_t(seenAt_)] = offset;
    seenAt_ = (seenAt_ + 1) % kDelayFrames;

    // Where the thumb rests when the player is not correcting wanders slowly (about ±1 m).
    const float gauss = (Next() + Next() + Next() + Next() - 2.0f) * 1.7320508f;
    rest_ = std::clamp(rest_ - rest_ / 2.0f * kDt + 0.7f * std::sqrt(kDt) * gauss, -1.5f, 1.5f);

    // Now and then the player looks away (about every 12 s, for 0.5–1.2 s) and corrects late.
    if (lapseLeft_ > 0) {
        lapseLeft_ -= kDt;
    } else if (Next() < 0.08f * kDt) {
        lapseLeft_ = 0.5f + 0.7f * Next();
    } else {
        // A dead band round the centre; out of it the thumb aims past the centre until the car
        // is back near the middle.
        if (!correcting_ && std::abs(seen) > 1.2f) correcting_ = true;
        if (correcting_ && std::abs(seen) < 0.4f) correcting_ = false;
        goal_ = correcting_ ? rest_ - 0.6f * seen : rest_;
        goal_ = std::clamp(goal_, -car->offsetX, car->offsetX);
    }
    // A thumb slides about 4 m of lane per second.
    lane_ = math::MoveTowards(lane_, goal_, 4.0f * kDt);
    if (car->isRestart || car->isImpact) lane_ = goal_ = 0;  // a rebirth sets the lane input to 0
    if (car->sensitivity > 0) input->ShiftOffsetInput = lane_ / car->sensitivity;
    ResetWhenStuck(ctrl, 6.0);
    // The nitro player presses the HUD button whenever a charge is there and no boost runs.
    if (model_ == Model::Nitro && frames_ > 180 && !car->isNitrogen && !car->isRestart)
        PlayerNitro::Fire();
}

}  // namespace nl
