#pragma once
// Scene queries and collision settings of the physics world.
//
// Layer masks are bit sets over object layers 0..31 (layer 6, the road, is mask 64).

#include <cstdint>
#include <span>

#include "platform/core/Math.h"
#include "platform/physics/RaycastHit.h"

namespace nl {

class Collider;

class Physics {
public:
    /// Every layer.
    static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

    /// Closest collider along a ray from `origin` along `direction` (normalised here) within
    /// `maxDistance` m whose layer is in `layerMask`. Triggers are skipped unless `hitTriggers`.
    static bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance = 1e6f,
                        uint32_t layerMask = kAllLayers, bool hitTriggers = false);
    /// Pushes transform changes made by game code to the physics world now (queries and the
    /// step do it themselves).
    static void SyncTransforms();
    /// The same without the hit record.
    static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = 1e6f,
                        uint32_t layerMask = kAllLayers, bool hitTriggers = false);
    /// Colliders touching or inside the sphere, written to `results` (no allocation); at most
    /// results.size() are reported, each once. Returns the count written.
    static int OverlapSphere(const Vec3& center, float radius, std::span<Collider*> results,
                             uint32_t layerMask = kAllLayers, bool hitTriggers = false);

    /// Switches collisions (and triggers) between two layers off or back on, both ways round.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    /// Switches collisions between two given colliders off or back on. For a rigid body with
    /// several colliders this applies to the bodies as a whole.
    static void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
    static bool GetIgnoreCollision(const Collider& a, const Collider& b);

    /// World gravity, m/s² (default (0, -9.81, 0)).
    static Vec3 gravity();
    static void SetGravity(const Vec3& g);
};

}  // namespace nl
