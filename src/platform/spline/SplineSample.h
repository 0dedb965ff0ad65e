#pragma once
// The result of evaluating or projecting on a spline: a placement on the curve.

#include "platform/core/Math.h"

namespace nl {

struct SplineSample {
    /// World position on the curve, metres.
    Vec3 position{0};
    /// Unit direction of travel (the curve's tangent).
    Vec3 direction{0, 0, 1};
    /// Unit up vector, perpendicular to `direction`.
    Vec3 up{0, 1, 0};
    /// Unit right vector: up × direction.
    Vec3 right{1, 0, 0};
    /// Interpolated width factor of the control points.
    float size = 1;
    /// Fraction 0..1 of the spline's whole length at which this sample lies.
    double percent = 0;

    /// Rotation looking along `direction` with `up`.
    Quat rotation() const { return math::LookRotation(direction, up); }
};

}  // namespace nl
