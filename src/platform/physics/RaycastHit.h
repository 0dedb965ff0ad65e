#pragma once

#include "platform/core/Math.h"
#include "platform/core/ObjRef.h"

namespace nl {

class Collider;
class Rigidbody;

/// A hit of Physics::Raycast.
struct RaycastHit {
    /// World hit point, m.
    Vec3 point{0};
    /// Surface normal at the hit, world space.
    Vec3 normal{0, 1, 0};
    /// Distance from the ray origin, m.
    float distance = 0;
    /// The collider hit.
    ObjRef<Collider> collider;
    /// Its rigid body, null for static colliders.
    ObjRef<Rigidbody> rigidbody;
};

}  // namespace nl
