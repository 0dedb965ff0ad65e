#pragma once

#include "platform/content/ComponentRegistry.h"
#include "platform/physics/Collider.h"

namespace nl {

/// A capsule collider along one local axis.
class CapsuleCollider : public Collider {
public:
    /// Radius of the caps, m.
    float radius = 0.5f;
    /// Full height including both caps, m.
    float height = 2.0f;
    /// Axis of the capsule: 0 = X, 1 = Y, 2 = Z.
    int direction = 1;

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale, bool moving) const override;
};

NL_COMPONENT_ANCHOR(CapsuleCollider);

}  // namespace nl
