/*
 * Registers the capsule collider's fields and builds the Bullet capsule for its axis, fitting
 * radius and height to a scale that may differ per axis.
 */
#include "platform/content/ComponentRegistry.h"
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

namespace nl {

NL_REGISTER_COMPONENT(CapsuleCollider, "CapsuleCollider", .Field("isTrigger", &CapsuleCollider::isTrigger)
                          .Field("center", &CapsuleCollider::center)
                          .Field("radius", &CapsuleCollider::radius)
                          .Field("height", &CapsuleCollider::height)
                          .Field("direction", &CapsuleCollider::direction));

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(const Vec3& scale, bool) const {
    Vec3 s = glm::abs(scale);
    int axis = std::clamp(direction, 0, 2);
    float along = s[axis];
    // The caps must stay round, so the larger scale of the two other axes counts; for axis 1 these
    // are 2 and 0.
    float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    float r = std::max(1e-4f, radius * across);
    // Height 2 and radius 0.5 at scale 1 leave 1; a height below the diameter leaves 0, a sphere.
    float cylinder = std::max(0.0f, height * along - 2 * r);  // Bullet's height is the straight part
    switch (axis) {
        case 0: return std::make_unique<btCapsuleShapeX>(r, cylinder);
        case 2: return std::make_unique<btCapsuleShapeZ>(r, cylinder);
        default: return std::make_unique<btCapsuleShape>(r, cylinder);
    }
}

}  // namespace nl
