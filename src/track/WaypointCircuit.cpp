/*
 * Turns waypoint transforms into a route addressed by distance. CachePositionsAndDistances takes a
 * snapshot of positions, ups and running distances, and the queries read that snapshot, so a moved
 * waypoint has no effect until it runs again. A query by distance wraps it on a closed route,
 * finds the leg with Segment and blends the leg's ends. Distances are straight-line lengths
 * between waypoints, even where the position comes from the curve.
 */
#include "track/WaypointCircuit.h"

#include <algorithm>
#include <cmath>

namespace nl {

namespace {

// Runs from p1 at t = 0 to p2 at t = 1; p0 and p3 only shape the tangents, which start as (p2 -
// p0) / 2.
Vec3 CatmullRom(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, float t) {
    const float t2 = t * t, t3 = t2 * t;
    return 0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}

}  // namespace

void WaypointCircuit::Awake() { CachePositionsAndDistances(); }

// Null waypoints are skipped, so indices count cached points, not entries of `waypoints`. Set
// `closed` beforehand, since the closing leg is measured here: a closed triangle with sides 3, 4
// and 5 gives 0, 3, 7, 12.
void WaypointCircuit::CachePositionsAndDistances() {
    points_.clear();
    ups_.clear();
    distances_.clear();
    for (const auto& w : waypoints) {
        if (!w) continue;
        points_.push_back(w->position());
        ups_.push_back(w->up());
    }
    float total = 0;
    for (size_t i = 0; i < points_.size(); ++i) {
        if (i > 0) total += math::Distance(points_[i - 1], points_[i]);
        distances_.push_back(total);
    }
    if (closed && points_.size() > 1) {
        total += math::Distance(points_.back(), points_.front());
        distances_.push_back(total);
    }
    length_ = total;
}

// Needs at least one cached point. A closed route wraps both ways: index -1 of 4 points gives 3.
const Vec3& WaypointCircuit::Point(int index) const {
    const int n = int(points_.size());
    if (closed) return points_[size_t(((index % n) + n) % n)];
    return points_[size_t(std::clamp(index, 0, n - 1))];
}

float WaypointCircuit::Wrap(float distance) const {
    if (!closed || length_ <= 0) return distance;
    // fmod keeps the sign, so -2 on a 12 m loop stays -2 and is then lifted to 10.
    float d = std::fmod(distance, length_);
    return d < 0 ? d + length_ : d;
}

// The leg that holds `distance` (already wrapped) and the fraction along it.
int WaypointCircuit::Segment(float distance, float& t) const {
    const int legs = int(distances_.size()) - 1;
    // With entries 0, 3, 7, 12 and distance 5, the first larger entry is 7, so the leg is 1 and t
    // is 0.5. The clamp puts the route's very end on the last leg with t = 1.
    auto it = std::upper_bound(distances_.begin(), distances_.end(), distance);
    int i = std::clamp(int(it - distances_.begin()) - 1, 0, legs - 1);
    const float len = distances_[size_t(i + 1)] - distances_[size_t(i)];
    t = len > 1e-6f ? std::clamp((distance - distances_[size_t(i)]) / len, 0.0f, 1.0f) : 0.0f;
    return i;
}

Vec3 WaypointCircuit::GetRoutePosition(float distance) const {
    const int n = int(points_.size());
    if (n == 0) return Vec3(0);
    if (n == 1) return points_[0];
    float d = Wrap(distance);
    if (!closed) {
        // Past either end the route carries on straight along its end direction.
        if (d < 0) return points_[0] + math::SafeNormalize(points_[1] - points_[0]) * d;
        if (d > length_) return points_[size_t(n - 1)] + math::SafeNormalize(points_[size_t(n - 1)] - points_[size_t(n - 2)]) * (d - length_);
    }
    float t = 0;
    const int i = Segment(d, t);
    if (!smoothRoute) return math::Lerp(Point(i), Point(i + 1), t);
    // Open ends mirror the missing neighbour so the curve leaves the end waypoint straight.
    const Vec3 p1 = Point(i), p2 = Point(i + 1);
    const Vec3 p0 = (!closed && i == 0) ? 2.0f * p1 - p2 : Point(i - 1);
    const Vec3 p3 = (!closed && i + 1 >= n - 1) ? 2.0f * p2 - p1 : Point(i + 2);
    return CatmullRom(p0, p1, p2, p3, t);
}

WaypointCircuit::RoutePoint WaypointCircuit::GetRoutePoint(float distance) const {
    RoutePoint r;
    r.position = GetRoutePosition(distance);
    const Vec3 ahead = GetRoutePosition(distance + 0.1f);
    const Vec3 delta = ahead - r.position;
    // The direction is a difference over 0.1 m. Where both positions coincide the last cached leg
    // supplies it, and with fewer than two points the default +Z stays.
    if (glm::dot(delta, delta) > 1e-12f) r.direction = glm::normalize(delta);
    else if (points_.size() > 1) r.direction = math::SafeNormalize(points_.back() - points_[points_.size() - 2]);
    return r;
}

Vec3 WaypointCircuit::GetRouteUp(float distance) const {
    const int n = int(ups_.size());
    if (n == 0) return math::kUp;
    if (n == 1) return ups_[0];
    float t = 0;
    const float d = std::clamp(Wrap(distance), 0.0f, length_);
    const int i = Segment(d, t);
    const Vec3& a = ups_[size_t(i % n)];
    const Vec3& b = ups_[size_t((i + 1) % n)];
    const Vec3 up = math::SafeNormalize(math::Lerp(a, b, t));
    // A unit vector has squared length 1, so a low value means the blend gave no direction, as
    // when opposite ups cancel halfway.
    return glm::dot(up, up) > 0.5f ? up : a;
}

float WaypointCircuit::DistanceOf(int index) const {
    if (points_.empty()) return 0;
    return distances_[size_t(std::clamp(index, 0, int(points_.size()) - 1))];
}

int WaypointCircuit::IndexAt(float distance) const {
    const int n = int(points_.size());
    if (n == 0) return 0;
    const float d = Wrap(distance);
    // Searching only the first n entries leaves out the closing leg's end, so a distance on that
    // leg gives the last waypoint.
    auto it = std::upper_bound(distances_.begin(), distances_.begin() + n, d);
    return std::clamp(int(it - distances_.begin()) - 1, 0, n - 1);
}

float WaypointCircuit::NearestDistance(const Vec3& position) const {
    const int legs = int(distances_.size()) - 1;
    if (legs < 1) return 0;
    float best = 0, bestSq = 1e30f;
    for (int i = 0; i < legs; ++i) {
        const Vec3 a = Point(i), b = Point(i + 1);
        const Vec3 ab = b - a;
        const float len2 = glm::dot(ab, ab);
        const float t = len2 > 1e-12f ? std::clamp(glm::dot(position - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
        const Vec3 q = a + ab * t;
        const float d2 = glm::dot(position - q, position - q);
        // Strictly less, so the earlier leg wins a tie.
        if (d2 < bestSq) {
            bestSq = d2;
            best = distances_[size_t(i)] + t * (distances_[size_t(i + 1)] - distances_[size_t(i)]);
        }
    }
    return best;
}

}  // namespace nl
