#pragma once
// The world around the road, built with the level from its theme and a seed: ground to the horizon
// (hills, dunes, a coast with the sea, or city blocks), the verge beside the road, a horizon ring of
// mountains, mesas, islands or a skyline, clouds, and props placed along the track by a seeded rule
// (trees, palms, rocks, cacti, lamp posts, billboards, buildings with lit windows, stands at the
// start). Nothing lands on the road or near it, and nothing here has a collider: the physics
// world never sees the scenery. Props are merged into a few meshes per area (a draw call each).

#include <cstdint>

#include "platform/core/GameObject.h"
#include "world/LevelTheme.h"
#include "world/TrackSurvey.h"

namespace nl {

class SceneryBuilder {
public:
    /// Builds everything under `parent` ("Scenery"). Same theme, track and seed: the same world.
    static GameObject* Build(const LevelTheme& theme, const TrackSurvey& track, uint32_t seed, Transform* parent);
    /// Ground height at (x, z) for this theme and track (the terrain's own rule).
    static float GroundHeight(const LevelTheme& theme, const TrackSurvey& track, uint32_t seed, float x, float z);
    /// Closest any prop may stand to the road's edge, m.
    static constexpr float kClearance = 6.0f;
};

}  // namespace nl
