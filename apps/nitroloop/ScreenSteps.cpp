#include "ScreenSteps.h"

#include "data/DataMgr.h"
#include "data/GarageUpgrade.h"
#include "frame/GameManager.h"
#include "platform/core/GameObject.h"
#include "race/CarRace.h"
#include "race/Game_SceneCtrl.h"
#include "race/GarageCar.h"
#include "race/UpCarGarage.h"
#include "ui/LoadingView.h"
#include "ui/race/RaceScreenHelpers.h"
#include "ui/race/SettlementView.h"
#include "ui/race/U_Nos.h"
#include "ui/garage/U_GarageUp.h"

namespace nl {

namespace {

IngameState State() { return RaceScreenHelpers::State(); }
const Player_Data* P() { return RaceScreenHelpers::Player(); }
/// The settlement has shown its ways on and none was taken yet.
bool SettlementWaits() {
    const Game_SceneCtrl* ctrl = Game_SceneCtrl::InstanceIfAny();
    const SettlementView* view = ctrl && ctrl->u_SettlementView ? ctrl->u_SettlementView->GetComponent<SettlementView>() : nullptr;
    return view && !view->isBtnClick && !view->isAd_loading;
}
/// Levels played so far (the record's race count).
int Races() { return P() ? P()->level : 0; }
/// The garage screen of the repair station.
const U_GarageUp* Garage() {
    const UpCarGarage* station = UpCarGarage::InstanceIfAny();
    return station ? dynamic_cast<const U_GarageUp*>(station->u_GarageUp.get()) : nullptr;
}
/// The showroom car stands on its spot (or there is none to wait for): a person watches it drive
/// in before choosing, and the picture taken as a row presses shows it on the ring.
bool CarOnShow() {
    const UpCarGarage* station = UpCarGarage::InstanceIfAny();
    if (!station) return false;
    const GarageCar* car = station->currentCar.get();
    if (!car || !station->a1Point) return true;
    return glm::distance(car->transform().position(), station->a1Point->position()) < 0.05f;
}
/// The track whose next step is the cheapest the coins allow (-1: none, or the screen is busy).
int CheapestStep() {
    const U_GarageUp* g = Garage();
    if (!g || !g->canClose || !g->carItem || !g->carUpAttribute || !P()) return -1;
    return GarageUpgrade::CheapestAffordable(*g->carItem, *g->carUpAttribute, P()->coin);
}

}  // namespace

std::vector<ScreenStep> ScreenSteps::RaceScene() {
    std::vector<ScreenStep> steps;
    // The nitro offer: take the free charge; else buy two when the coins allow; else try the
    // advert once; else close it.
    steps.push_back({"nitro offer: take the free charge", "U_Nos", "btn1", nullptr, "nitro_offer", 0.8f});
    steps.push_back({"nitro offer: buy two charges", "U_Nos", "btn2",
                     [] { return P() && P()->coin >= U_Nos::kPrice; }, "nitro_offer", 0.8f});
    steps.push_back({"nitro offer: watch an advert for two", "U_Nos", "advBtn", nullptr, "nitro_offer", 0.8f, true});
    steps.push_back({"nitro offer: close", "U_Nos", "closeBtn", nullptr, "", 0.8f});
    // The menu: the start area, once the camera has settled.
    steps.push_back({"menu: start the race", "MainView", "imgDrag",
                     [] {
                         const Game_SceneCtrl* ctrl = Game_SceneCtrl::InstanceIfAny();
                         return ctrl && ctrl->isReady && !ctrl->carLoadFailed && State() == IngameState::Ingame_None;
                     },
                     "menu", 1.0f});
    // The race display half way.
    steps.push_back({"race: half way", "MainView", "",
                     [] {
                         const Game_SceneCtrl* ctrl = Game_SceneCtrl::InstanceIfAny();
                         return State() == IngameState::Ingame_Playing && ctrl && ctrl->player && ctrl->player->sPath &&
                                ctrl->player->sPath->GetCurrentProgress() > 0.5f;
                     },
                     "race", 0.0f});
    // The settlement: every second race the advert bonus first (once), else on to the next level.
    steps.push_back({"settlement: watch the advert bonus", "SettlementView", "advBtn",
                     [] { return SettlementWaits() && Races() % 2 == 0; }, "settlement", 0.8f, true});
    steps.push_back({"settlement: next level", "SettlementView", "closeBtn", SettlementWaits, "settlement", 0.8f});
    return steps;
}

std::vector<ScreenStep> ScreenSteps::Boot() {
    return {{"loading: a scene loads", "LoadingView", "",
             [] {
                 const GameObject* go = GameObject::Find("LoadingView");
                 const LoadingView* view = go ? go->GetComponent<LoadingView>() : nullptr;
                 return view && view->jinduValue >= 0.2f;
             },
             "loading", 0.0f}};
}

std::vector<ScreenStep> ScreenSteps::RepairStation() {
    std::vector<ScreenStep> steps;
    // A star-up show: the car in the workshop behind the closed door.
    steps.push_back({"repair station: star-up", "U_GarageUp", "",
                     [] { return Garage() && !Garage()->canClose; }, "repair_station_star_up", 1.6f});
    // The cheapest step the coins allow, one at a time, until none is affordable; then race on.
    const char* tracks[] = {"control", "top speed", "acceleration"};
    for (int k = 0; k < 3; ++k)
        steps.push_back({std::string("repair station: buy the cheapest step (") + tracks[k] + ")", "U_GarageUp",
                         "#upCarBtn" + std::to_string(k + 1), [k] { return CarOnShow() && CheapestStep() == k; }, "repair_station_buy", 0.8f});
    steps.push_back({"repair station: race on", "U_GarageUp", "#closeBtn",
                     [] { return CarOnShow() && Garage() && Garage()->canClose && CheapestStep() < 0; }, "repair_station", 1.0f});
    return steps;
}

std::vector<ScreenStep> ScreenSteps::All() {
    std::vector<ScreenStep> all;
    for (auto&& part : {Boot(), RaceScene(), RepairStation()})
        for (const ScreenStep& step : part) all.push_back(step);
    return all;
}

}  // namespace nl
