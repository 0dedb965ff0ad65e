// The vehicle component's members the game relies on.
#include <gtest/gtest.h>

#include "TestTrack.h"
#include "platform/core/Time.h"
#include "platform/headless/Harness.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

namespace nl {
namespace {

using testing::TestTrack;

TEST(VehiclePhysics, SetMaxSpeedClampsTheBaseAndAddsTheBoost) {
    Harness h;
    auto* car = TestTrack::MakeCar({0, 0, 0}, 0, 100);
    car->settings.maxSpeedLimit = 400;
    struct Row {
        const char* what;
        float boost, asked, base, max;
    };
    const Row rows[] = {
        {"under the limit", 0, 250, 250, 250},
        {"over the limit: clamped", 0, 520, 400, 400},
        {"boost on top of the base", 105, 350, 350, 455},
        {"boost on a clamped base", 105, 500, 400, 505},
        {"finish: zero", 0, 0, 0, 0},
    };
    for (const Row& r : rows) {
        car->boostSpeed = r.boost;
        car->SetMaxSpeed(r.asked);
        EXPECT_EQ(car->baseMaxSpeed(), r.base) << r.what;
        EXPECT_EQ(car->maxSpeed(), r.max) << r.what;
    }
}

TEST(VehiclePhysics, WheelsComeFrontFirstAndInputsFollowTheRecord) {
    Harness h;
    TestTrack track;
    track.Straight(400);
    auto* car = TestTrack::MakeCar({0, 0, 20}, 0, 150);
    ASSERT_EQ(car->wheels().size(), 4u);
    EXPECT_EQ(car->wheels()[0]->name(), "FL");
    EXPECT_EQ(car->wheels()[1]->name(), "FR");
    auto record = std::make_shared<VehicleInputs>();
    car->OverrideInputs(record);
    car->throttleInput = 1;  // the record wins while it overrides
    h.RunFor(1);
    EXPECT_LT(car->speed(), 1);
    record->throttle = 1;
    h.RunFor(2);
    EXPECT_GT(car->speed(), 30);
    // Control off: inputs are ignored and the car coasts.
    car->canControl = false;
    float v = car->speed();
    h.RunFor(1);
    EXPECT_LT(car->speed(), v);
    EXPECT_GT(car->speed(), v - 15);
    // Switched off as a whole: no drive, world gravity.
    car->canControl = true;
    car->SetEnabled(false);
    for (auto& w : car->wheels()) EXPECT_EQ(w->motorTorque, 0);
    EXPECT_TRUE(car->rigidbody()->useGravity());
    // A final-drive ratio twice as high doubles the pull (until the tyres give out).
    car->SetEnabled(true);
    car->rigidbody()->SetVelocity({0, 0, 0});
    h.RunFor(1);
    float slow = car->speed();
    car->finalRatio = 0.5f * car->settings.finalDriveRatio;
    car->rigidbody()->SetVelocity({0, 0, 0});
    h.RunFor(1);
    EXPECT_LT(car->speed(), 0.7f * slow);
    // The boost input from the record makes the engine pull harder.
    record->boost = true;
    car->rigidbody()->SetVelocity({0, 0, 0});
    h.RunFor(1);
    EXPECT_GT(car->speed(), 1.3f * 0.5f * slow);
}

TEST(VehiclePhysics, GripGroundPullsTowardTheCarsUndersideOnlyOnTheRoad) {
    Harness h;
    // A wall standing upright: the car is placed on it with its wheels against it.
    auto* wall = GameObject::Create("wall");
    wall->SetLayer(6);
    wall->transform().SetPosition({-0.5f, 0, 0});
    auto* box = wall->AddComponent<BoxCollider>();
    box->size = {1, 60, 60};
    box->Rebuild();
    auto* car = TestTrack::MakeCar({0, 0, 0}, 0, 100);
    car->KillEngine();
    // Up along +x: the road is at the car's underside, to its left in the world.
    car->transform().SetPositionAndRotation({0.65f, 10, 0}, math::AngleAxis(-90, math::kForward));
    car->gripGround = true;
    h.RunFor(2);
    EXPECT_TRUE(car->isGrounded());
    EXPECT_NEAR(car->transform().position().y, 10, 0.3f) << "held on the wall";
    EXPECT_FALSE(car->rigidbody()->useGravity());
    // Grip off: it falls.
    car->gripGround = false;
    h.RunFor(1);
    EXPECT_LT(car->transform().position().y, 7);
    EXPECT_TRUE(car->rigidbody()->useGravity());
}

// Collision of `car` with `other` as the physics step would deliver it.
Collision Hit(GameObject* other) {
    Collision c;
    c.collider = other->GetComponent<Collider>();
    c.rigidbody = other->GetComponent<Rigidbody>();
    return c;
}

TEST(VehiclePhysics, ImpactPushesCarsAwayAndObstaclesWithAGuardedSound) {
    Harness h;
    Physics::SetGravity({0, 0, 0});
    auto* car = TestTrack::MakeCar({0, 0, 0}, 0, 200);
    car->settings.explosionForce = 1000;
    auto* other = TestTrack::MakeCar({3, 0, 0}, 0, 200, "other");
    auto* crate = GameObject::Create("crate");
    crate->SetTag("Obstacle");
    crate->transform().SetPosition({0, 0.65f, 6});
    crate->AddComponent<BoxCollider>();
    crate->AddComponent<Rigidbody>()->SetMass(50);
    auto* rock = GameObject::Create("rock");  // neither tag
    rock->AddComponent<BoxCollider>();
    h.Step(1);

    // At rest the ratio is 0: e; with nitro doubled.
    auto r = car->Impact(Hit(&other->gameObject()), false);
    EXPECT_EQ(r.kind, VehiclePhysics::ImpactKind::Car);
    h.Step(1);
    Vec3 v = other->rigidbody()->velocity();
    EXPECT_NEAR(v.x * other->rigidbody()->mass(), 1000, 30);  // away from this car, along +x
    EXPECT_NEAR(v.z, 0, 0.01f);
    other->rigidbody()->SetVelocity({0, 0, 0});
    car->Impact(Hit(&other->gameObject()), true);
    h.Step(1);
    EXPECT_NEAR(other->rigidbody()->velocity().x * other->rigidbody()->mass(), 2000, 60);

    // Obstacle: 100 along obstacle → car (toward -z here); the sound at most every 0.5 s.
    auto* crateBody = crate->GetComponent<Rigidbody>();
    r = car->Impact(Hit(crate), false);
    EXPECT_EQ(r.kind, VehiclePhysics::ImpactKind::Obstacle);
    EXPECT_TRUE(r.playObstacleSound);
    h.Step(1);
    EXPECT_NEAR(crateBody->velocity().z * 50, -100, 3);
    EXPECT_FALSE(car->Impact(Hit(crate), false).playObstacleSound);
    h.RunFor(0.6f);
    EXPECT_TRUE(car->Impact(Hit(crate), true).playObstacleSound);

    EXPECT_EQ(car->Impact(Hit(rock), false).kind, VehiclePhysics::ImpactKind::None);
    // Two cars at the same spot: no direction, nothing pushed.
    other->rigidbody()->SetVelocity({0, 0, 0});
    other->transform().SetPosition(car->transform().position());
    Physics::IgnoreCollision(*car->GetComponent<BoxCollider>(), *other->GetComponent<BoxCollider>());
    car->Impact(Hit(&other->gameObject()), false);
    h.Step(1);
    EXPECT_NEAR(glm::length(other->rigidbody()->velocity()), 0, 0.01f);
}

}  // namespace
}  // namespace nl
