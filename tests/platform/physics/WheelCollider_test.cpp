// Wheel colliders: suspension, tyre curve, ground contact and pose.
#include <gtest/gtest.h>

#include <cmath>

#include "TestTrack.h"
#include "platform/headless/Harness.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

namespace nl {
namespace {

using testing::TestTrack;

TEST(WheelFrictionCurve, RisesToTheExtremumThenFallsToTheAsymptote) {
    WheelFrictionCurve sideways{0.2f, 1.0f, 0.5f, 0.75f, 3.0f};  // the game's sideways curve
    struct Row {
        float slip, grip;
    };
    const Row rows[] = {
        {0.0f, 0.0f},     // no slip, no force
        {0.1f, 1.5f},     // half way up: half the peak × stiffness
        {0.2f, 3.0f},     // the peak
        {-0.2f, 3.0f},    // the sign of the slip does not matter
        {0.35f, 2.625f},  // half way down toward the asymptote
        {0.5f, 2.25f},    // the asymptote
        {3.0f, 2.25f},    // and it stays there
    };
    for (const Row& r : rows) EXPECT_NEAR(sideways.Evaluate(r.slip), r.grip, 1e-4f) << "slip " << r.slip;
}

TEST(WheelCollider, CarRestsAtTheTargetPositionAndReportsItsGround) {
    Harness h;
    TestTrack track;
    track.Straight(100);
    auto* car = TestTrack::MakeCar({0, 0, 20}, 0, 100);
    car->KillEngine();  // parked
    h.RunFor(2);
    for (auto& w : car->wheels()) {
        ASSERT_TRUE(w->isGrounded());
        WheelHit hit;
        ASSERT_TRUE(w->GetGroundHit(hit));
        EXPECT_NEAR(hit.point.y, 0, 1e-3f);
        EXPECT_NEAR(hit.normal.y, 1, 1e-3f);
        EXPECT_EQ(hit.collider->name(), "straight");
        EXPECT_NEAR(hit.force, car->rigidbody()->mass() * 9.81f / 4, 60);  // each carries a quarter
        Vec3 pos;
        Quat rot;
        w->GetWorldPose(pos, rot);
        // Target position 0.5 of 0.3 m: the wheel centre 0.15 m below the top of its travel,
        // its bottom on the road.
        EXPECT_NEAR(glm::length(w->transform().position() - pos), 0.15f, 0.01f);
        EXPECT_NEAR(pos.y, w->radius, 0.01f);
        EXPECT_NEAR(w->rpm(), 0, 0.5f);
    }
    // Lifted off the ground the wheels hang and report nothing.
    car->transform().SetPosition({0, 5, 20});
    h.Step(3);
    auto& fl = car->wheels()[0];
    EXPECT_FALSE(fl->isGrounded());
    WheelHit none;
    EXPECT_FALSE(fl->GetGroundHit(none));
    EXPECT_FALSE(car->isGrounded());
}

TEST(WheelCollider, SpinsWithTheRoadAndTurnsWithItsSteerAngle) {
    Harness h;
    TestTrack track;
    track.Straight(300);
    auto* car = TestTrack::MakeCar({0, 0, 20}, 0, 72);
    auto in = std::make_shared<VehicleInputs>();
    in->throttle = 1;
    car->OverrideInputs(in);
    h.RunFor(8);
    float v = glm::length(car->rigidbody()->velocity());
    ASSERT_GT(v, 15);
    for (auto& w : car->wheels()) EXPECT_NEAR(w->rotationSpeed() * w->radius, v, 0.1f * v);
    // Front wheels steered 10° right: the car turns right (clockwise seen from above).
    car->wheels()[0]->steerAngle = car->wheels()[1]->steerAngle = 10;
    Vec3 before = car->transform().forward();
    h.RunFor(0.5f);
    EXPECT_GT(math::SignedAngle(before, car->transform().forward(), math::kUp), 5);
    Vec3 p;
    Quat q;
    car->wheels()[0]->GetWorldPose(p, q);
    // The axle turned with the steering (the spin turns about the axle itself).
    EXPECT_NEAR(math::SignedAngle(car->transform().right(), q * math::kRight, car->transform().up()), 10, 1.0f);
}

}  // namespace
}  // namespace nl
