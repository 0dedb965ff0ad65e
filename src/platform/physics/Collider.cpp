/*
 * Ties a collider's enabling, disabling and destruction to its place in the physics world, and
 * finds the rigid body it belongs to.
 */
#include "platform/physics/Collider.h"

#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace nl {

Collider::Collider() {
    static uint64_t next = 0;
    serial_ = ++next;
}
Collider::~Collider() = default;

Rigidbody* Collider::attachedRigidbody() const {
    // The walk starts at the collider's own object, so the nearest enabled body wins and disabled
    // ones are passed over.
    for (const Transform* t = &transform(); t; t = t->parent())
        if (Rigidbody* rb = t->gameObject().GetComponent<Rigidbody>(); rb && rb->enabled_) return rb;
    return nullptr;
}

void Collider::Rebuild() {
    // Changes made while the collider is not live wait for OnEnable to add it.
    if (!receivesCallbacks()) return;
    auto& w = PhysicsWorld::Get();
    w.RemoveCollider(*this);
    w.AddCollider(*this);
}

void Collider::OnEnable() { PhysicsWorld::Get().AddCollider(*this); }

void Collider::OnDisable() {
    // receivesCallbacks() still reads true here: RemoveCollider must not count this one as a part.
    auto& w = PhysicsWorld::Get();
    removing_ = true;
    w.RemoveCollider(*this);
    removing_ = false;
}

void Collider::OnDestroy() {
    // Nothing is left to do when all three are already clear.
    if (inWorld_ || own_ || part_) PhysicsWorld::Get().RemoveCollider(*this);
}

}  // namespace nl
