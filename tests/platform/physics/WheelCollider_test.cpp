// Wheel colliders: suspension, tyre curve, ground contact and pose.
#include <gtest/gtest.h>

#include <cmath>

#include "TestTrack.h"
#include "platform/headless/Harness.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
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

// The step gathers what lies near each car once and its wheel rays look only at that: they must
// find exactly what a ray through the whole world finds. The road is moved and turned (its mesh
// is tested in its own space), a kerb box lies across it, one car stands at the road's edge with
// its left wheels over nothing, and one rests on another's roof.
TEST(WheelCollider, GroundRaysFindExactlyWhatAWorldRayFinds) {
    Harness h;
    TestTrack track;
    GameObject* road = track.Straight(60);
    const Quat turn = math::AngleAxis(20, math::kUp) * math::AngleAxis(3, math::kRight);
    road->transform().SetPositionAndRotation({4, 1, -3}, turn);
    auto onRoad = [&](float x, float y, float z) { return road->transform().TransformPoint({x, y, z}); };
    GameObject* kerb = GameObject::Create("kerb");
    kerb->SetLayer(TestTrack::kRoadLayer);
    kerb->transform().SetPositionAndRotation(onRoad(0, 0.1f, 25), turn);
    auto* box = kerb->AddComponent<BoxCollider>();
    box->size = {10, 0.2f, 0.6f};
    box->Rebuild();
    const float heading = 20;
    std::vector<VehiclePhysics*> cars = {
        TestTrack::MakeCar(onRoad(0, 0, 10), heading, 100, "plain"),
        TestTrack::MakeCar(onRoad(0, 0, 25 - 1.35f), heading, 100, "kerb"),  // front wheels on the kerb
        TestTrack::MakeCar(onRoad(TestTrack::kWidth / 2, 0, 35), heading, 100, "edge"),
        TestTrack::MakeCar(onRoad(0, 0, 45), heading, 100, "below"),
    };
    cars.push_back(TestTrack::MakeCar(onRoad(0, 1.05f, 45), heading, 100, "above"));  // 0.4 m over its roof
    for (VehiclePhysics* car : cars) car->KillEngine();

    struct Expected {
        bool grounded;
        RaycastHit hit;
    };
    std::vector<Expected> expected;
    int onKerb = 0, onRoof = 0, none = 0;
    for (VehiclePhysics* car : cars)
        for (auto& w : car->wheels()) {
            const Transform& t = w->transform();
            Expected e;
            e.grounded = PhysicsWorld::Get().Raycast(t.TransformPoint(w->center), -t.up(), w->suspensionDistance + w->radius,
                                                     w->groundMask, false, car->rigidbody(), e.hit);
            onKerb += e.grounded && e.hit.collider.get() == box;
            onRoof += e.grounded && e.hit.collider->gameObject().name() == "below";
            none += !e.grounded;
            expected.push_back(e);
        }
    ASSERT_EQ(onKerb, 2);
    ASSERT_EQ(onRoof, 4);
    ASSERT_EQ(none, 2);
    h.Step(1, 0.02f);  // one physics step, cast from where the cars stood
    size_t i = 0;
    for (VehiclePhysics* car : cars)
        for (auto& w : car->wheels()) {
            const Expected& e = expected[i++];
            WheelHit hit;
            ASSERT_EQ(w->GetGroundHit(hit), e.grounded) << car->gameObject().name() << " " << w->name();
            if (!e.grounded) continue;
            EXPECT_EQ(hit.collider, e.hit.collider.get()) << car->gameObject().name() << " " << w->name();
            EXPECT_EQ(hit.point, e.hit.point) << car->gameObject().name() << " " << w->name();
            EXPECT_EQ(hit.normal, e.hit.normal) << car->gameObject().name() << " " << w->name();
        }
}

// A car's continuous sweep reads the road triangles kept near its wheels: a car dropped onto
// the road at 400 km/h (almost 2 m a step, three times its height) lands on it rather than
// passing through, on a flat piece and on one turned and tilted.
TEST(WheelCollider, FastCarsMeetTheRoadTrianglesKeptNearTheirWheels) {
    Harness h;
    Physics::SetGravity({0, 0, 0});
    TestTrack track;
    GameObject* flat = track.Straight(40);
    GameObject* tilted = track.Straight(40);
    tilted->transform().SetPositionAndRotation({30, -4, 10}, math::AngleAxis(30, math::kUp) * math::AngleAxis(12, math::kRight));
    const float v = 400.0f / 3.6f;
    VehiclePhysics* onFlat = TestTrack::MakeCar(flat->transform().TransformPoint({0, 12, 20}), 0, 100, "flat");
    VehiclePhysics* onTilted = TestTrack::MakeCar(tilted->transform().TransformPoint({0, 12, 60}), 0, 100, "tilted");
    for (VehiclePhysics* car : {onFlat, onTilted}) {
        car->KillEngine();
        car->rigidbody()->SetVelocity({0, -v, 0});
    }
    h.RunFor(0.5f);
    for (auto [car, road] : {std::pair{onFlat, flat}, std::pair{onTilted, tilted}}) {
        const Vec3 up = road->transform().up();
        const Vec3 onRoad = road->transform().TransformPoint({0, 0, road == flat ? 20.0f : 60.0f});
        EXPECT_GT(glm::dot(car->transform().position() - onRoad, up), 0)
            << car->gameObject().name() << " went through the road";
    }
}

// The step keeps the road triangles near each car for several steps: step after step, while the
// cars drive over one road piece onto the next (their own meshes) and the first piece is moved
// under them, every wheel finds what a world ray cast just before the step finds.
TEST(WheelCollider, GroundRaysStayExactWhileCarsDriveOnAndTheRoadMoves) {
    Harness h;
    TestTrack track;
    GameObject* first = track.Straight(30);
    track.BankedTurn(40, 50, 6);
    track.Straight(40);
    std::vector<VehiclePhysics*> cars = {TestTrack::MakeCar({0, 0, 20}, 0, 150, "lead"),
                                         TestTrack::MakeCar({2, 0, 12}, 0, 150, "second")};
    for (VehiclePhysics* car : cars) {
        car->rigidbody()->SetVelocity(car->transform().forward() * 30.0f);
        car->throttleInput = 1;
        car->gameObject().AddComponent<testing::LaneKeeper>()->route = &track.route;
    }
    int grounded = 0, pieces = 0;
    const Collider* lastGround = nullptr;
    for (int step = 0; step < 120; ++step) {
        if (step == 40) first->transform().SetPosition(first->transform().position() + Vec3(0, 0.05f, 0));
        std::vector<RaycastHit> expected;
        std::vector<bool> hits;
        for (VehiclePhysics* car : cars)
            for (auto& w : car->wheels()) {
                const Transform& t = w->transform();
                RaycastHit e;
                hits.push_back(PhysicsWorld::Get().Raycast(t.TransformPoint(w->center), -t.up(),
                                                           w->suspensionDistance + w->radius, w->groundMask, false,
                                                           car->rigidbody(), e));
                expected.push_back(e);
            }
        h.Step(1, 0.02f);
        size_t i = 0;
        for (VehiclePhysics* car : cars)
            for (auto& w : car->wheels()) {
                WheelHit hit;
                const bool on = w->GetGroundHit(hit);
                ASSERT_EQ(on, bool(hits[i])) << "step " << step << " " << car->gameObject().name() << " " << w->name();
                if (on) {
                    ++grounded;
                    ASSERT_EQ(hit.collider, expected[i].collider.get()) << "step " << step << " " << w->name();
                    ASSERT_EQ(hit.point, expected[i].point) << "step " << step << " " << w->name();
                    ASSERT_EQ(hit.normal, expected[i].normal) << "step " << step << " " << w->name();
                    if (hit.collider.get() != lastGround) ++pieces;
                    lastGround = hit.collider.get();
                }
                ++i;
            }
    }
    EXPECT_GT(grounded, 120 * 8 / 2) << pieces;  // the cars stayed on the road most of the time
    EXPECT_GE(pieces, 3);                  // and crossed from one piece onto the next
}

}  // namespace
}  // namespace nl
