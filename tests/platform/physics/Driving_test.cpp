// A car driven headless over the test track with fixed inputs: what a player would see.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "TestTrack.h"
#include "platform/core/Time.h"
#include "platform/headless/Harness.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

namespace nl {
namespace {

using testing::GripSwitch;
using testing::LaneKeeper;
using testing::TestTrack;

// The road right below the car (world down), or a huge depth when there is none.
float HeightAboveRoad(VehiclePhysics* car) {
    Vec3 p = car->transform().position();
    RaycastHit hit;
    if (!Physics::Raycast(p + Vec3(0, 0.5f, 0), {0, -1, 0}, hit, 100, 1u << TestTrack::kRoadLayer)) return -1e6f;
    return p.y - hit.point.y;
}

struct Drive {
    Harness h;
    TestTrack track;
    VehiclePhysics* car = nullptr;
    std::shared_ptr<VehicleInputs> inputs = std::make_shared<VehicleInputs>();

    void Start(const Vec3& at, float maxSpeed, bool keepLane = true) {
        car = TestTrack::MakeCar(at, 0, maxSpeed);
        car->OverrideInputs(inputs);
        if (keepLane) car->gameObject().AddComponent<LaneKeeper>()->route = &track.route;
        h.Step(30);  // settle on the springs
    }
    Vec3 pos() const { return car->transform().position(); }
    Vec3 up() const { return car->transform().up(); }
};

TEST(Driving, AcceleratesToItsTopSpeedOnTheStraightThenBrakesToAStop) {
    Drive d;
    d.track.Straight(1600);
    d.Start({0, 0, 10}, 200);
    EXPECT_NEAR(HeightAboveRoad(d.car), 0.6f, 0.1f);  // resting on its wheels
    EXPECT_TRUE(d.car->isGrounded());
    d.inputs->throttle = 1;
    float t0 = Time::time(), to100 = -1, top = 0;
    for (int i = 0; i < 60 * 45 && d.car->speed() < 195; ++i) {
        d.h.Step(1);
        if (to100 < 0 && d.car->speed() >= 100) to100 = Time::time() - t0;
        top = std::max(top, d.car->speed());
        ASSERT_GT(HeightAboveRoad(d.car), 0.2f) << "below the road at " << i;
    }
    EXPECT_GT(to100, 0);
    EXPECT_LT(to100, 5.0f) << "0-100 km/h is brisk";
    EXPECT_GE(top, 0.9f * 200);
    // Held at full throttle it stays at (not beyond) its top speed.
    d.h.RunFor(3);
    EXPECT_LE(d.car->speed(), 203);
    EXPECT_GE(d.car->speed(), 185);
    EXPECT_GT(d.up().y, 0.98f);
    EXPECT_LT(std::abs(d.pos().x), 2);  // kept to its lane
    // Braking: stopped within a few seconds, and it stays stopped.
    d.inputs->throttle = 0;
    d.inputs->brake = 1;
    bool stopped = d.h.RunUntil([&] { return d.car->speed() < 1; }, 60 * 8);
    EXPECT_TRUE(stopped);
    float z = d.pos().z;
    d.h.RunFor(1);
    EXPECT_NEAR(d.pos().z, z, 0.1f);
    EXPECT_NEAR(HeightAboveRoad(d.car), 0.6f, 0.1f);
}

TEST(Driving, BoostRaisesTheTopSpeedAndItSettlesBackAfterwards) {
    Drive d;
    d.track.Straight(2500);
    d.Start({0, 0, 10}, 150);
    d.inputs->throttle = 1;
    d.h.RunFor(15);
    EXPECT_NEAR(d.car->speed(), 150, 4);
    // The nitro: twice the final drive, 45 km/h of boost speed on top of the same maximum.
    d.car->finalRatio = 2 * d.car->settings.finalDriveRatio;
    d.car->boostSpeed = 45;
    d.car->SetMaxSpeed(150);
    d.h.RunFor(8);
    EXPECT_GT(d.car->speed(), 0.9f * 195);
    EXPECT_LE(d.car->speed(), 198);
    // Over: back to the base maximum within a few seconds, still on its wheels.
    d.car->finalRatio = d.car->settings.finalDriveRatio;
    d.car->boostSpeed = 0;
    d.car->SetMaxSpeed(150);
    d.h.RunFor(6);
    EXPECT_NEAR(d.car->speed(), 150, 4);
    EXPECT_GT(d.up().y, 0.98f);
    EXPECT_NEAR(HeightAboveRoad(d.car), 0.6f, 0.1f);
}

TEST(Driving, ClearsTheRampAndLandsUpright) {
    Drive d;
    d.track.Ramp(200, 25, 6);
    d.track.Straight(700);
    d.Start({0, 0, 10}, 130);
    d.inputs->throttle = 1;
    float airTime = 0, highest = 0;
    bool landed = false;
    for (int i = 0; i < 60 * 20 && d.pos().z < 420; ++i) {
        d.h.Step(1);
        Vec3 p = d.pos();
        highest = std::max(highest, p.y);
        if (p.z > 226 && !d.car->isGrounded()) airTime += 1.0f / 60;
        if (airTime > 0.5f && d.car->isGrounded()) landed = true;
    }
    EXPECT_GT(highest, 6.5f) << "left the ramp top and flew";
    EXPECT_GT(airTime, 0.8f);
    EXPECT_TRUE(landed);
    d.h.RunFor(2);
    EXPECT_GT(d.up().y, 0.97f) << "on its wheels after the landing";
    EXPECT_TRUE(d.car->isGrounded());
    EXPECT_NEAR(HeightAboveRoad(d.car), 0.6f, 0.15f);
    EXPECT_GT(d.car->speed(), 100);
}

TEST(Driving, TakesTheBankedTurnWithoutSpinning) {
    Drive d;
    d.track.Straight(150);
    d.track.BankedTurn(50, 180, 20);
    d.track.Straight(300);
    d.Start({0, 0, 10}, 110);
    d.inputs->throttle = 1;
    float worstSlip = 0, worstOffset = 0;
    auto* keeper = d.car->GetComponent<LaneKeeper>();
    for (int i = 0; i < 60 * 25 && d.pos().z > -100 && keeper->index < int(d.track.route.size()) - 150; ++i) {
        d.h.Step(1);
        Vec3 v = d.car->rigidbody()->velocity();
        if (glm::length(v) > 5) {
            Vec3 flatV = math::ProjectOnPlane(v, d.up());
            worstSlip = std::max(worstSlip, math::Angle(flatV, d.car->transform().forward()));
        }
        worstOffset = std::max(worstOffset, glm::length(d.track.route[size_t(keeper->index)] - d.pos()));
        ASSERT_GT(d.up().y, 0.8f) << "rolled over at " << i;
    }
    EXPECT_LT(d.car->transform().forward().z, -0.95f) << "came out heading back";
    EXPECT_LT(worstSlip, 12.0f) << "never slid sideways much, let alone spun";
    EXPECT_LT(worstOffset, 4.0f) << "stayed on the 10 m wide road";
    EXPECT_GT(d.car->speed(), 90);
    EXPECT_GT(HeightAboveRoad(d.car), 0.3f);
}

// Loop of radius 12: to stay on at the top without grip a car needs about 39 km/h there; this one
// tops out at 30.
void DriveTheLoop(bool markersOn, float& highest, bool& upsideDownAtTop, Vec3& end, bool& gripAtEnd) {
    Drive d;
    d.track.Straight(120);
    d.track.Loop(12, 12);
    Vec3 exit = d.track.cursor;
    d.track.Straight(200);
    d.Start({0, 0, 10}, 30);
    d.car->gameObject().AddComponent<GripSwitch>()->enabledMarkers = markersOn;
    d.inputs->throttle = 1;
    highest = 0;
    upsideDownAtTop = false;
    for (int i = 0; i < 60 * 40 && d.pos().z < exit.z + 80; ++i) {
        d.h.Step(1);
        highest = std::max(highest, d.pos().y);
        if (d.pos().y > 20 && d.up().y < -0.9f) upsideDownAtTop = true;
    }
    d.h.RunFor(1);
    end = d.pos() - exit;
    gripAtEnd = d.car->gripGround;
    if (markersOn) {
        EXPECT_GT(d.up().y, 0.97f);
        EXPECT_GT(HeightAboveRoad(d.car), 0.3f);
    }
}

TEST(Driving, CompletesTheLoopWithGripGroundAndFallsOutWithout) {
    float highest;
    bool top;
    Vec3 end;
    bool grip;
    DriveTheLoop(true, highest, top, end, grip);
    EXPECT_TRUE(top) << "drove upside down across the top";
    EXPECT_GT(end.z, 60) << "out of the loop and down the exit straight";
    EXPECT_LT(std::abs(end.x), 2.5f);
    EXPECT_FALSE(grip) << "the exit marker switched grip off";

    DriveTheLoop(false, highest, top, end, grip);
    EXPECT_FALSE(top);
    EXPECT_LT(highest, 22.0f);
    EXPECT_LT(end.z, 60) << "never reached the exit straight";
}

TEST(Driving, CarAt400KmhStopsAtTheWallAndStaysOnTheRoad) {
    Drive d;
    d.track.Straight(400);
    auto* wall = d.track.Wall(250);
    d.Start({0, 0, 10}, 400);
    float v = 400 / 3.6f;
    d.car->rigidbody()->SetVelocity(d.car->transform().forward() * v);
    d.inputs->throttle = 1;
    d.h.RunFor(3);
    EXPECT_LT(d.pos().z, wall->transform().position().z) << "did not pass through the wall";
    EXPECT_GT(HeightAboveRoad(d.car), 0.0f) << "did not pass through the road";
    // Straight down onto the road at 400 km/h from 30 m up.
    d.car->transform().SetPositionAndRotation({0, 30, 100}, math::Identity());
    d.car->rigidbody()->SetVelocity({0, -v, 0});
    d.car->rigidbody()->SetAngularVelocity({0, 0, 0});
    d.h.RunFor(2);
    EXPECT_GT(HeightAboveRoad(d.car), 0.0f);
    EXPECT_GT(d.pos().y, 0.0f);
}

// The step lends the road triangles it keeps near each car to the car body's contacts and to its
// continuous sweep; without them Bullet walks the road's tree. Both must drive the very same
// race, step for step and bit for bit: over a ramp and a hard landing, into a wall at 400 km/h,
// and straight down onto the road at 400 km/h.
TEST(Driving, KeptRoadTrianglesDriveExactlyAsTheRoadsTree) {
    auto run = [](bool lend) {
        Drive d;
        PhysicsWorld::Get().LendKeptTriangles(lend);
        d.track.Ramp(60, 20, 7);
        d.track.Straight(300);
        d.track.Wall(260);
        d.Start({0, 0, 10}, 400);
        d.inputs->throttle = 1;
        std::vector<float> trace;
        auto record = [&] {
            const Vec3 p = d.pos(), u = d.up();
            trace.insert(trace.end(), {p.x, p.y, p.z, u.x, u.y, u.z});
        };
        for (int i = 0; i < 60 * 10; ++i) {
            d.h.Step(1);
            record();
        }
        d.car->transform().SetPositionAndRotation({0, 30, 100}, math::Identity());
        d.car->rigidbody()->SetVelocity({0, -400 / 3.6f, 0});
        for (int i = 0; i < 60 * 2; ++i) {
            d.h.Step(1);
            record();
        }
        EXPECT_GT(HeightAboveRoad(d.car), 0.0f);
        return trace;
    };
    const std::vector<float> lent = run(true), walked = run(false);
    PhysicsWorld::Get().LendKeptTriangles(true);
    ASSERT_EQ(lent.size(), walked.size());
    for (size_t i = 0; i < lent.size(); ++i)
        ASSERT_EQ(lent[i], walked[i]) << "step " << i / 6 << ", value " << i % 6;
}

}  // namespace
}  // namespace nl
