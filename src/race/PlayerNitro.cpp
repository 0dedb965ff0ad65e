/*
 * Spends one nitro charge when the race permits it, saving the lowered stock before the event goes
 * out.
 */
#include "race/PlayerNitro.h"

#include "data/DataMgr.h"
#include "frame/MPI.h"
#include "race/Game_SceneCtrl.h"
#include "race/RaceSounds.h"

namespace nl {

bool PlayerNitro::Fire() {
    Game_SceneCtrl* ctrl = Game_SceneCtrl::InstanceIfAny();
    Player_Data* p = DataMgr::Instance().playerData.get();
    // Every check precedes the first change, so a refused press costs nothing.
    if (!ctrl || !p || !ctrl->IsSetUpPlayerNos() || p->nitrogen <= 0) return false;
    p->nitrogen -= 1;
    DataMgr::Instance().SaveData(DataMgr::kPlayer);
    MPI::Instance().DisPatch("Nitrogen_Event");
    RaceSounds::Play("017_nos");
    return true;
}

}  // namespace nl
