#pragma once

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

}  // namespace nl
