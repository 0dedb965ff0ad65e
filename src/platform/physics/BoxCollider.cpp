/*
 * Registers the box collider's fields and turns its size into a Bullet box.
 */
#include "platform/content/ComponentRegistry.h"
#include "platform/physics/BoxCollider.h"

#include <cmath>

#include <btBulletDynamicsCommon.h>

namespace nl {

NL_REGISTER_COMPONENT(BoxCollider, "BoxCollider", .Field("isTrigger", &BoxCollider::isTrigger)
                          .Field("center", &BoxCollider::center)
                          .Field("size", &BoxCollider::size));

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(const Vec3& scale, bool) const {
    // Bullet takes half extents, and abs keeps them positive under a mirroring scale: size 2 at
    // scale -3 gives 3.
    Vec3 half = glm::abs(size * scale) * 0.5f;
    auto shape = std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
    return shape;
}

}  // namespace nl
