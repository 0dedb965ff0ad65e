#pragma once
// Road pieces for the builder tests: static Bullet boxes on the road layer whose top face passes
// through a given point with a given up vector.

#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "track/RoadLayer.h"

namespace nl::test {

/// A road slab `size` m (x × thickness × z) whose top face passes through `top`, tilted so that
/// its normal is `rotation` × up.
inline GameObject* Road(const Vec3& top, const Vec3& size, const Quat& rotation = math::Identity(),
                        int layer = kRoadLayer, const char* name = "road") {
    GameObject* go = GameObject::Create(name);
    go->SetLayer(layer);
    go->transform().SetPositionAndRotation(top - rotation * Vec3(0, size.y / 2, 0), rotation);
    auto* box = go->AddComponent<BoxCollider>();
    box->size = size;
    box->Rebuild();
    return go;
}

/// The usual test ground: a flat road at y = 0, 100 m wide, from z = -55 to 145.
inline GameObject* FlatRoad() { return Road({0, 0, 45}, {100, 1, 200}); }

}  // namespace nl::test
