/*
 * Checks the spline builder and the mesh helpers against numbers that can be worked out by hand.
 * Each test starts a Harness; the snapping tests then lay road slabs for the rays to hit. The
 * builder's fields are the shared input of its Creator methods, so tests change a field and call
 * again. The sampling creators take evenly spaced samples, drop them onto the road through Snap
 * and turn them into markers or spline points.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RoadFixture.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/headless/Harness.h"
#include "platform/spline/SplineComputer.h"
#include "track/CheckPoint.h"
#include "track/DotPoint.h"
#include "track/MeshTools.h"

using namespace nl;

namespace {

void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// A builder with a straight reference spline 3 m above the road along +Z, `length` m long.
DotPoint* MakeBuilder(const std::string& name, float x, float length = 90, int count = 10) {
    // Three control points give the two segments that the raw count of 21 in the sampling test
    // depends on. The line is straight, so sample i lies at z = i * length / (count - 1): with the
    // defaults, 90 / 9 = 10 m apart.
    GameObject* go = GameObject::Create(name);
    auto* s = go->AddComponent<SplineComputer>();
    s->SetPoints({SplinePoint({x, 3, 0}), SplinePoint({x, 3, length / 2}), SplinePoint({x, 3, length})});
    auto* b = go->AddComponent<DotPoint>();
    b->spline = s;
    b->sampleCount = count;
    return b;
}

TEST(DotPointTest, SamplingCounts) {
    Harness h;
    DotPoint* b = MakeBuilder("track", 0);
    const SplineComputer* s = b->spline.get();
    ASSERT_EQ(s->sampleCount(), 21);  // 2 segments × 10 + 1
    auto two = DotPoint::GetSamples(s, 2);
    ASSERT_EQ(two.size(), 2u);
    ExpectNear(two[0].position, {0, 3, 0});
    ExpectNear(two[1].position, {0, 3, 90});
    auto ten = DotPoint::GetSamples(s, 10);
    ASSERT_EQ(ten.size(), 10u);
    ExpectNear(ten[3].position, {0, 3, 30});  // evenly spaced by length
    // Accepted counts here are 2 to 20. Outside that range, or without a spline, the result is
    // empty rather than clamped.
    EXPECT_TRUE(DotPoint::GetSamples(s, 1).empty());
    EXPECT_TRUE(DotPoint::GetSamples(s, 21).empty());  // not below the raw sample count
    EXPECT_EQ(DotPoint::GetSamples(s, 20).size(), 20u);
    EXPECT_TRUE(DotPoint::GetSamples(nullptr, 5).empty());
}

TEST(DotPointTest, SnappingWithAndWithoutRoad) {
    Harness h;
    test::Road({0, 0, 0}, {20, 1, 200});  // |x| <= 10
    const Quat bank = math::Euler(0, 0, 20);
    const Vec3 bankUp = bank * math::kUp;
    // Road tilts the slab about the given top point, so a vertical ray at x = 100 still hits y =
    // 0. The offset then follows the tilted normal and lifts the point by only 0.5 * cos 20° =
    // 0.47 m.
    test::Road({100, 0, 0}, {20, 1, 20}, bank);
    // This top face at y = 2 lies between the point at y = 3 and the road at y = 0. If the ray
    // took every layer, the third case would give y = 2.
    test::Road({0, 2, 50}, {20, 0.2f, 20}, math::Identity(), 0, "roof on another layer");
    struct Case { const char* what; Vec3 p; float u, yOffest; Vec3 expect, normal; };
    std::vector<Case> cases = {
        {"above the road: on it, yOffest up", {0, 3, 5}, 10, 0.5f, {0, 0.5f, 5}, {0, 1, 0}},
        {"banked road: yOffest along the hit normal", {100, 3, 0}, 10, 0.5f, Vec3(100, 0, 0) + bankUp * 0.5f, bankUp},
        {"other layers are not road", {0, 3, 50}, 10, 0, {0, 0, 50}, {0, 1, 0}},
        {"beside the road: yOffest above the reference", {30, 3, 5}, 10, 0.5f, {30, 3.5f, 5}, {0, 1, 0}},
        {"road beyond the ray's reach", {0, 20, 5}, 10, 0.5f, {0, 20.5f, 5}, {0, 1, 0}},
        {"ray starts 2 m above, so a point 1 m under the road still finds it", {0, -1, 5}, 10, 0, {0, 0, 5}, {0, 1, 0}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A hit gives hit point + normal * yOffest, a miss gives input point + up * yOffest. In
        // the last case the ray starts at y = -1 + 2 = 1, just above the road, and finds y = 0.
        SplinePoint p = DotPoint::Snap(c.p, {0, 1, 0}, c.u, c.yOffest);
        ExpectNear(p.position, c.expect);
        ExpectNear(p.normal, c.normal);
        EXPECT_EQ(p.size, 1);
    }
    // Without a hit the up vector is normalised for the offset and kept as the normal.
    SplinePoint off = DotPoint::Snap({30, 3, 5}, {0, 2, 0}, 10, 0.5f);
    // With the up vector used at its full length of 2, the offset would be 1 m and the point would
    // land at y = 4.
    ExpectNear(off.position, {30, 3.5f, 5});
    ExpectNear(off.normal, {0, 2, 0});
}

TEST(DotPointTest, WayPointsAndSnappedSplines) {
    Harness h;
    test::FlatRoad();
    DotPoint* b = MakeBuilder("track", 0);
    b->yOffest = 0.25f;
    b->sampleCount = 4;
    GameObject* markers = b->CreatorWayPoint();
    ASSERT_NE(markers, nullptr);
    EXPECT_EQ(markers->name(), "track");
    ASSERT_EQ(markers->transform().childCount(), 4);
    // Marker names carry a zero-based index. Four samples over 90 m are 30 m apart, so r_2 is the
    // third one, at z = 60.
    Transform* r2 = markers->transform().Find("r_2");
    ASSERT_NE(r2, nullptr);
    ExpectNear(r2->position(), {0, 0.25f, 60});
    ExpectNear(r2->localScale(), Vec3(0.5f));
    ExpectNear(r2->forward(), {0, 0, 1});

    GameObject* snapped = b->CreatorSnappedSpline();
    ASSERT_NE(snapped, nullptr);
    auto* nb = snapped->GetComponent<DotPoint>();
    auto* ns = snapped->GetComponent<SplineComputer>();
    ASSERT_TRUE(nb && ns);
    EXPECT_EQ(nb->spline.get(), ns);
    EXPECT_EQ(nb->sampleCount, 4);
    EXPECT_EQ(ns->type(), SplineComputer::Type::CatmullRom);
    ASSERT_EQ(ns->pointCount(), 4);
    ExpectNear(ns->GetPoint(3).position, {0, 0.25f, 90});
    EXPECT_NEAR(ns->length(), 90, 1e-3f);

    // Copy: type, sample rate, points with size 1.
    b->spline->SetType(SplineComputer::Type::Linear);
    b->spline->SetSampleRate(7);
    b->spline->SetPoint(1, SplinePoint({0, 3, 45}, {0, 1, 0}, 3));
    GameObject* copy = b->CreatorSplineCopy();
    ASSERT_NE(copy, nullptr);
    auto* cs = copy->GetComponent<SplineComputer>();
    EXPECT_EQ(cs->type(), SplineComputer::Type::Linear);
    EXPECT_EQ(cs->sampleRate(), 7);
    ASSERT_EQ(cs->pointCount(), 3);
    // The source point has size 3, so 1 here shows that the size is reset, not carried over.
    EXPECT_EQ(cs->GetPoint(1).size, 1);
    EXPECT_EQ(copy->GetComponent<DotPoint>()->spline.get(), cs);

    // Missing input creates nothing.
    b->sampleCount = 100;
    // A count of 100 is not below the raw sample count, so there are no samples to place.
    // CreatorSplineCopy works from the control points instead and fails only once those are
    // emptied.
    EXPECT_EQ(b->CreatorWayPoint(), nullptr);
    EXPECT_EQ(b->CreatorSnappedSpline(), nullptr);
    b->spline->SetPoints({});
    EXPECT_EQ(b->CreatorSplineCopy(), nullptr);
    b->spline = nullptr;
    EXPECT_EQ(b->CreatorWayPoint(), nullptr);
    EXPECT_EQ(b->CreatorSplineFromMarkers(), nullptr);
    EXPECT_EQ(b->CreatorOneSpline(), nullptr);
    EXPECT_EQ(b->CreatorOneBSpline(), nullptr);
}

TEST(DotPointTest, SplineFromHandPlacedMarkers) {
    Harness h;
    test::FlatRoad();
    DotPoint* b = MakeBuilder("track", 0);
    b->yOffest = 1;
    GameObject* parent = GameObject::Create("markers");
    // The children set the number and order of the points; sampleCount, still 10, plays no part.
    // The marker at x = 80 lies outside the road's 50 m half width and keeps its height, 4 + 1 =
    // 5, while the others drop to 0 + 1 = 1.
    b->waypoints = &parent->transform();
    EXPECT_EQ(b->CreatorSplineFromMarkers(), nullptr);  // no children yet
    for (int i = 0; i < 3; ++i) GameObject::Create("m", &parent->transform())->transform().SetPosition({0, 4, i * 10.0f});
    GameObject::Create("off road", &parent->transform())->transform().SetPosition({80, 4, 30});
    GameObject* made = b->CreatorSplineFromMarkers();
    ASSERT_NE(made, nullptr);
    auto* s = made->GetComponent<SplineComputer>();
    ASSERT_EQ(s->pointCount(), 4);
    EXPECT_EQ(s->type(), SplineComputer::Type::CatmullRom);
    ExpectNear(s->GetPoint(1).position, {0, 1, 10});
    ExpectNear(s->GetPoint(3).position, {80, 5, 30});
}

TEST(DotPointTest, MergedBuildersKeepListOrderAndLengthsAreSummed) {
    Harness h;
    test::FlatRoad();
    DotPoint* a = MakeBuilder("a", -5);
    DotPoint* b = MakeBuilder("b", 5, 45);
    DotPoint* merger = MakeBuilder("merger", 0);
    merger->dotPointArr = {b, a, nullptr};
    GameObject* one = merger->CreatorOneSpline();
    ASSERT_NE(one, nullptr);
    auto* s = one->GetComponent<SplineComputer>();
    // Ten samples from each listed builder, with the null entry skipped. b comes first and is 45 m
    // long, so its points 0 to 9 are 5 m apart; a fills 10 to 19.
    ASSERT_EQ(s->pointCount(), 20);
    ExpectNear(s->GetPoint(0).position, {5, 0, 0});
    ExpectNear(s->GetPoint(9).position, {5, 0, 45});
    ExpectNear(s->GetPoint(10).position, {-5, 0, 0});
    ExpectNear(s->GetPoint(19).position, {-5, 0, 90});
    ExpectNear(one->transform().position(), {0, 0, 0});

    // B-spline of every control point, as a sibling of the builder.
    GameObject* group = GameObject::Create("group");
    merger->transform().SetParent(&group->transform());
    // The group moves after the merger has joined it. A result left at local zero would sit at z =
    // 100, so the position check below shows that the parent's offset is cancelled.
    group->transform().SetPosition({0, 0, 100});
    merger->sComputerArr = {a->spline, b->spline};
    GameObject* bs = merger->CreatorOneBSpline();
    ASSERT_NE(bs, nullptr);
    EXPECT_EQ(bs->transform().parent(), &group->transform());
    ExpectNear(bs->transform().position(), {0, 0, 0});
    auto* bsp = bs->GetComponent<SplineComputer>();
    EXPECT_EQ(bsp->type(), SplineComputer::Type::BSpline);
    // Three control points from each spline, neither resampled nor snapped: index 3 is the first
    // point of b's spline, still 3 m up.
    ASSERT_EQ(bsp->pointCount(), 6);
    ExpectNear(bsp->GetPoint(3).position, {5, 3, 0});

    LogCapture log;
    // 90 + 45 from the two listed splines; the merger's own 90 m is not counted.
    EXPECT_NEAR(merger->GetSplineLength(), 135, 1e-3f);
    EXPECT_TRUE(log.Contains("样条线总长: <color=red>135</color> m"));
}

TEST(DotPointTest, PreviewSpheresAndLines) {
    Harness h;
    DotPoint* b = MakeBuilder("track", 0);
    b->sampleCount = 3;
    EXPECT_TRUE(b->BuildPreview().spheres.empty());
    b->isDrawGizmosShow = true;
    auto p = b->BuildPreview();
    ASSERT_EQ(p.spheres.size(), 3u);
    ASSERT_EQ(p.lines.size(), 12u);
    EXPECT_EQ(p.spheres[1].radius, 0.5f);
    ExpectNear(p.lines[4].to, {0, 13, 45});   // +up, u = 10
    ExpectNear(p.lines[6].to, {-10, 3, 45});  // -right
}

TEST(MeshToolsTest, VertexAndIndexCounts) {
    Harness h;
    auto round = MeshTools::MeshRound(2, 60);
    // The triangles fan out from vertex 0, so 61 vertices give 61 - 2 = 59 of them.
    EXPECT_EQ(round->vertices().size(), 61u);
    EXPECT_EQ(round->indices().size(), 59u * 3);
    ExpectNear(round->vertices()[0].position, {0, 0, 2});
    ExpectNear(round->vertices()[15].position, {2, 0, 0});  // a quarter turn toward +X
    EXPECT_EQ(std::vector<uint32_t>(round->indices().begin(), round->indices().begin() + 6),
              (std::vector<uint32_t>{0, 1, 2, 0, 2, 3}));

    auto fan = MeshTools::MeshFan(90, 4, 1);
    // Vertices come in outer and inner pairs: 61 pairs bound 60 quads of 6 indices each. The sweep
    // runs from 90° down to 0°, so the last vertex is the inner one on +X.
    EXPECT_EQ(fan->vertices().size(), 122u);
    EXPECT_EQ(fan->indices().size(), 360u);
    ExpectNear(fan->vertices()[0].position, {0, 0, 4});  // θ = 90°: (cos, 0, sin) × 4
    ExpectNear(fan->vertices()[121].position, {1, 0, 0});
    EXPECT_EQ(std::vector<uint32_t>(fan->indices().begin(), fan->indices().begin() + 6),
              (std::vector<uint32_t>{0, 3, 1, 2, 3, 0}));
    ExpectNear(fan->boundsMax(), {4, 0, 4});
    EXPECT_NEAR(std::fabs(fan->vertices()[5].normal.y), 1, 1e-4f);

    // Only the height of the vector is used; the corners lie around the origin, not around x = 7,
    // z = 7.
    auto rect = MeshTools::MeshRect(Vec3(7, 2, 7), 4, 6);
    ASSERT_EQ(rect->vertices().size(), 4u);
    ExpectNear(rect->vertices()[0].position, {2, 2, 3});
    ExpectNear(rect->vertices()[2].position, {-2, 2, -3});
    EXPECT_EQ(rect->indices(), (std::vector<uint32_t>{0, 1, 2, 0, 2, 3}));
    ExpectNear(rect->boundsMin(), {-2, 2, -3});

    Transform& t = GameObject::Create("gate")->transform();
    t.SetPosition({10, 0, 0});
    t.SetEulerAngles({0, 90, 0});  // forward +X, right -Z
    // This overload starts at the transform instead of being centred: vertex 0 is 6 m ahead and 2
    // m to the right, vertex 2 is level with the gate and 2 m to the left.
    auto along = MeshTools::MeshRect(t, 4, 6);
    ExpectNear(along->vertices()[0].position, {16, 0, -2});
    ExpectNear(along->vertices()[2].position, {10, 0, 2});

    auto* cp = GameObject::Create("check")->AddComponent<CheckPoint>();
    cp->checkRange = CheckRange::Fan;
    cp->FanMaxRange = 4;
    // A fraction of FanMaxRange, not metres: 0.25 * 4 = 1.
    cp->FanMinRange = 0.25f;
    EXPECT_EQ(cp->GetFanMinRange(), 1);
    EXPECT_EQ(cp->CreateGizmoMesh()->vertices().size(), 122u);
    cp->checkRange = CheckRange::Round;
    EXPECT_EQ(cp->CreateGizmoMesh()->vertices().size(), 61u);
    cp->IsGzimos = false;
    EXPECT_EQ(cp->CreateGizmoMesh(), nullptr);
    // Zero segments give an empty mesh, not null as for the switched-off gizmo.
    EXPECT_EQ(MeshTools::MeshRound(1, 0)->vertices().size(), 0u);
}

}  // namespace
