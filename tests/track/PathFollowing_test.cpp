#include <gtest/gtest.h>

#include <vector>

#include "RoadFixture.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/headless/Harness.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "platform/spline/SplineComputer.h"
#include "track/NavPath.h"
#include "track/PIDController.h"
#include "track/S_Path.h"
#include "track/SplineMovementWithVelocity.h"
#include "track/TargetPointMover.h"

using namespace nl;

namespace {

void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(PIDControllerTest, Seek) {
    PIDController pid;
    const float h = 0.02f;
    // Error 1: integral 0.02, derivative 1 / 0.02 = 50 → 0.8 + 0.000004 + 5 → clamped to 2.
    EXPECT_FLOAT_EQ(pid.Seek(1, 0, h), 2);
    EXPECT_FLOAT_EQ(pid.integral, 0.02f);
    // Error 0 after error 1: only the integral and derivative terms, −5 → clamped to −1.
    EXPECT_FLOAT_EQ(pid.Seek(3, 3, h), -1);
    // Same sequence with a gentle derivative gain shows the unclamped terms.
    PIDController soft;
    soft.dCoeff = 0.001f;
    soft.Seek(1, 0, h);
    EXPECT_NEAR(soft.Seek(3, 3, h), 0.0002f * 0.02f + 0.001f * (0 - 1) / h, 1e-7f);
    EXPECT_EQ(soft.lastProportional, 0);
    // The physics step is the default step time.
    PIDController step;
    step.dCoeff = 0;
    EXPECT_NEAR(step.Seek(0.5f, 0), 0.8f * 0.5f + 0.0002f * 0.5f * 0.02f, 1e-7f);
}

TEST(TargetPointMoverTest, ArrivalRoundsHalvesToEven) {
    Harness h;
    auto* m = GameObject::Create("point")->AddComponent<TargetPointMover>();
    struct Case { float x, target; bool arrived; };
    std::vector<Case> cases = {
        {2.5f, 2, true},    // 2.5 rounds to 2
        {2.4f, 2, true},
        {3.5f, 4, true},    // 3.5 rounds to 4
        {2.6f, 2, false},
        {-2.5f, -2, true},
        {0.49f, 0, true},
        {1.5f, 1, false},   // 1.5 rounds to 2
    };
    for (auto& c : cases) {
        m->transform().SetLocalPosition({c.x, 0, 0});
        m->_targetOffset = c.target;
        EXPECT_EQ(m->IsPointAchiveToTargetOffset(), c.arrived) << c.x << " vs " << c.target;
    }
}

TEST(TargetPointMoverTest, MoveSlidesWithinTheLimitAndPushesBackBeyondIt) {
    Harness h;
    auto* m = GameObject::Create("point")->AddComponent<TargetPointMover>();
    Transform& t = m->transform();
    h.Step(1, 0.1f);  // Time::deltaTime is now 0.1 s
    struct Case { const char* what; float x, input, expectX; };
    // criticalOffset 3, offsetSpeed 10 → 1 m per call at full input.
    std::vector<Case> cases = {
        {"inside the limit: follows the input", 1, 1, 2},
        {"inside the limit, the other way", 1, -0.5f, 0.5f},
        {"at the limit: input back toward the centre still moves", 3.2f, -1, 2.2f},
        {"at the limit, pushing outward: nothing", 3.2f, 1, 3.2f},
        {"far out on the right: pushed back", 4, 1, 3},
        {"far out on the left: pushed back", -4, -1, -3},
    };
    for (auto& c : cases) {
        t.SetLocalPosition({c.x, 0, 0});
        m->Move(3, 10, c.input);
        EXPECT_NEAR(t.localPosition().x, c.expectX, 1e-4f) << c.what;
    }
    // Smooth move: lerp by offsetSpeed × dt.
    t.SetLocalPosition({0, 0, 0});
    m->MoveToNewTargetPosition(5, 4);  // factor 0.5
    ExpectNear(t.localPosition(), {2, 0, 0});
    EXPECT_EQ(m->_targetOffset, 4);
    m->MoveToNewTargetPosition(50, 4);  // factor clamped to 1
    ExpectNear(t.localPosition(), {4, 0, 0});
    // Re-enabling resets the rest position.
    m->_startPosition = {1, 1, 1};
    m->SetEnabled(false);
    m->SetEnabled(true);
    ExpectNear(m->_startPosition, {0, 0, 0});
}

TEST(S_PathTest, ProgressProjectorAheadAndSmoothLateralMove) {
    Harness h;
    auto* track = GameObject::Create("track")->AddComponent<SplineComputer>();
    track->SetPoints({SplinePoint({0, 0, 0}), SplinePoint({0, 0, 100}), SplinePoint({50, 0, 200}), SplinePoint({150, 0, 250})});
    GameObject* car = GameObject::Create("car");
    GameObject::Create("body", &car->transform());
    S_Path* path = S_Path::CreateRig(car->transform(), 6);
    EXPECT_EQ(car->transform().GetChild(0), &path->transform());
    path->Initialize(&car->transform(), track);
    double last = path->GetCurrentProgress_D();
    for (int i = 1; i <= 100; ++i) {
        SplineSample s = track->Evaluate(i / 100.0 * 0.9);
        car->transform().SetPositionAndRotation(s.position + s.right * 1.5f, s.rotation());
        h.Step();
        ASSERT_GT(path->GetCurrentProgress_D(), last);
        last = path->GetCurrentProgress_D();
    }
    EXPECT_NEAR(path->GetCurrentProgress(), 0.9, 1e-4);
    // The projector rides 6 m ahead on the centre line.
    double ahead = track->Project(path->CurrentProjector()->position());
    EXPECT_NEAR(track->CalculateLength(last, ahead), 6, 1e-2);
    EXPECT_LT(glm::distance(track->EvaluatePosition(ahead), path->CurrentProjector()->position()), 1e-3f);

    // A smooth move to lane 3; manual moves wait until it has arrived.
    path->SetNewTargetOffset(6, 3);
    path->SetNewTargetOffset(6, -3);  // ignored while running
    EXPECT_TRUE(path->_isMovingToNewTargetPosition);
    path->ChangeHorizontalOffset(10, 50, 1);
    EXPECT_NEAR(path->TargetPoint()->localPosition().x, 0, 1e-5f);
    EXPECT_EQ(path->_offsetSpeed, 50);
    path->_offsetSpeed = 6;
    ASSERT_TRUE(h.RunUntil([&] { return !path->_isMovingToNewTargetPosition; }, 200));
    EXPECT_NEAR(path->TargetPoint()->localPosition().x, 3, 0.5f);
    EXPECT_TRUE(path->IsPointAchiveToTargetOffset());
    // The target point sits beside the projector: its projection is where the projector is.
    const SplineSample& ts = path->GetProjectorTargetSample();
    EXPECT_NEAR(ts.percent, ahead, 1e-3);
    EXPECT_NEAR(glm::dot(path->TargetPoint()->position() - ts.position, ts.right), path->TargetPoint()->localPosition().x, 1e-2f);
}

TEST(NavPathTest, PointsNormalsAndDistances) {
    Harness h;
    // One sample: one point, distance 0, no direction.
    SplineSample one;
    one.position = {1, 2, 3};
    one.up = {0, 0, 0};
    {
        LogCapture log;
        NavPath path({one});
        ASSERT_EQ(path.PathPoints.size(), 1u);
        EXPECT_EQ(path.TotalDistance, 0);
        EXPECT_EQ(path.PathPoints[0].distance, 0);
        ExpectNear(path.GetDirect(0), {0, 0, 0});
        ExpectNear(path.GetNormal(0), {0, 1, 0});  // a zero up becomes world up
        EXPECT_TRUE(log.Contains("无法检测路径点 (1.00, 2.00, 3.00),第1点的法线"));
    }
    test::Road({0, 0, 5}, {10, 1, 20});  // |x| <= 5, z from -5 to 15
    std::vector<SplineSample> samples(3);
    samples[0].position = {0, 0.5f, 0};
    samples[1].position = {0, 0.5f, 10};
    samples[2].position = {20, 0.5f, 10};  // off the road
    for (auto& s : samples) s.up = {0, 2, 0};
    LogCapture log;
    NavPath path(samples);
    EXPECT_EQ(log.Count("无法检测路径点"), 1);
    EXPECT_TRUE(log.Contains("第3点的法线"));
    EXPECT_NEAR(path.TotalDistance, 30, 1e-4f);
    EXPECT_NEAR(path.GetLocalDistance(2), 20, 1e-4f);
    EXPECT_EQ(path.GetLocalDistance(0), 0);
    EXPECT_EQ(path.GetLocalDistance(3), 0);
    ExpectNear(path.GetDirect(0), {0, 0, 1});
    ExpectNear(path.GetDirect(2), {1, 0, 0});  // the last point looks on from the previous one
    ExpectNear(path.GetLastPointDirect(2), {1, 0, 0});
    ExpectNear(path.GetTangent(0), {1, 0, 0});  // normal × direct: right of the travel
    ExpectNear(path.GetNormal(2), {0, 1, 0});
    EXPECT_FALSE(path.IsValid(3));
    ExpectNear(path.GetDirect(-1), {0, 0, 0});
    // Moved points get new distances.
    path.PathPoints[2].point = {0, 0.5f, 30};
    path.RecalculateDistances();
    EXPECT_NEAR(path.TotalDistance, 30, 1e-4f);
}

TEST(SplineMovementWithVelocityTest, BodyRidesTheSplineWithThePointerOffset) {
    Harness h;
    Input::Install();
    auto* spline = GameObject::Create("rail")->AddComponent<SplineComputer>();
    spline->SetPoints({SplinePoint({0, 0, 0}), SplinePoint({0, 0, 50}), SplinePoint({30, 0, 100})});
    GameObject* ball = GameObject::Create("ball");
    ball->transform().SetPosition({0.5f, 0, 2});
    auto* body = ball->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    auto* mover = GameObject::Create("mover")->AddComponent<SplineMovementWithVelocity>();
    mover->moveSpline = spline;
    mover->movingObject = &ball->transform();
    h.Step(30, 0.02f);  // 30 physics steps
    double p = spline->Project(ball->transform().position());
    SplineSample s = spline->Evaluate(p);
    EXPECT_LT(glm::distance(s.position, ball->transform().position()), 0.05f);  // on the spline
    // Each step places the body one step ahead and the physics step then moves it by its
    // velocity: 2 × 5 m/s × 0.02 s per step, from z = 2.
    EXPECT_NEAR(spline->CalculateLength(0, p), 2 + 30 * 2 * 0.02f * 5, 0.1f);
    ExpectNear(body->velocity(), s.direction * 5.0f, 0.05f);
    ExpectNear(ball->transform().forward(), s.direction, 0.01f);
    // Dragging right moves the body right of the spline, up to maxOffset.
    Input::FeedMouseButton(0, true, {100, 100});
    h.Step(1, 0.02f);
    Input::FeedMouseMove({300, 100});  // 200 px → 20 axis units × 5 × 0.02 s = 2 m
    h.Step(1, 0.02f);
    EXPECT_NEAR(mover->currentOffset, 2, 1e-4f);
    Input::FeedMouseMove({700, 100});
    h.Step(1, 0.02f);
    EXPECT_NEAR(mover->currentOffset, 2, 1e-4f);  // clamped
    Input::FeedMouseButton(0, false, {700, 100});
    h.Step(5, 0.02f);
    p = spline->Project(ball->transform().position());
    s = spline->Evaluate(p);
    EXPECT_NEAR(glm::dot(ball->transform().position() - s.position, s.right), 2, 0.05f);
    Input::Reset();
}

}  // namespace
