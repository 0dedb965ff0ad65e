/*
 * Holds one program-wide probe in a shared pointer and sends the static casts through it.
 */
#include "track/RoadProbe.h"

namespace nl {

namespace {
std::shared_ptr<RoadProbe>& Slot() {
    static std::shared_ptr<RoadProbe> probe;
    return probe;
}
}  // namespace

RoadProbe* RoadProbe::Current() { return Slot().get(); }

void RoadProbe::Install(std::shared_ptr<RoadProbe> probe) { Slot() = std::move(probe); }

bool RoadProbe::Cast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask, Hit& hit) {
    RoadProbe* p = Current();
    // Without a probe the test stops here and `hit` is left untouched.
    return p && p->Raycast(origin, direction, maxDistance, layerMask, hit);
}

}  // namespace nl
