/*
 * Looks up the other collider's object, or null without a collider.
 */
#include "platform/physics/Collision.h"

#include "platform/physics/Collider.h"

namespace nl {

GameObject* Collision::gameObject() const {
    Collider* c = collider.get();
    return c ? &c->gameObject() : nullptr;
}

}  // namespace nl
