#pragma once
// One control point of a spline.

#include "platform/core/Math.h"

namespace nl {

struct SplinePoint {
    /// Position, metres (world or the spline object's local space, see SplineComputer::Space).
    Vec3 position{0};
    /// Up vector of the track at this point (the road's normal); need not be unit length.
    Vec3 normal{0, 1, 0};
    /// Width factor of the track at this point (1 = nominal).
    float size = 1;

    SplinePoint() = default;
    SplinePoint(const Vec3& p, const Vec3& n = Vec3(0, 1, 0), float s = 1) : position(p), normal(n), size(s) {}
};

}  // namespace nl
