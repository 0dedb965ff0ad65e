/*
 * Both signal handlers set their own flag and then call the same join, so they may arrive in
 * either order.
 */
#include "frame/BaseSceneCtrl.h"

#include "platform/content/ComponentRegistry.h"

namespace nl {

NL_REGISTER_COMPONENT(BaseSceneCtrl, "BaseSceneCtrl", .Field("baseCamera", &BaseSceneCtrl::baseCamera));

void BaseSceneCtrl::Awake() {
    if (cameraRegistrar) cameraRegistrar(baseCamera.get());
}

void BaseSceneCtrl::InitResCompleted() {
    initCompleted = true;
    CheckGameInitCompleted();
}

void BaseSceneCtrl::OnLoadingConnectingFalseComplete_Event() {
    loadingConnectingFalseComplete = true;
    CheckGameInitCompleted();
}

void BaseSceneCtrl::CheckGameInitCompleted() {
    if (initCompleted && loadingConnectingFalseComplete && !hasGameInitCompleted) {
        // Set before the call, so a GameInitCompleted that re-enters the join does not run twice.
        hasGameInitCompleted = true;
        GameInitCompleted();
    }
}

}  // namespace nl
