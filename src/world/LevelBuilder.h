#pragma once
// Builds a level scene from its track recipe: the track spline laid segment by segment (straights,
// banked curves, hills, loops shifted sideways so the exit clears the entry, kicker jumps), the
// road on layer 6, the start grid, the parking slots, the finish trigger, save points, deadly
// obstacles, grip markers around every loop, obstacle zones with pushable props, the race
// controller, the camera rig, the nitro preview root and the HUD's touch surface (RaceHud).

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/spline/SplinePoint.h"
#include "world/RoadDressing.h"
#include "world/TrackRecipe.h"

namespace nl {

class LevelBuilder {
public:
    /// A laid-out track: control points and where its loops lie (distances along the track, m).
    struct Layout {
        std::vector<SplinePoint> points;
        std::vector<std::pair<float, float>> loops;  ///< entry and exit distance of each loop
        std::vector<float> jumps;                     ///< distance of each jump's lip
        std::vector<std::pair<float, float>> ramps;   ///< start and end distance of each jump ramp
        std::vector<RoadDressing::Cover> covers;      ///< covered stretches (tunnels, galleries)
        float length = 0;                             ///< laid length, m
    };
    /// Lays the recipe's segments out as control points.
    static Layout LayTrack(const TrackRecipe& recipe);
    /// Builds the level's objects under `parent` (or as roots of the current creation scene);
    /// returns the level object ("Level"). The race controller, the camera rig and "UI_3D_Root"
    /// sit beside it.
    static GameObject* Build(const TrackRecipe& recipe, Transform* parent = nullptr);
    /// A headless run (nothing drawn) skips the world around the road and the road's dressing:
    /// they are only seen, nothing in them collides or is read by the race. True builds them
    /// headless too (racesim --scenery, to show the race plays the same either way).
    static void SetSceneryWhenHeadless(bool build);
};

}  // namespace nl
