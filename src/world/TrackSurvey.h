#pragma once
// The built track as the scenery sees it: the centre line sampled every few metres with the road's
// half width there, the ground level under it (the road's own height, or the height it left the
// ground at for loops and jump ramps), whether it stands raised above the ground, and how sharply it
// turns. Distance queries keep scenery off the road.

#include <vector>

#include "platform/core/Math.h"
#include "platform/spline/SplineComputer.h"

namespace nl {

struct TrackSurvey {
    struct Sample {
        Vec3 position{0}, direction{0, 0, 1}, right{1, 0, 0}, up{0, 1, 0};
        float distance = 0;    ///< along the track, m
        float halfWidth = 8;   ///< m
        float groundY = 0;     ///< ground level under the road, m
        bool raised = false;   ///< the road stands clear of the ground (supports, rails)
        bool loop = false;     ///< inside a loop
        float turn = 0;        ///< heading change per metre, radians (signed: + right)
    };
    std::vector<Sample> samples;
    float step = 4;
    float length = 0;
    Vec3 boundsMin{0}, boundsMax{0};

    /// Samples `spline` every `step` m; `loops` and `ramps` are distance ranges (m, on the spline).
    static TrackSurvey Make(SplineComputer& spline, float roadWidth, const std::vector<std::pair<float, float>>& loops,
                            const std::vector<std::pair<float, float>>& ramps, float step = 4);

    /// The sample nearest `distance` m along the track.
    const Sample& At(float distance) const;
    /// The road `distance` m along the track, between the samples (clamped to the track).
    Sample Between(float distance) const;
    /// Horizontal distance from (x, z) to the road's edge (negative on the road) and the nearest
    /// sample (index). Beyond `farEnough` m the answer is just `farEnough` (no nearest sample).
    float DistanceToRoad(float x, float z, size_t* nearest = nullptr, float farEnough = 1e9f) const;

private:
    void Index();
    std::vector<std::vector<uint32_t>> cells_;
    int cellsX_ = 0, cellsZ_ = 0;
    float cell_ = 48;
};

}  // namespace nl
