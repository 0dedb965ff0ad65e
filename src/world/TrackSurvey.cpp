/*
 * Samples the track's centre line at even distances and answers where the road is, how high the
 * ground under it lies and how far a point is from its edge. Make fills the samples, then derives
 * ground level, raised stretches, turn and bounds from them, and last calls Index, which sorts the
 * sample numbers into a grid of square cells seen from above. At and Between look up by distance
 * along the track, while DistanceToRoad searches the grid. The grid holds positions in `samples`,
 * so changing that list afterwards leaves it stale.
 */
#include "world/TrackSurvey.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace nl {

TrackSurvey TrackSurvey::Make(SplineComputer& spline, float roadWidth, const std::vector<std::pair<float, float>>& loops,
                              const std::vector<std::pair<float, float>>& ramps, float step) {
    TrackSurvey t;
    t.step = step;
    t.length = spline.CalculateLength(0.0, 1.0);
    // One more sample than steps, so both ends are covered: 10 m at a step of 4 gives four
    // samples, at 0, 4, 8 and 10 m, the last gap being shorter.
    const int n = std::max(2, int(std::ceil(t.length / step)) + 1);
    auto inside = [](const std::vector<std::pair<float, float>>& ranges, float d, float* entry) {
        for (const auto& [a, b] : ranges)
            if (d >= a && d <= b) {
                if (entry) *entry = a;
                return true;
            }
        return false;
    };
    t.samples.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        const float d = std::min(t.length, float(i) * step);
        const SplineSample s = spline.Evaluate(t.length > 0 ? double(d / t.length) : 0.0);
        Sample m;
        m.position = s.position;
        m.direction = math::SafeNormalize(s.direction);
        m.right = math::SafeNormalize(s.right);
        m.up = math::SafeNormalize(s.up);
        m.distance = d;
        m.halfWidth = roadWidth * 0.5f * s.size;
        m.loop = inside(loops, d, nullptr);
        t.samples.push_back(m);
    }
    // Ground level: the road's height, except under loops and jump ramps, which stand on the
    // ground level of their entry.
    for (Sample& m : t.samples) m.groundY = m.position.y;
    // The base comes from the entry's position, not its groundY, so the order of the ranges does
    // not matter. The minimum keeps the road's own height where it dips below the entry.
    auto levelOut = [&](const std::vector<std::pair<float, float>>& ranges) {
        for (const auto& [a, b] : ranges) {
            const float base = t.At(a).position.y;
            for (Sample& m : t.samples)
                if (m.distance >= a && m.distance <= b) m.groundY = std::min(m.groundY, base);
        }
    };
    levelOut(loops);
    levelOut(ramps);
    // Has to follow levelOut. Elsewhere groundY equals the road's height, so only loops and ramp
    // stretches more than 1.2 m above their entry count as raised.
    for (Sample& m : t.samples) m.raised = m.loop || m.position.y - m.groundY > 1.2f;
    for (size_t i = 0; i < t.samples.size(); ++i) {
        const Sample& a = t.samples[i > 0 ? i - 1 : 0];
        const Sample& b = t.samples[std::min(i + 1, t.samples.size() - 1)];
        const Vec2 da(a.direction.x, a.direction.z), db(b.direction.x, b.direction.z);
        const float span = std::max(1e-3f, b.distance - a.distance);
        // Where the road points almost straight up or down, its horizontal part is too short to
        // give a heading, and turn stays 0.
        if (glm::length(da) > 0.3f && glm::length(db) > 0.3f && !t.samples[i].loop) {
            const float cross = da.x * db.y - da.y * db.x;
            // The minus makes right turns positive: from heading (0, 1) to (0.1, 1) in x and z,
            // cross is -0.1 and turn about 0.1 radians, or 0.0125 per metre over a span of 8 m.
            const float turn = std::atan2(-cross, glm::dot(da, db));
            t.samples[i].turn = turn / span;
        }
    }
    t.boundsMin = t.boundsMax = t.samples.front().position;
    for (const Sample& m : t.samples) {
        t.boundsMin = glm::min(t.boundsMin, m.position);
        t.boundsMax = glm::max(t.boundsMax, m.position);
    }
    (void)inside;
    t.Index();
    return t;
}

const TrackSurvey::Sample& TrackSurvey::At(float distance) const {
    // Clamped before rounding: where long is 32 bits a far distance (or NaN) would not fit it.
    const float at = distance / step;
    const size_t last = samples.size() - 1;
    // Written as a negation so that NaN also lands on the first sample.
    if (!(at > 0.0f)) return samples[0];
    if (at >= float(last)) return samples[last];
    return samples[size_t(std::llround(at))];
}

TrackSurvey::Sample TrackSurvey::Between(float distance) const {
    const auto& s = samples;
    if (s.size() < 2) return s.empty() ? Sample{} : s.front();
    const float at = std::clamp(distance / step, 0.0f, float(s.size() - 1));
    // Stops one short of the end so that i + 1 exists; at the very end f becomes 1 and gives the
    // last sample.
    const size_t i = std::min(size_t(at), s.size() - 2);
    const float f = std::clamp(at - float(i), 0.0f, 1.0f);
    // Ground level, raised, loop and turn are taken unblended from the sample before.
    Sample out = s[i];
    out.position = glm::mix(s[i].position, s[i + 1].position, f);
    out.direction = math::SafeNormalize(glm::mix(s[i].direction, s[i + 1].direction, f));
    out.right = math::SafeNormalize(glm::mix(s[i].right, s[i + 1].right, f));
    out.up = math::SafeNormalize(glm::mix(s[i].up, s[i + 1].up, f));
    out.halfWidth = glm::mix(s[i].halfWidth, s[i + 1].halfWidth, f);
    out.distance = distance;
    return out;
}

void TrackSurvey::Index() {
    // The extra cell keeps the far edge inside: an extent of 96 m gives 3 columns, and its last
    // sample falls in column 2.
    cellsX_ = std::max(1, int(std::ceil((boundsMax.x - boundsMin.x) / cell_)) + 1);
    cellsZ_ = std::max(1, int(std::ceil((boundsMax.z - boundsMin.z) / cell_)) + 1);
    cells_.assign(size_t(cellsX_ * cellsZ_), {});
    for (size_t i = 0; i < samples.size(); ++i) {
        const int cx = int((samples[i].position.x - boundsMin.x) / cell_);
        const int cz = int((samples[i].position.z - boundsMin.z) / cell_);
        cells_[size_t(std::clamp(cz, 0, cellsZ_ - 1) * cellsX_ + std::clamp(cx, 0, cellsX_ - 1))].push_back(uint32_t(i));
    }
}

float TrackSurvey::DistanceToRoad(float x, float z, size_t* nearest, float farEnough) const {
    float best = std::numeric_limits<float>::max();
    size_t bestI = 0;
    auto consider = [&](size_t i) {
        const Sample& m = samples[i];
        const float d = std::hypot(m.position.x - x, m.position.z - z) - m.halfWidth;
        if (d < best) {
            best = d;
            bestI = i;
        }
    };
    // Floor, not a plain cast, which would put a point just outside the low edge into cell 0
    // instead of -1.
    const int cx = int(std::floor((x - boundsMin.x) / cell_)), cz = int(std::floor((z - boundsMin.z) / cell_));
    // Rings of cells outwards until a ring can no longer hold anything nearer.
    for (int r = 0; r < std::max(cellsX_, cellsZ_) + 2; ++r) {
        for (int iz = cz - r; iz <= cz + r; ++iz)
            for (int ix = cx - r; ix <= cx + r; ++ix) {
                // Inner cells were visited by earlier rings.
                if (std::max(std::abs(ix - cx), std::abs(iz - cz)) != r) continue;
                if (ix < 0 || iz < 0 || ix >= cellsX_ || iz >= cellsZ_) continue;
                for (uint32_t i : cells_[size_t(iz * cellsX_ + ix)]) consider(i);
            }
        // Cells beyond ring r lie at least r * 48 m away. With best at 30 the search ends after
        // ring 1, as 42 is below 48; the 12 m offsets the half width taken off in consider.
        if (best + 12.0f < float(r) * cell_) break;
        if (float(r - 1) * cell_ > farEnough + 12.0f) break;
    }
    if (best == std::numeric_limits<float>::max()) {
        // With a real limit the index 0 is only a filler; with the default limit every sample is
        // measured instead.
        if (farEnough < 1e8f) {
            if (nearest) *nearest = 0;
            return farEnough;
        }
        for (size_t i = 0; i < samples.size(); ++i) consider(i);  // far outside the grid
    }
    best = std::min(best, farEnough);
    if (nearest) *nearest = bestI;
    return best;
}

}  // namespace nl
