/*
 * Builds the race scene's canvas and puts the three views on it. Install stores two function
 * pointers, one through which the HUD code reaches Build and one that lets the controller settle a
 * race with no settlement view, so it has to run before a level scene is built. A view that cannot
 * be made or lacks its component is logged and left out, and the rest are still made.
 */
#include "ui/race/RaceScreens.h"

#include <string>

#include "content/AALoadMgr.h"
#include "data/FixedMult.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/anim/Animation.h"  // the views' files name these kinds
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "race/Game_SceneCtrl.h"
#include "race/RaceHud.h"
#include "ui/StatusBar.h"
#include "ui/UIMgr.h"
#include "platform/ui/InputField.h"
#include "ui/race/MainView.h"
#include "ui/race/NewBehaviourScript3.h"
#include "ui/race/SettlementView.h"
#include "ui/race/U_Nos.h"

namespace nl {

void RaceScreens::Install() {
    RaceHud::screens = &RaceScreens::Build;
    Game_SceneCtrl::settleWithoutView = &SettlementView::SettleWithoutView;
}

namespace {

// Whether `go` carries the view its name promises.
bool HasItsView(GameObject& go, const std::string& view) {
    if (view == "MainView") return go.GetComponent<MainView>() != nullptr;
    if (view == "SettlementView") return go.GetComponent<SettlementView>() != nullptr;
    if (view == "U_Nos") return go.GetComponent<U_Nos>() != nullptr;
    return true;
}

}  // namespace

void RaceScreens::Build(GameObject& hud) {
    GameObject* canvasGo = GameObject::CreateWith<RectTransform>("Canvas", hud.transform().parent());
    auto* canvas = canvasGo->AddComponent<Canvas>();
    canvas->sortingOrder = 0;  // under the view manager's canvas (toasts, fly-ins, settings)
    auto* scaler = canvasGo->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = Vec2(1080, 1920);
    // 0 scales by width alone: a screen 540 wide draws at half size, whatever its height.
    scaler->matchWidthOrHeight = 0;
    for (const char* view : kViews) {
        const std::string address = std::string(UIMgr::PREFAB_PATH) + view + UIMgr::kPrefabSuffix;
        GameObject* go = AALoadMgr::Instance().Instantiate(address, &canvasGo->transform());
        if (!go) {
            Log::Error("RaceScreens: " + address + " cannot be made; the race scene goes without it");
            continue;
        }
        // A prefab can load and still come without its view component. Such an object is
        // destroyed, so that it cannot be found later under the view's name.
        if (!HasItsView(*go, view)) {
            Log::Error("RaceScreens: " + address + " holds no " + view + " component (its file is damaged); the race scene goes without it");
            Destroy(go);
            continue;
        }
        go->SetName(view);
    }
}

}  // namespace nl
