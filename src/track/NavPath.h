#pragma once
// A list of path points built once from spline samples: positions, road normals (found with a
// ray against the road layer), directions of travel, sideways tangents and cumulative distances.

#include <vector>

#include "platform/spline/SplineSample.h"
#include "track/PathPoint.h"

namespace nl {

class NavPath {
public:
    std::vector<PathPoint> PathPoints;
    /// Distance from the first to the last point, m.
    float TotalDistance = 0;

    NavPath() = default;
    /// Builds the points from `samples` in order.
    explicit NavPath(const std::vector<SplineSample>& samples);

    bool IsValid(int index) const { return index >= 0 && index < int(PathPoints.size()); }
    /// Stored vectors of point `index` (zero vectors for an index outside the list).
    Vec3 GetPoint(int index) const;
    Vec3 GetNormal(int index) const;
    Vec3 GetTangent(int index) const;
    Vec3 GetDirect(int index) const;
    Vec3 GetLastPointDirect(int index) const;
    /// Distance from point index - 1 to point index (0 for the first point or an invalid index), m.
    float GetLocalDistance(int index) const;
    /// Recomputes the cumulative distances and TotalDistance from the positions.
    void RecalculateDistances();
};

}  // namespace nl
