#pragma once

#include "platform/content/ComponentRegistry.h"
#include "platform/physics/Collider.h"

namespace nl {

/// A sphere collider (scaled by the largest axis of the object's scale).
class SphereCollider : public Collider {
public:
    /// Radius, m.
    float radius = 0.5f;

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale, bool moving) const override;
};

NL_COMPONENT_ANCHOR(SphereCollider);

}  // namespace nl
