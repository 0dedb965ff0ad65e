#pragma once
// What OnCollisionEnter / OnCollisionExit receive: one contact between this object's collider and
// another one, as the physics step found it.

#include "platform/core/Math.h"
#include "platform/core/ObjRef.h"

namespace nl {

class Collider;
class GameObject;
class Rigidbody;

struct Collision {
    /// World contact point, m (for an exit: the last point seen).
    Vec3 point{0};
    /// Contact normal in world space, pointing from the other collider toward this one.
    Vec3 normal{0, 1, 0};
    /// Velocity of this body relative to the other just before the step, m/s.
    Vec3 relativeVelocity{0};
    /// Impulse the solver applied at the contact during the step, N·s (0 for exits).
    float impulse = 0;
    /// The other collider.
    ObjRef<Collider> collider;
    /// The other collider's rigid body (null for static colliders).
    ObjRef<Rigidbody> rigidbody;
    /// This object's own collider that took part.
    ObjRef<Collider> thisCollider;

    /// The other collider's object (null once it is gone).
    GameObject* gameObject() const;
};

}  // namespace nl
