/*
 * Lays out a level's hover racers and the circuit they follow. Build samples the track's spline
 * into a chain of waypoints, then builds one racer per recipe entry on a fixed grid around the
 * start and gives each the shared circuit. The whole group stays inactive until the circuit and
 * the racer list are complete, and then wakes together.
 */
#include "world/HoverRacersBuilder.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "race/AICarRace.h"
#include "track/WaypointCircuit.h"
#include "track/WaypointProgressTracker.h"
#include "world/HoverAssembler.h"  // the generated hover racer model names it
#include "world/HoverModelBuilder.h"

namespace nl {

namespace {

constexpr float kWaypointSpacing = 10;  // m
constexpr float kHoverHeight = 0.2f;    // waypoints ride at the racers' hover height

// Grid places beside the cars' grid (lateral, along the track from the start, m): the first row
// just ahead of the player's car on either side, where the chase camera shows it at the start.
constexpr Vec2 kGrid[] = {{-5.5f, 9}, {5.5f, 9}, {-6.5f, -10}, {6.5f, -10}, {-6.5f, -24}, {6.5f, -24}};

}  // namespace

HoverRacers* HoverRacersBuilder::Build(const TrackRecipe& recipe, SplineComputer& track, const SplineSample& start,
                                Transform* parent) {
    GameObject* root = GameObject::Create("HoverRacers", parent);
    root->SetActive(false);
    auto* group = root->AddComponent<HoverRacers>();

    GameObject* circuitGo = GameObject::Create("HoverCircuit", &root->transform());
    auto* circuit = circuitGo->AddComponent<WaypointCircuit>();
    const double length = track.CalculateLength(0.0, 1.0);
    // A 95 m track gets 10 waypoints, at 0 to 90 m; a very short one still gets two.
    const int count = std::max(2, int(length / kWaypointSpacing) + 1);
    for (int i = 0; i < count; ++i) {
        // The clamp matters when the minimum of two applies: on a 6 m track the second waypoint
        // would fall at 10 / 6, past the end.
        const SplineSample s = track.Evaluate(std::min(1.0, double(i) * kWaypointSpacing / length));
        GameObject* w = GameObject::Create("Waypoint" + std::to_string(i), &circuitGo->transform());
        // Lifted along the road's own up, not the world's, so the height holds on banked or
        // sloping road.
        w->transform().SetPositionAndRotation(s.position + math::SafeNormalize(s.up) * kHoverHeight, s.rotation());
        circuit->waypoints.emplace_back(&w->transform());
    }
    group->circuit = circuit;

    const int places = int(std::size(kGrid));
    // Racers beyond the grid's places are dropped with a warning; the level still loads.
    if (int(recipe.hovers.size()) > places)
        Log::Warning("HoverRacers: level " + std::to_string(recipe.level) + " asks for " +
                     std::to_string(recipe.hovers.size()) + " hover racers; the grid holds " + std::to_string(places));
    for (int i = 0; i < int(recipe.hovers.size()) && i < places; ++i) {
        GameObject* racer = GameObject::Create("HoverRacer" + std::to_string(i), &root->transform());
        racer->SetActive(false);
        HoverModelBuilder::BuildInto(*racer, recipe.hovers[size_t(i)]);
        // The first racer stands 5.5 m to the left, 9 m ahead and 0.3 m above the start, all in
        // the start's frame.
        const Vec3 at = start.position + start.right * kGrid[i].x + start.direction * kGrid[i].y +
                        math::SafeNormalize(start.up) * (kHoverHeight + 0.1f);
        racer->transform().SetPositionAndRotation(at, start.rotation());
        // Set while the racer is inactive, so its tracker already has a circuit when it wakes.
        racer->GetComponent<WaypointProgressTracker>()->circuit = circuit;
        group->racers.emplace_back(racer->GetComponent<AICarRace>());
        // Sets only the racer's own flag; with the root still inactive it wakes at the root's
        // activation below.
        racer->SetActive(true);
    }
    root->SetActive(true);
    return group;
}

}  // namespace nl
