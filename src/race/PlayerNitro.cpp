#include "race/PlayerNitro.h"

#include "data/DataMgr.h"
#include "frame/MPI.h"
#include "platform/core/GameObject.h"
#include "race/Game_SceneCtrl.h"
#include "race/NitroCountDisplay.h"
#include "race/RaceSounds.h"

namespace nl {

bool PlayerNitro::Fire() {
    Game_SceneCtrl* ctrl = Game_SceneCtrl::InstanceIfAny();
    Player_Data* p = DataMgr::Instance().playerData.get();
    if (!ctrl || !p || !ctrl->IsSetUpPlayerNos() || p->nitrogen <= 0) return false;
    p->nitrogen -= 1;
    DataMgr::Instance().SaveData(DataMgr::kPlayer);
    MPI::Instance().DisPatch("Nitrogen_Event");
    // The HUD's stock follows a charge fired by key or controller as it follows its own button.
    if (ctrl->u_mainView)
        if (auto* view = ctrl->u_mainView->GetComponent<NitroCountDisplay>()) view->PlayerNitrogenEvent();
    RaceSounds::Play("017_nos");
    return true;
}

}  // namespace nl
