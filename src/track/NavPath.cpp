/*
 * Turns spline samples into a list of points that each carry a full local frame and a running
 * distance. The constructor needs two passes, because a point's direction depends on its
 * neighbour's position, which the first pass stores. The lookups afterwards only read these
 * results and answer zero for an index outside the list.
 */
#include "track/NavPath.h"

#include <cstdio>
#include <string>

#include "platform/core/Log.h"
#include "platform/physics/Physics.h"
#include "track/RoadLayer.h"

namespace nl {

namespace {

Vec3 Normalized(const Vec3& v) {
    float len = glm::length(v);
    // Vectors too short to give a reliable direction become zero instead of being divided by
    // almost nothing.
    return len > 1e-5f ? v / len : Vec3(0);
}

std::string VecText(const Vec3& v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
    return buf;
}

}  // namespace

NavPath::NavPath(const std::vector<SplineSample>& samples) {
    int n = int(samples.size());
    PathPoints.resize(n);
    for (int i = 0; i < n; ++i) {
        PathPoint& p = PathPoints[i];
        const SplineSample& s = samples[i];
        p.index = i;
        p.point = s.position;
        p.percent = s.percent;
        p.up = s.up;
        p.normal = Normalized(s.up);
        // The ray below needs a real direction, so a sample without a usable up vector gets the
        // world's.
        if (glm::dot(p.normal, p.normal) < 1e-10f) p.normal = math::kUp;
    }
    for (int i = 0; i < n; ++i) {
        PathPoint& p = PathPoints[i];
        if (i + 1 < n) p.direct = Normalized(PathPoints[i + 1].point - p.point);
        else if (i > 0) p.direct = Normalized(p.point - PathPoints[i - 1].point);
        RaycastHit hit;
        // The ray starts one unit above the point and reaches 10, so it finds road down to 9 units
        // below. On a miss the normal from the spline stays.
        if (Physics::Raycast(p.point + p.normal, -p.normal, hit, 10.0f, kRoadMask)) {
            p.normal = hit.normal;
        } else {
            std::string text = "无法检测路径点 " + VecText(p.point) + ",第" + std::to_string(i + 1) + "点的法线";
            Log::Warning(text);
        }
        // Must follow the raycast, so that the tangent is square to the final road normal.
        p.tangent = Normalized(glm::cross(p.normal, p.direct));
    }
    RecalculateDistances();
}

void NavPath::RecalculateDistances() {
    for (size_t i = 0; i < PathPoints.size(); ++i)
        PathPoints[i].distance = i == 0 ? 0.0f : PathPoints[i - 1].distance + glm::distance(PathPoints[i - 1].point, PathPoints[i].point);
    TotalDistance = PathPoints.empty() ? 0.0f : PathPoints.back().distance;
}

Vec3 NavPath::GetPoint(int index) const { return IsValid(index) ? PathPoints[index].point : Vec3(0); }
Vec3 NavPath::GetNormal(int index) const { return IsValid(index) ? PathPoints[index].normal : Vec3(0); }
Vec3 NavPath::GetTangent(int index) const { return IsValid(index) ? PathPoints[index].tangent : Vec3(0); }
Vec3 NavPath::GetDirect(int index) const { return IsValid(index) ? PathPoints[index].direct : Vec3(0); }
Vec3 NavPath::GetLastPointDirect(int index) const { return IsValid(index) ? PathPoints[index].direct : Vec3(0); }

float NavPath::GetLocalDistance(int index) const {
    // Point 0 has no predecessor to measure from.
    if (index <= 0 || index >= int(PathPoints.size())) return 0;
    return PathPoints[index].distance - PathPoints[index - 1].distance;
}

}  // namespace nl
