/*
 * Builds new spline or marker objects from a reference spline, placed markers or other builders,
 * and leaves the sources unchanged. Most actions take even samples, pass each through Snap and
 * hand the points to NewSplineObject; the spline copy and the B-spline merge use control points
 * directly, without snapping. Actions return null when their main input is missing, and the caller
 * gets the new object otherwise. The preview and the length report create no objects.
 */
#include "track/DotPoint.h"

#include <cstdio>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Physics.h"
#include "track/RoadLayer.h"

namespace nl {

std::vector<SplineSample> DotPoint::GetSamples(const SplineComputer* spline, int count) {
    // At least two samples are needed because the fraction divides by count - 1; a count of 5
    // gives 0, 0.25, 0.5, 0.75 and 1, so both ends are included.
    if (!spline || count < 2 || count >= spline->sampleCount()) return {};
    std::vector<SplineSample> out(count);
    for (int i = 0; i < count; ++i) spline->Evaluate(double(i) / double(count - 1), out[i]);
    return out;
}

SplinePoint DotPoint::Snap(const Vec3& p, const Vec3& n) const { return Snap(p, n, u, yOffest); }

SplinePoint DotPoint::Snap(const Vec3& p, const Vec3& n, float u, float yOffest) {
    RaycastHit hit;
    // Starting 2 normals above the point lets a point slightly under the surface still hit. With a
    // unit normal and u = 10, the ray covers 2 m above to 8 m below the point.
    if (Physics::Raycast(p + 2.0f * n, -n, hit, u, kRoadMask))
        return SplinePoint(hit.point + hit.normal * yOffest, hit.normal, 1);
    // Normalising here keeps yOffest in metres even if n is not of unit length; the stored normal
    // is n as given.
    return SplinePoint(p + math::SafeNormalize(n) * yOffest, n, 1);
}

// Takes points in world space, so the object is put at the origin without rotation before they are
// set. A null name reuses the name of this builder's object.
GameObject* DotPoint::NewSplineObject(const std::vector<SplinePoint>& points, SplineComputer::Type type,
                                      Transform* parent, const char* name) const {
    GameObject* go = GameObject::Create(name ? std::string(name) : gameObject().name(), parent);
    go->transform().SetPositionAndRotation(Vec3(0), math::Identity());
    auto* s = go->AddComponent<SplineComputer>();
    s->SetType(type);
    s->SetPoints(points);
    s->Rebuild();
    return go;
}

GameObject* DotPoint::CreatorWayPoint() {
    std::vector<SplineSample> samples = GetSamples(spline.get(), sampleCount);
    if (samples.empty()) return nullptr;
    GameObject* root = GameObject::Create(gameObject().name());
    for (int i = 0; i < int(samples.size()); ++i) {
        const SplineSample& s = samples[i];
        GameObject* marker = GameObject::Create("r_" + std::to_string(i), &root->transform());
        marker->transform().SetLocalScale(Vec3(0.5f));
        // Only the position comes from the snap; the rotation is the sample's, so a marker does
        // not tilt to the road normal that was hit.
        marker->transform().SetPositionAndRotation(Snap(s.position, s.up).position, s.rotation());
    }
    return root;
}

GameObject* DotPoint::CreatorSnappedSpline() {
    std::vector<SplineSample> samples = GetSamples(spline.get(), sampleCount);
    if (samples.empty()) return nullptr;
    std::vector<SplinePoint> points;
    for (const auto& s : samples) points.push_back(Snap(s.position, s.up));
    GameObject* go = NewSplineObject(points, SplineComputer::Type::CatmullRom, nullptr, nullptr);
    // The new object can act as a builder itself: it gets the sample count and its own spline,
    // while u and yOffest keep their defaults of 10 and 0.
    auto* builder = go->AddComponent<DotPoint>();
    const DotPoint* source = gameObject().GetComponent<DotPoint>();
    builder->sampleCount = source ? source->sampleCount : 3;
    builder->spline = go->GetComponent<SplineComputer>();
    return go;
}

GameObject* DotPoint::CreatorSplineCopy() {
    SplineComputer* from = spline.get();
    if (!from || from->pointCount() < 1) return nullptr;
    std::vector<SplinePoint> points = from->GetPoints(SplineComputer::Space::World);
    for (auto& p : points) p.size = 1;
    GameObject* go = NewSplineObject(points, from->type(), nullptr, nullptr);
    auto* copy = go->GetComponent<SplineComputer>();
    copy->SetSampleRate(from->sampleRate());
    copy->SetClosed(from->isClosed());
    // NewSplineObject has already rebuilt once, before the sample rate and closed flag were known,
    // so the copy is rebuilt with them.
    copy->Rebuild();
    auto* builder = go->AddComponent<DotPoint>();
    const DotPoint* source = gameObject().GetComponent<DotPoint>();
    builder->sampleCount = source ? source->sampleCount : 3;
    builder->spline = copy;
    return go;
}

GameObject* DotPoint::CreatorSplineFromMarkers() {
    Transform* parent = waypoints.get();
    if (!parent || parent->childCount() < 1) return nullptr;
    std::vector<SplinePoint> points;
    // Child order sets the order of the control points, so reordering the markers changes the
    // path.
    for (int i = 0; i < parent->childCount(); ++i) {
        Transform* child = parent->GetChild(i);
        points.push_back(Snap(child->position(), child->up()));
    }
    return NewSplineObject(points, SplineComputer::Type::CatmullRom, nullptr, nullptr);
}

GameObject* DotPoint::CreatorOneSpline() {
    if (dotPointArr.empty()) return nullptr;
    std::vector<SplinePoint> points;
    for (const auto& ref : dotPointArr) {
        const DotPoint* b = ref.get();
        if (!b) continue;
        // Each builder snaps with its own u and yOffest, and array order decides how the pieces
        // join. A builder whose GetSamples is empty adds nothing.
        for (const auto& s : GetSamples(b->spline.get(), b->sampleCount)) points.push_back(b->Snap(s.position, s.up));
    }
    return NewSplineObject(points, SplineComputer::Type::CatmullRom, nullptr, "OneSpline");
}

GameObject* DotPoint::CreatorOneBSpline() {
    if (sComputerArr.empty()) return nullptr;
    std::vector<SplinePoint> points;
    for (const auto& ref : sComputerArr) {
        const SplineComputer* s = ref.get();
        if (!s) continue;
        for (const auto& p : s->GetPoints(SplineComputer::Space::World)) points.push_back(p);
    }
    // Unlike the other merged spline, this one goes under this object's parent, as a sibling, and
    // its points keep their sizes.
    return NewSplineObject(points, SplineComputer::Type::BSpline, transform().parent(), "OneBSpline");
}

// Null builders and builders without a spline count as zero; an empty array returns 0 without
// logging. The log shows seven significant digits, so 1234.5678 prints as 1234.568.
float DotPoint::GetSplineLength() {
    if (dotPointArr.empty()) return 0;
    double sum = 0;
    for (const auto& ref : dotPointArr) {
        const DotPoint* b = ref.get();
        if (b && b->spline) sum += b->spline->CalculateLength(0.0, 1.0);
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.7g", sum);
    Log::Debug(std::string("样条线总长: <color=red>") + buf + "</color> m");
    return float(sum);
}

DotPoint::Preview DotPoint::BuildPreview() const {
    Preview p;
    p.color = splineColor;
    if (!isDrawGizmosShow) return p;
    // Uses the raw samples, before any snapping, so it shows where the rays start from rather than
    // where points land. Ten samples give 10 spheres and 40 lines.
    for (const auto& s : GetSamples(spline.get(), sampleCount)) {
        p.spheres.push_back({s.position, r});
        p.lines.push_back({s.position, s.position + s.up * u});
        p.lines.push_back({s.position, s.position - s.up * u});
        p.lines.push_back({s.position, s.position - s.right * u});
        p.lines.push_back({s.position, s.position + s.right * u});
    }
    return p;
}

}  // namespace nl
