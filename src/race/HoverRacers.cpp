/*
 * Runs the hover racers from the race's start. Update releases them once the game manager reports
 * Ingame_Playing, lets Rank number their labels behind the cars' places, then compares distances
 * with the player's car to fire turbos. Rank refills order_ on every call.
 */
#include "race/HoverRacers.h"

#include <algorithm>
#include <string>

#include "frame/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "race/AICarRace.h"
#include "race/CarRace.h"
#include "race/DistanceCounter.h"
#include "race/Game_SceneCtrl.h"
#include "race/Level.h"
#include "track/WaypointProgressTracker.h"

namespace nl {

void HoverRacers::Update() {
    Game_SceneCtrl* ctrl = Game_SceneCtrl::InstanceIfAny();
    GameManager* gm = GameManager::InstanceIfAny();
    if (!started) {
        if (!gm || gm->currentState != IngameState::Ingame_Playing) return;
        started = true;
        for (auto& r : racers)
            if (r) r->RaceInGo();
    }
    Rank(ctrl ? int(ctrl->allDistance.size()) : 0);

    // Turbo for a racer left far behind the player's car.
    Level* level = ctrl ? ctrl->currentLevel.get() : nullptr;
    CarRace* player = ctrl ? ctrl->player.get() : nullptr;
    if (!level || !player || !player->sPath) return;
    // Progress is a track fraction: 0.5 of 2000 m is 1000 m, so a racer at 840 m trails by 160,
    // beyond the default gap.
    const float playerMetres = player->sPath->GetCurrentProgress() * level->SplineLength;
    for (auto& r : racers) {
        AICarRace* a = r.get();
        if (a && a->inRace && !a->isTurbo && playerMetres - a->GetWaypointProgressDistance() > turboGap) a->Turbo_On();
    }
}

void HoverRacers::Rank(int cars) {
    order_.clear();
    int finished = 0;
    for (auto& r : racers) {
        AICarRace* a = r.get();
        if (!a) continue;
        // Counted but not relabelled, so a finished racer keeps its last rank.
        if (a->isEnd) ++finished;
        else order_.push_back(a);
    }
    std::stable_sort(order_.begin(), order_.end(),
                     [](AICarRace* x, AICarRace* y) { return x->GetProgress() > y->GetProgress(); });
    for (size_t i = 0; i < order_.size(); ++i) {
        DistanceCounter* label = order_[i]->disCounter.get();
        if (!label) continue;
        // With 5 cars and 2 finished racers, the leading unfinished one gets 5 + 2 + 0 + 1 = 8.
        label->rank = cars + finished + int(i) + 1;
        label->Redraw();
    }
}

}  // namespace nl
