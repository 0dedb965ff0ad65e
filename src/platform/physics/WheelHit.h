#pragma once

#include "platform/core/Math.h"
#include "platform/core/ObjRef.h"

namespace nl {

class Collider;

/// Where a wheel touches the ground, from its last physics step.
struct WheelHit {
    /// Contact point, world space, m.
    Vec3 point{0};
    /// Ground normal, world space.
    Vec3 normal{0, 1, 0};
    /// Rolling direction of the tyre along the ground, world space.
    Vec3 forwardDir{0, 0, 1};
    /// Sideways direction of the tyre along the ground, world space.
    Vec3 sidewaysDir{1, 0, 0};
    /// Suspension force pushing the car up, N.
    float force = 0;
    /// Forward slip ratio and sideways slip angle (rad) of the step.
    float forwardSlip = 0;
    float sidewaysSlip = 0;
    /// The ground collider.
    ObjRef<Collider> collider;
};

}  // namespace nl
