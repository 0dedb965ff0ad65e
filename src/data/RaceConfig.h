#pragma once
// Hover physics of the hover racer.

namespace nl {

/// Hover controller tuning.
struct RaceConfig {
    float hoverForce = 390;   ///< N of lift at the hover height
    float hoverGravity = 20;  ///< m/s² pulling the racer to the road
    float offsetRatio = 2;    ///< hover height ratio
};

}  // namespace nl
