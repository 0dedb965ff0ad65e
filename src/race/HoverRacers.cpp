/*
 * Lays a waypoint route along the track spline, puts hover racers beside the start and then runs
 * them each frame. `Build` creates the objects while their root is inactive, so the links between
 * them are in place before anything wakes. `Update` waits for the playing state, releases the
 * racers once, and from then on ranks them and compares their distance with the player's. `Rank`
 * takes the number of car places from the race controller, so hover labels follow on from the
 * cars' numbers.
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
#include "race/HoverAssembler.h"  // the generated hover racer model names it
#include "race/HoverModelBuilder.h"
#include "race/Level.h"
#include "track/WaypointProgressTracker.h"

namespace nl {

namespace {

constexpr float kWaypointSpacing = 10;  // m
constexpr float kHoverHeight = 0.2f;    // waypoints ride at the racers' hover height

// Grid places beside the cars' grid (lateral, along the track from the start, m): the first row
// just ahead of the player's car on either side, where the chase camera shows it at the start.
constexpr Vec2 kGrid[] = {{-5.5f, 9}, {5.5f, 9}, {-6.5f, -10}, {6.5f, -10}, {-6.5f, -24}, {6.5f, -24}};

}  // namespace

HoverRacers* HoverRacers::Build(const TrackRecipe& recipe, SplineComputer& track, const SplineSample& start,
                                Transform* parent) {
    GameObject* root = GameObject::Create("HoverRacers", parent);
    root->SetActive(false);
    auto* group = root->AddComponent<HoverRacers>();

    GameObject* circuitGo = GameObject::Create("HoverCircuit", &root->transform());
    auto* circuit = circuitGo->AddComponent<WaypointCircuit>();
    const double length = track.CalculateLength(0.0, 1.0);
    // One waypoint per full 10 m plus the one at 0: a 95 m track gives int(9.5) + 1 = 10, the last
    // at 90 m. The minimum of 2 serves tracks under 10 m, where the second waypoint would lie past
    // the end and is clamped to fraction 1.
    const int count = std::max(2, int(length / kWaypointSpacing) + 1);
    for (int i = 0; i < count; ++i) {
        const SplineSample s = track.Evaluate(std::min(1.0, double(i) * kWaypointSpacing / length));
        GameObject* w = GameObject::Create("Waypoint" + std::to_string(i), &circuitGo->transform());
        w->transform().SetPositionAndRotation(s.position + math::SafeNormalize(s.up) * kHoverHeight, s.rotation());
        circuit->waypoints.emplace_back(&w->transform());
    }
    group->circuit = circuit;

    const int places = int(std::size(kGrid));
    if (int(recipe.hovers.size()) > places)
        Log::Warning("HoverRacers: level " + std::to_string(recipe.level) + " asks for " +
                     std::to_string(recipe.hovers.size()) + " hover racers; the grid holds " + std::to_string(places));
    // Recipe entries beyond the six grid places are dropped after the warning, which keeps
    // kGrid[i] in range.
    for (int i = 0; i < int(recipe.hovers.size()) && i < places; ++i) {
        GameObject* racer = GameObject::Create("HoverRacer" + std::to_string(i), &root->transform());
        racer->SetActive(false);
        HoverModelBuilder::BuildInto(*racer, recipe.hovers[size_t(i)]);
        // Offsets run along the start sample's own axes, not along the curve. Place 0 is 5.5 m
        // left and 9 m ahead, 0.3 m above the road: the hover height plus 0.1 m.
        const Vec3 at = start.position + start.right * kGrid[i].x + start.direction * kGrid[i].y +
                        math::SafeNormalize(start.up) * (kHoverHeight + 0.1f);
        racer->transform().SetPositionAndRotation(at, start.rotation());
        // The tracker gets its circuit before the racer is switched on, as the builder leaves it
        // without one.
        racer->GetComponent<WaypointProgressTracker>()->circuit = circuit;
        group->racers.emplace_back(racer->GetComponent<AICarRace>());
        racer->SetActive(true);
    }
    root->SetActive(true);
    return group;
}

void HoverRacers::Update() {
    Game_SceneCtrl* ctrl = Game_SceneCtrl::InstanceIfAny();
    GameManager* gm = GameManager::InstanceIfAny();
    if (!started) {
        // The state is checked only until the start. Afterwards ranking goes on whatever state the
        // game is in.
        if (!gm || gm->currentState != IngameState::Ingame_Playing) return;
        started = true;
        for (auto& r : racers)
            if (r) r->RaceInGo();
    }
    // Without a controller there are no car places to skip, so labels begin at 1.
    Rank(ctrl ? int(ctrl->allDistance.size()) : 0);

    // Turbo for a racer left far behind the player's car.
    Level* level = ctrl ? ctrl->currentLevel.get() : nullptr;
    CarRace* player = ctrl ? ctrl->player.get() : nullptr;
    if (!level || !player || !player->sPath) return;
    // Progress is a fraction of the track, so it is scaled to metres to match the racers'
    // distances. With the player at 0.5 of 2000 m, a racer at 840 m is 160 m behind and fires; one
    // at 850 m is exactly at the gap and does not.
    const float playerMetres = player->sPath->GetCurrentProgress() * level->SplineLength;
    for (auto& r : racers) {
        AICarRace* a = r.get();
        if (a && a->inRace && !a->isTurbo && playerMetres - a->GetWaypointProgressDistance() > turboGap) a->Turbo_On();
    }
}

void HoverRacers::Rank(int cars) {
    // Rebuilt on each call, so the raw pointers are used only within it.
    order_.clear();
    int finished = 0;
    for (auto& r : racers) {
        AICarRace* a = r.get();
        if (!a) continue;
        if (a->isEnd) ++finished;
        else order_.push_back(a);
    }
    // Stable, so racers with equal progress stay in grid order and their labels don't flicker
    // between places.
    std::stable_sort(order_.begin(), order_.end(),
                     [](AICarRace* x, AICarRace* y) { return x->GetProgress() > y->GetProgress(); });
    for (size_t i = 0; i < order_.size(); ++i) {
        DistanceCounter* label = order_[i]->disCounter.get();
        if (!label) continue;
        // With 5 cars and 1 finished racer, the leader still racing gets 5 + 1 + 0 + 1 = 7.
        // Finished racers never enter order_, so their last label stands.
        label->rank = cars + finished + int(i) + 1;
        label->Redraw();
    }
}

}  // namespace nl
