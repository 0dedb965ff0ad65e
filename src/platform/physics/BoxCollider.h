#pragma once

#include "platform/content/ComponentRegistry.h"
#include "platform/physics/Collider.h"

namespace nl {

/// A box collider.
class BoxCollider : public Collider {
public:
    /// Full edge lengths in local space, m.
    Vec3 size{1, 1, 1};

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale, bool moving) const override;
};

NL_COMPONENT_ANCHOR(BoxCollider);

}  // namespace nl
