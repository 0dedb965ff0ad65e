#include "platform/physics/BoxCollider.h"

#include <cmath>

#include <btBulletDynamicsCommon.h>

namespace nl {

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(const Vec3& scale, bool) const {
    Vec3 half = glm::abs(size * scale) * 0.5f;
    auto shape = std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
    return shape;
}

}  // namespace nl
