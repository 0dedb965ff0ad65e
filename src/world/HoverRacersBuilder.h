#pragma once
// Places a level's hover racers: a waypoint circuit along the track spline (a waypoint every 10 m
// at hover height, turned with the road), and the racers beside the car grid.

#include "platform/core/Transform.h"
#include "platform/spline/SplineComputer.h"
#include "platform/spline/SplineSample.h"
#include "race/HoverRacers.h"
#include "world/TrackRecipe.h"

namespace nl {

class HoverRacersBuilder {
public:
    /// Builds "HoverRacers" under `parent`: the circuit along `track` and one racer per recipe
    /// entry beside the grid at `start`.
    static HoverRacers* Build(const TrackRecipe& recipe, SplineComputer& track, const SplineSample& start,
                              Transform* parent = nullptr);
};

}  // namespace nl
