#pragma once
// Base of every collider. A collider on an object with a Rigidbody (on itself or a parent) becomes
// one part of that body's compound shape; without one it is static (moving its transform moves it).
// A trigger collider takes part in no contact: it reports OnTriggerEnter / OnTriggerExit instead,
// to the components of its own object and of the other collider's object.

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

class btCollisionShape;

namespace nl {

class PhysicsObject;
class Rigidbody;

class Collider : public Behaviour {
public:
    Collider();
    ~Collider() override;

    /// Trigger mode: overlaps are reported, nothing is pushed. Read when the collider is enabled;
    /// call Rebuild() after changing it on an enabled collider.
    bool isTrigger = false;
    /// Offset of the shape's centre from the object's origin, local space, m.
    Vec3 center{0};
    /// Surface grip and bounce of a static collider (multiplied with the other body's, as Bullet
    /// combines them; a rigid body's parts keep the body's defaults). Read when it is added.
    float friction = 0.5f;
    float bounciness = 0.0f;

    /// The rigid body this collider belongs to, or null for a static collider.
    Rigidbody* attachedRigidbody() const;
    /// Applies changes of isTrigger, center or the shape's size made while enabled.
    void Rebuild();
    /// True when the collider is currently part of the physics world.
    bool inWorld() const { return inWorld_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    /// The Bullet shape at the given world scale, centred on the shape's own origin; convex when
    /// `moving` (part of a rigid body). Null when the collider has no shape (wheel colliders).
    virtual std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale, bool moving) const = 0;
    /// True for convex shapes (only those can be part of a moving body).
    virtual bool IsConvex() const { return true; }

private:
    friend class PhysicsWorld;
    friend class Rigidbody;
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<PhysicsObject> own_;  // static or trigger object of its own
    Rigidbody* part_ = nullptr;           // compound this collider is a part of
    bool inWorld_ = false;
    bool removing_ = false;  // inside OnDisable
    uint64_t syncedVersion_ = ~0ull;
    uint64_t serial_;  // creation order: contacts are ordered by it, so runs repeat exactly
};

}  // namespace nl
