/*
 * Holds a list of oriented boxes and answers sphere queries against it. Add fixes a box's unit
 * axes and bounding radius once, so Cast and Touches can drop distant boxes with one distance
 * check before working in the box's own frame. Both queries leave the list unchanged, and the
 * order of the boxes does not affect the answers.
 */
#include "race/RacerCameraBlockers.h"

#include <algorithm>
#include <cmath>

namespace nl {

void RacerCameraBlockers::Add(const Vec3& centre, const Vec3& right, const Vec3& up, const Vec3& forward, const Vec3& half) {
    Block b;
    b.centre = centre;
    const Vec3 f = math::SafeNormalize(forward);
    Vec3 r = right - f * glm::dot(right, f);
    // A right that is parallel to forward leaves nothing after the projection, so up supplies the
    // side direction instead.
    r = glm::length(r) > 1e-5f ? glm::normalize(r) : math::SafeNormalize(glm::cross(up, f));
    b.axis[0] = r;
    b.axis[1] = math::SafeNormalize(glm::cross(f, r));
    b.axis[2] = f;
    // The box is symmetric about its centre, so flipping an axis changes its label and not the
    // solid.
    if (glm::dot(b.axis[1], up) < 0) b.axis[1] = -b.axis[1];
    b.half = glm::abs(half);
    b.reach = glm::length(b.half);
    blocks_.push_back(b);
}

float RacerCameraBlockers::Cast(const Vec3& from, const Vec3& to, float radius) const {
    const Vec3 d = to - from;
    const float length = glm::length(d);
    float best = length;
    const Vec3 dir = length > 1e-6f ? d / length : Vec3(0, 0, 1);
    for (const Block& b : blocks_) {
        // Far from the segment: skip (the sphere round the box against the swept sphere).
        const Vec3 c = b.centre - from;
        const float along = std::clamp(glm::dot(c, dir), 0.0f, length);
        if (glm::length(c - dir * along) > b.reach + radius) continue;
        // The segment against the box grown by the radius, in the box's frame (slabs).
        float t0 = 0, t1 = length;
        bool miss = false;
        // For a box 10 m ahead with half depth 2 and radius 0.6, h is 2.6 and the depth slab gives
        // the interval 7.4 to 12.6, so the sphere stops at 7.4.
        for (int k = 0; k < 3 && !miss; ++k) {
            const float o = glm::dot(from - b.centre, b.axis[k]);
            const float v = glm::dot(dir, b.axis[k]);
            const float h = b.half[k] + radius;
            // Parallel to this pair of faces, a division by v would blow up; the start's own
            // offset decides alone.
            if (std::fabs(v) < 1e-7f) {
                miss = std::fabs(o) > h;
                continue;
            }
            float a = (-h - o) / v, e = (h - o) / v;
            if (a > e) std::swap(a, e);
            t0 = std::max(t0, a);
            t1 = std::min(t1, e);
            miss = t0 > t1;
        }
        if (!miss) best = std::min(best, t0);
    }
    return best;
}

bool RacerCameraBlockers::Touches(const Vec3& at, float radius) const {
    for (const Block& b : blocks_) {
        const Vec3 c = at - b.centre;
        if (glm::length(c) > b.reach + radius) continue;
        // The box's nearest point to the sphere's centre.
        Vec3 gap{0};
        for (int k = 0; k < 3; ++k) {
            const float o = glm::dot(c, b.axis[k]);
            gap[k] = std::max(0.0f, std::fabs(o) - b.half[k]);
        }
        if (glm::length(gap) < radius) return true;
    }
    return false;
}

}  // namespace nl
