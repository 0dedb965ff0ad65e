/*
 * Builds a Bullet sphere from the collider's radius and its object's scale.
 */
#include "platform/content/ComponentRegistry.h"
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

namespace nl {

NL_REGISTER_COMPONENT(SphereCollider, "SphereCollider", .Field("isTrigger", &SphereCollider::isTrigger)
                          .Field("center", &SphereCollider::center)
                          .Field("radius", &SphereCollider::radius));

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(const Vec3& scale, bool) const {
    // Absolute values let mirrored scales count: (1, -2, 0.5) gives 2, so radius 0.5 becomes 1.
    // The floor below keeps the radius positive.
    float s = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    return std::make_unique<btSphereShape>(std::max(1e-4f, radius * s));
}

}  // namespace nl
