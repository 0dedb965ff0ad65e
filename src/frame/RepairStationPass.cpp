/*
 * Checks each frame until a GameManager exists, then leaves once: left_ blocks later frames, and
 * the state is set before Loading.
 */
#include "frame/RepairStationPass.h"

#include "frame/GameManager.h"
#include "platform/core/Log.h"

namespace nl {

NL_REGISTER_COMPONENT(RepairStationPass, "RepairStationPass");

void RepairStationPass::Update() {
    if (left_) return;
    GameManager* gm = GameManager::InstanceIfAny();
    if (!gm) return;
    left_ = true;
    Log::Info("repair station: on to the next level");
    gm->currentState = IngameState::Ingame_LoadingNextLevel;
    gm->Loading();
}

}  // namespace nl
