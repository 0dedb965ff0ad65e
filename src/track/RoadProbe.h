#pragma once
// Ray casts against the road for the track builder and path tools. The game installs the probe
// that casts through the physics engine; without one nothing is hit and callers take their
// no-road fallbacks.

#include <cstdint>
#include <memory>

#include "platform/core/Math.h"

namespace nl {

/// The road's physics layer and its ray mask.
inline constexpr int kRoadLayer = 6;
inline constexpr uint32_t kRoadMask = 1u << kRoadLayer;  // 64

class RoadProbe {
public:
    struct Hit {
        Vec3 point{0};         ///< world hit point, m
        Vec3 normal{0, 1, 0};  ///< surface normal at the hit
        float distance = 0;    ///< from the ray origin, m
    };

    virtual ~RoadProbe() = default;
    /// Closest hit along `direction` from `origin` within `maxDistance` m on layers `layerMask`.
    virtual bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask,
                         Hit& hit) const = 0;

    /// The probe in use (null: none installed).
    static RoadProbe* Current();
    /// Installs a probe (null removes it).
    static void Install(std::shared_ptr<RoadProbe> probe);
    /// Casts with the installed probe; false without one.
    static bool Cast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask, Hit& hit);
};

}  // namespace nl
