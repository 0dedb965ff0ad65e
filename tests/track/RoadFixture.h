#pragma once
// A flat road for the builder tests: the plane y = height for |x| <= halfWidth on the road
// layer, hit by rays cast with the road mask. Installed as the road probe while alive.

#include <cmath>
#include <memory>

#include "track/RoadProbe.h"

namespace nl::test {

class FlatRoad : public RoadProbe {
public:
    float height = 0;
    float halfWidth = 50;
    Vec3 normal{0, 1, 0};
    int casts = 0;

    bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask,
                 Hit& hit) const override {
        ++const_cast<FlatRoad*>(this)->casts;
        if (!(layerMask & kRoadMask)) return false;
        Vec3 d = glm::normalize(direction);
        if (std::fabs(d.y) < 1e-6f) return false;
        float t = (height - origin.y) / d.y;
        if (t < 0 || t > maxDistance) return false;
        Vec3 p = origin + d * t;
        if (std::fabs(p.x) > halfWidth) return false;
        hit.point = p;
        hit.normal = normal;
        hit.distance = t;
        return true;
    }
};

/// Installs a FlatRoad for the scope of a test.
struct RoadScope {
    std::shared_ptr<FlatRoad> road = std::make_shared<FlatRoad>();
    RoadScope() { RoadProbe::Install(road); }
    ~RoadScope() { RoadProbe::Install(nullptr); }
};

}  // namespace nl::test
