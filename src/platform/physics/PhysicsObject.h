#pragma once
// Engine-internal: one Bullet collision object and the colliders it stands for. A rigid body's
// object holds a compound of its colliders' shapes (part i is child shape i); a static or trigger
// collider has an object of its own.

#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

namespace nl {

class Collider;
class Rigidbody;

class PhysicsObject {
public:
    /// The Bullet object (a btRigidBody also for static and trigger colliders).
    std::unique_ptr<btRigidBody> body;
    /// The compound of a rigid body's colliders (null for a lone collider).
    std::unique_ptr<btCompoundShape> compound;
    /// The rigid body this object is, or that a trigger collider rides on.
    Rigidbody* rigidbody = nullptr;
    /// Colliders in child-shape order (one for a lone collider).
    std::vector<Collider*> parts;
    /// A trigger collider's own object.
    bool trigger = false;
    /// Centre of the swept sphere of continuous collision, body space (the middle of the shape).
    btVector3 ccdCentre{0, 0, 0};

    /// The collider behind a contact or hit on child shape `index` (-1 or out of range: part 0).
    Collider* PartAt(int index) const {
        if (parts.empty()) return nullptr;
        if (compound && index >= 0 && index < int(parts.size())) return parts[size_t(index)];
        return parts.front();
    }
    /// The layer used for the layer matrix: the rigid body's object for compounds, else the collider's.
    int Layer() const;

    static PhysicsObject* Of(const btCollisionObject* o) { return static_cast<PhysicsObject*>(o->getUserPointer()); }
};

}  // namespace nl
