#pragma once
// One precomputed point of a NavPath.

#include "platform/core/Math.h"

namespace nl {

struct PathPoint {
    /// Position in the list.
    int index = 0;
    /// World position, m.
    Vec3 point{0};
    /// Road normal (from a ray against the road, else the sample's up).
    Vec3 normal{0, 1, 0};
    /// Unit direction of travel toward the next point.
    Vec3 direct{0};
    /// Distance from the first point along the list, m.
    float distance = 0;
    /// Unit sideways vector: normal × direct.
    Vec3 tangent{0};
    /// The sample's up vector.
    Vec3 up{0, 1, 0};
    /// Fraction of the spline at the sample.
    double percent = 0;
};

}  // namespace nl
