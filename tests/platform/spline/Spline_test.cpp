#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/headless/Harness.h"
#include "platform/spline/SplineComputer.h"
#include "platform/spline/SplineProjector.h"

using namespace nl;

namespace {

using Type = SplineComputer::Type;

void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

SplineComputer* MakeSpline(const std::vector<Vec3>& pts, Type type, bool closed = false) {
    auto* s = GameObject::Create("spline")->AddComponent<SplineComputer>();
    std::vector<SplinePoint> points;
    for (auto& p : pts) points.emplace_back(p);
    s->SetPoints(points);
    s->SetType(type);
    s->SetClosed(closed);
    return s;
}

// A winding closed track: a wobbly ellipse with hills, radius ~100 m.
std::vector<Vec3> WindingTrack(int n) {
    std::vector<Vec3> pts;
    for (int i = 0; i < n; ++i) {
        float a = 6.2831853f * i / n;
        float r = 100 + 15 * std::sin(3 * a);
        pts.emplace_back(r * std::sin(a), 5 * std::sin(2 * a), r * std::cos(a));
    }
    return pts;
}

// Length summed over a fine polyline of evaluated points.
double PolylineLength(const SplineComputer& s, double from, double to, int n = 20000) {
    double len = 0;
    Vec3 prev = s.EvaluatePosition(from);
    for (int i = 1; i <= n; ++i) {
        Vec3 p = s.EvaluatePosition(from + (to - from) * i / n);
        len += glm::distance(prev, p);
        prev = p;
    }
    return len;
}

TEST(SplineTest, LengthsOfKnownCurves) {
    Harness h;
    struct Case { const char* what; std::vector<Vec3> pts; Type type; bool closed; float length; };
    std::vector<Case> cases = {
        {"closed linear square", {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}, Type::Linear, true, 40},
        {"open linear, uneven points", {{0, 0, 0}, {0, 0, 1}, {0, 0, 10}}, Type::Linear, false, 10},
        {"Catmull-Rom through evenly spaced collinear points", {{0, 0, 0}, {0, 0, 10}, {0, 0, 20}, {0, 0, 30}}, Type::CatmullRom, false, 30},
        {"B-spline through evenly spaced collinear points", {{0, 0, 0}, {0, 10, 0}, {0, 20, 0}}, Type::BSpline, false, 20},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* s = MakeSpline(c.pts, c.type, c.closed);
        EXPECT_NEAR(s->length(), c.length, 1e-3f);
        EXPECT_NEAR(s->CalculateLength(0.25, 0.75), c.length / 2, 1e-3f);
    }
    // A curved track: the integrated length matches a fine polyline through evaluated points.
    for (Type t : {Type::CatmullRom, Type::BSpline}) {
        auto* s = MakeSpline(WindingTrack(24), t, true);
        EXPECT_NEAR(s->length(), PolylineLength(*s, 0, 1), s->length() * 1e-4);
        // Percent is a fraction of length: a quarter of the fraction range is a quarter of the length.
        EXPECT_NEAR(PolylineLength(*s, 0.5, 0.75), s->length() / 4, s->length() * 1e-3);
    }
}

TEST(SplineTest, EvaluationEndsFramesAndRawSamples) {
    Harness h;
    std::vector<Vec3> pts = {{0, 0, 0}, {0, 0, 10}, {10, 0, 20}, {20, 0, 20}};
    for (Type t : {Type::CatmullRom, Type::BSpline, Type::Linear}) {
        SCOPED_TRACE(int(t));
        auto* s = MakeSpline(pts, t);
        ExpectNear(s->Evaluate(0).position, pts.front());
        ExpectNear(s->Evaluate(1).position, pts.back());
        // Flat track: up is world up, starting along +Z the right vector is +X.
        SplineSample a = s->Evaluate(0);
        ExpectNear(a.direction, {0, 0, 1});
        ExpectNear(a.up, {0, 1, 0});
        ExpectNear(a.right, {1, 0, 0});
        ExpectNear(a.rotation() * math::kForward, a.direction);
        EXPECT_EQ(s->sampleCount(), 3 * 10 + 1);  // 3 segments of sampleRate 10, plus the end
        s->SetClosed(true);
        EXPECT_EQ(s->sampleCount(), 4 * 10 + 1);
        ExpectNear(s->Evaluate(1).position, s->Evaluate(0).position);
        s->SetSampleRate(4);
        EXPECT_EQ(s->sampleCount(), 4 * 4 + 1);
        // Closed: the last raw sample is back at the start (a closed B-spline does not pass through
        // its control points, so compare with the curve's own start).
        ExpectNear(s->GetSampleRaw(s->sampleCount() - 1).position, s->Evaluate(0).position);
    }
    // Banked point normals tilt the up vector; a single point evaluates to itself.
    auto* banked = MakeSpline({{0, 0, 0}, {0, 0, 10}}, Type::Linear);
    banked->SetPoint(0, SplinePoint({0, 0, 0}, {1, 1, 0}));
    banked->SetPoint(1, SplinePoint({0, 0, 10}, {1, 1, 0}));
    ExpectNear(banked->Evaluate(0.5).up, glm::normalize(Vec3(1, 1, 0)));
    auto* single = MakeSpline({{3, 4, 5}}, Type::CatmullRom);
    ExpectNear(single->Evaluate(0.7).position, {3, 4, 5});
    EXPECT_EQ(single->length(), 0);
}

TEST(SplineTest, ProjectionOfEvaluatedPointsReturnsTheirFraction) {
    Harness h;
    for (Type t : {Type::CatmullRom, Type::BSpline, Type::Linear}) {
        SCOPED_TRACE(int(t));
        auto* s = MakeSpline(WindingTrack(30), t, true);
        for (int i = 1; i < 200; ++i) {
            double p = i / 200.0 + 0.0013;
            SplineSample e = s->Evaluate(p);
            EXPECT_NEAR(s->Project(e.position), p, 1e-6);
            // Beside the road (3 m right, 1 m up) the projection is still the same place.
            if (t != Type::Linear) {
                EXPECT_NEAR(s->Project(e.position + 3.0f * e.right + e.up), p, 2e-5);
            }
        }
    }
}

TEST(SplineTest, ProjectionKeepsToTheGivenRange) {
    Harness h;
    auto* s = MakeSpline({{0, 0, 0}, {0, 0, 50}, {0, 0, 100}}, Type::CatmullRom);
    EXPECT_NEAR(s->Project({0, 0, 90}, 0, 0.5), 0.5, 1e-6);
    EXPECT_NEAR(s->Project({0, 0, 10}, 0.3, 1), 0.3, 1e-6);
    EXPECT_NEAR(s->Project({2, 0, 70}, 0.3, 1), 0.7, 1e-5);
    EXPECT_NEAR(s->Project({0, 0, -20}), 0, 1e-9);
    EXPECT_NEAR(s->Project({0, 0, 130}), 1, 1e-9);
}

TEST(SplineTest, HintedProjectionNeverRunsBackwardsAndMatchesAFullSearch) {
    Harness h;
    auto* s = MakeSpline(WindingTrack(60), Type::CatmullRom, true);
    SplineComputer::Hint hint;
    SplineSample r;
    double prev = 0;
    int laps = 0;
    // Drive two and a half laps in small steps while weaving across a 10 m wide road.
    for (int i = 1; i <= 25000; ++i) {
        double p = std::fmod(i / 10000.0, 1.0);
        SplineSample e = s->Evaluate(p);
        Vec3 car = e.position + e.right * float(4.5 * std::sin(i * 0.01)) + e.up * 0.5f;
        s->Project(r, car, hint);
        if (r.percent + 0.5 < prev) {
            ++laps;  // crossed the start line
        } else {
            ASSERT_GE(r.percent, prev - 1e-9) << "step " << i;
        }
        prev = r.percent;
        if (i % 500 == 0) {
            EXPECT_NEAR(r.percent, s->Project(car), 1e-9);
        }
    }
    EXPECT_EQ(laps, 2);
    // A jump across the map (a rebirth) is searched anew.
    SplineSample far = s->Evaluate(0.6);
    s->Project(r, far.position, hint);
    EXPECT_NEAR(r.percent, 0.6, 1e-6);
    // Moving the points rebuilds the curve, and the hint does not point into the old one.
    s->SetPointPosition(0, s->GetPoint(0).position + Vec3(0, 0, 30));
    s->Project(r, far.position, hint);
    EXPECT_NEAR(r.percent, s->Project(far.position), 1e-9);
}

TEST(SplineTest, HintedProjectionWalksFarWithinTheJumpDistance) {
    Harness h;
    // Short table steps (about 0.2 m), so a jump just inside the jump distance walks ~90 steps,
    // both ways, across the start of the closed curve too.
    auto* s = MakeSpline(WindingTrack(200), Type::CatmullRom, true);
    const double along = 19.0 / s->length();
    SplineComputer::Hint hint;
    SplineSample r;
    int i = 0;
    for (double p : {0.98, 0.98 + along, 0.98 + 2 * along, 0.98 + along, 0.98, 0.98 - along, 0.5, 0.5 + along}) {
        SCOPED_TRACE(i++);
        SplineSample e = s->Evaluate(std::fmod(p, 1.0));
        Vec3 car = e.position + e.right * 3.0f + e.up * 0.5f;
        s->Project(r, car, hint);
        SplineSample full;
        s->Project(full, car);
        EXPECT_NEAR(r.percent, full.percent, 1e-9);
        EXPECT_NEAR(r.percent, e.percent, 1e-4);
    }
}

void ExpectSameBits(const SplineSample& a, const SplineSample& b) {
    EXPECT_EQ(a.position, b.position);
    EXPECT_EQ(a.direction, b.direction);
    EXPECT_EQ(a.up, b.up);
    EXPECT_EQ(a.right, b.right);
    EXPECT_EQ(a.size, b.size);
    EXPECT_EQ(a.percent, b.percent);
}

TEST(SplineTest, DeferredProjectionMakesTheSampleProjectGaveEvenAfterTheCurveChanged) {
    Harness h;
    std::vector<SplinePoint> points;
    for (const Vec3& p : WindingTrack(30)) points.emplace_back(p, Vec3(0.2f, 1, 0), 1.5f);
    points[4].size = 3;
    points[5].normal = Vec3(0, 1, 1);
    auto* s = GameObject::Create("spline")->AddComponent<SplineComputer>();
    s->SetPoints(points);
    s->SetClosed(true);
    // On a cusp (a repeated point) the direction comes from the chord around the place.
    auto* cusp = MakeSpline({{0, 0, 0}, {0, 0, 10}, {0, 0, 10}, {10, 0, 10}}, Type::Linear);
    struct Case { SplineComputer* spline; Vec3 point; };
    for (Case c : {Case{s, s->Evaluate(0.14).position + Vec3(2, 1, 0)}, Case{s, s->Evaluate(0.999).position},
                   Case{cusp, {-0.3f, 0, 10.5f}}}) {
        SCOPED_TRACE(c.point.z);
        SplineComputer::Hint eagerHint, deferredHint;
        SplineSample eager, made;
        SplineComputer::DeferredSample deferred;
        c.spline->Project(eager, c.point, eagerHint);
        c.spline->ProjectDeferred(deferred, c.point, deferredHint);
        EXPECT_EQ(deferred.percent, eager.percent);
        EXPECT_EQ(deferredHint.step, eagerHint.step);
        // The curve moves and is rebuilt before the sample is made.
        c.spline->SetPointPosition(1, c.spline->GetPoint(1).position + Vec3(0, 8, 0));
        c.spline->Rebuild();
        SplineComputer::Complete(deferred, made);
        ExpectSameBits(made, eager);
    }
    // A curve without segments.
    auto* lone = MakeSpline({{1, 2, 3}}, Type::CatmullRom);
    SplineComputer::Hint hint;
    SplineSample eager, made;
    SplineComputer::DeferredSample deferred;
    lone->Project(eager, {5, 5, 5}, hint);
    lone->ProjectDeferred(deferred, {5, 5, 5}, hint);
    SplineComputer::Complete(deferred, made);
    ExpectSameBits(made, eager);
    EXPECT_EQ(hint.step, -1);
}

TEST(SplineTest, HintedProjectionStaysOnItsOwnLegUnderABridge) {
    Harness h;
    // A figure eight whose second leg crosses over the first on a bridge 4 m up.
    std::vector<Vec3> pts;
    for (int i = 0; i < 40; ++i) {
        float t = 6.2831853f * i / 40;
        pts.emplace_back(100 * std::sin(t), 2 - 2 * std::cos(t), 100 * std::sin(t) * std::cos(t));
    }
    auto* s = MakeSpline(pts, Type::CatmullRom, true);
    SplineComputer::Hint hint;
    SplineSample r;
    bool globalJumped = false;
    // Drive the lower leg through the crossing (percent near 0) keeping 4.5 m to the side, toward
    // where the bridge runs overhead.
    for (int i = -300; i <= 300; ++i) {
        double p = std::fmod(1.0 + i / 20000.0, 1.0);
        SplineSample e = s->Evaluate(p);
        Vec3 car = e.position + e.right * 4.5f + e.up * 0.5f;
        s->Project(r, car, hint);
        double d = std::fabs(r.percent - p);
        ASSERT_LT(std::min(d, 1 - d), 2e-3) << "step " << i;
        double g = std::fabs(s->Project(car) - p);
        if (std::min(g, 1 - g) > 0.1) globalJumped = true;
    }
    EXPECT_TRUE(globalJumped);  // a search of the whole spline would have put the car on the bridge
}

TEST(SplineTest, LocalSpaceCurveFollowsItsObject) {
    Harness h;
    auto* s = MakeSpline({{0, 0, 0}, {0, 0, 10}}, Type::Linear);
    s->SetSpace(SplineComputer::Space::Local);
    ExpectNear(s->GetPoint(1, SplineComputer::Space::Local).position, {0, 0, 10});
    s->transform().SetPosition({5, 0, 0});
    ExpectNear(s->Evaluate(1).position, {5, 0, 10});
    ExpectNear(s->GetPoint(1).position, {5, 0, 10});
    EXPECT_NEAR(s->Project({5, 0, 5}), 0.5, 1e-6);
}

TEST(SplineProjectorTest, ObjectRidesAheadOfTheTargetAndReportsItsFraction) {
    Harness h;
    auto* s = MakeSpline({{0, 0, 0}, {0, 0, 100}, {100, 0, 200}}, Type::CatmullRom);
    auto* car = GameObject::Create("car");
    auto* proj = GameObject::Create("projector")->AddComponent<SplineProjector>();
    proj->SetSpline(s);
    proj->projectTarget = &car->transform();
    proj->offsetAhead = 10;
    car->transform().SetPosition({2, 0, 30});
    h.Step();
    double p = proj->GetPercent();
    EXPECT_NEAR(p, s->Project({2, 0, 30}), 1e-9);
    EXPECT_NEAR(s->CalculateLength(p, s->Project(proj->transform().position())), 10, 1e-3);
    ExpectNear(proj->transform().forward(), s->Evaluate(s->Travel(p, 10)).direction);
    // Travel stops at the end of an open spline.
    car->transform().SetPosition({100, 0, 199});
    h.Step();
    ExpectNear(proj->transform().position(), {100, 0, 200});
    // Without a target nothing moves; an unbound tracer reports no projection.
    proj->projectTarget = nullptr;
    car->transform().SetPosition({0, 0, 0});
    h.Step();
    ExpectNear(proj->transform().position(), {100, 0, 200});
    SplineSample out;
    proj->SetSpline(nullptr);
    EXPECT_FALSE(proj->Project({0, 0, 0}, out));
}

TEST(SplineProjectorTest, ResultIsTheTargetsOwnSampleAlsoWhenTheSplineChangedSince) {
    Harness h;
    auto* s = MakeSpline(WindingTrack(20), Type::CatmullRom, true);
    auto* car = GameObject::Create("car");
    auto* proj = GameObject::Create("projector")->AddComponent<SplineProjector>();
    proj->SetSpline(s);
    proj->projectTarget = &car->transform();
    proj->offsetAhead = 10;
    const Vec3 at = s->Evaluate(0.3).position + Vec3(1, 0.5f, 0);
    car->transform().SetPosition(at);
    h.Step();
    SplineSample before;
    s->Project(before, at);
    EXPECT_EQ(proj->GetPercent(), before.percent);
    // Asked for only after the spline moved: still the sample of the projection that was made.
    s->SetPointPosition(6, s->GetPoint(6).position + Vec3(0, 0, 25));
    ExpectSameBits(proj->result(), before);
    // The next frame projects on the moved spline.
    h.Step();
    SplineSample after;
    s->Project(after, at);
    EXPECT_NE(after.percent, before.percent);
    ExpectSameBits(proj->result(), after);
    EXPECT_NEAR(s->CalculateLength(after.percent, s->Project(proj->transform().position())), 10, 1e-3);
}

}  // namespace
