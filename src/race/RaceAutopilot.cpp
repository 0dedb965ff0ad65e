#include "race/RaceAutopilot.h"

#include <algorithm>

#include "data/DataMgr.h"
#include "frame/MPI.h"
#include "platform/core/Time.h"
#include "race/CarMover.h"
#include "race/CarRace.h"
#include "race/Game_SceneCtrl.h"
#include "race/InputControl.h"
#include "race/PlayerNitro.h"

namespace nl {

void RaceAutopilot::Reset() {
    stuckSince_ = -1;
    stuckProgress_ = 0;
    nitroUsed_ = 0;
}

void RaceAutopilot::Drive(Game_SceneCtrl& c) {
    if (!c.player || !c.player->carMover) return;
    CarMover* car = c.player->carMover.get();
    InputControl* input = InputControl::Instance();
    if (!input->isAccelerating) input->Throttle();
    // Aim the target point back across the centre line, harder the farther out the car is.
    Transform* projector = c.player->sPath ? c.player->sPath->CurrentProjector() : nullptr;
    if (projector && car->sensitivity > 0) {
        const float offset = glm::dot(car->transform().position() - projector->position(), projector->right());
        input->ShiftOffsetInput = -0.5f * offset / car->sensitivity;
    }
    // A car that makes no headway (wedged against another car, rocking in a loop) asks for a reset.
    const double now = Time::timeAsDouble();
    const float here = c.player->sPath ? c.player->sPath->GetCurrentProgress() : 0;
    if (stuckSince_ < 0 || here > stuckProgress_ + 0.002f || car->isRestart || car->isImpact) {
        stuckSince_ = now;
        stuckProgress_ = here;
    } else if (now - stuckSince_ > 5.0) {
        MPI::Instance().DisPatch("ResetSave_Event");
        stuckSince_ = now;
    }
    // Nitro, spread over the race, taken from the stock the way the HUD's button does.
    Player_Data* p = DataMgr::Instance().playerData.get();
    if (p && p->nitrogen > 0 && nitroUsed_ < plannedNitro && here > 0.15f && !car->isRestart) {
        const float wanted = 0.15f + 0.7f * float(nitroUsed_) / float(std::max(1, plannedNitro));
        if (here >= wanted && (fireNitro ? fireNitro() : PlayerNitro::Fire())) ++nitroUsed_;
    }
}

}  // namespace nl
