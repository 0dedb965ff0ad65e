/*
 * Checks the hover racer from its bare rules up to whole races. Static rule functions are first
 * called directly with plain numbers; then a bench fixture puts one racer on a straight circuit,
 * where the tests set its fields, teleport it and step the harness. After that the generated
 * prefab and level scenes are loaded, and last the racers run in a built race world. On the bench
 * waypoint i stands at z = 10 · i, so waypoint index, route distance and world position convert
 * directly. Time is advanced with h.Step, counted as 60 steps to a second, so timed effects need
 * enough steps before they are checked.
 */
#include <gtest/gtest.h>

#include "../track/RoadFixture.h"
#include "RaceWorld.h"
#include "frame/GameManager.h"
#include "platform/content/ContentStore.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "race/AICarRace.h"
#include "race/DistanceCounter.h"
#include "race/DistanceTracker.h"
#include "race/HoverRacers.h"
#include "race/RaceAttribute.h"
#include "race/RaceTuning.h"
#include "services/Util.h"
#include "track/WaypointProgressTracker.h"
#include "world/HoverModelBuilder.h"

using namespace nl;
using nl::testing::RaceWorld;

namespace {

// ---- the racer's rules ------------------------------------------------------------------------

TEST(HoverRulesTest, BendFactorWeaveDeadBandAndResetWaypoints) {
    // The factor ramps linearly from 0.2 at 1.0 to 0.4 at 1.5 and is clamped outside that range:
    // 1.25 lies halfway and gives 0.3, while 0.5 and 2.0 give the end values.
    EXPECT_FLOAT_EQ(AICarRace::BendFactorFor(1.0f), 0.2f);
    EXPECT_FLOAT_EQ(AICarRace::BendFactorFor(1.5f), 0.4f);
    EXPECT_FLOAT_EQ(AICarRace::BendFactorFor(2.0f), 0.4f);
    EXPECT_FLOAT_EQ(AICarRace::BendFactorFor(1.25f), 0.3f);
    EXPECT_FLOAT_EQ(AICarRace::BendFactorFor(0.5f), 0.2f);

    struct Weave { float lateral, goal, dir; };
    // What counts is the gap goal − lateral, not the goal alone: {2, 2} has no gap and gives 0,
    // {3, −2} has a gap of −5 and gives −1. A gap of exactly 0.5 already pushes, so the dead band
    // excludes its edges.
    for (const Weave& w : {Weave{0, 0.49f, 0}, Weave{0, -0.49f, 0}, Weave{2, 2, 0}, Weave{0, 0.5f, 1},
                           Weave{0, -0.5f, -1}, Weave{3, -2, -1}, Weave{-4, 5, 1}})
        EXPECT_EQ(AICarRace::WeaveDirection(w.lateral, w.goal), w.dir) << w.lateral << " → " << w.goal;

    // Falls: back 10 (near the start: to max(index, 5) − 5), or on 5. Crashes: back 10 (near the
    // start: to max(index − 5, 0)), or on 5.
    EXPECT_EQ(AICarRace::FallResetWaypoint(30, -1), 20);
    EXPECT_EQ(AICarRace::FallResetWaypoint(30, 1), 35);
    EXPECT_EQ(AICarRace::FallResetWaypoint(7, -1), 2);
    EXPECT_EQ(AICarRace::FallResetWaypoint(3, -1), 0);
    EXPECT_EQ(AICarRace::CrashResetWaypoint(30, -1), 20);
    // Near the start both rules come to the same waypoint, since max(i, 5) − 5 equals max(i − 5,
    // 0): 7 gives 2 and 3 gives 0. The full ten back from 7 would be a negative index.
    EXPECT_EQ(AICarRace::CrashResetWaypoint(7, -1), 2);
    EXPECT_EQ(AICarRace::CrashResetWaypoint(3, -1), 0);
    EXPECT_EQ(AICarRace::CrashResetWaypoint(3, 1), 8);
}

// A hover racer alone over a flat road, on a straight circuit of waypoints every 10 m (at hover
// height) along +z; the racer stands at z = 20.
struct HoverBench : ::testing::Test {
    Harness h;
    WaypointCircuit* circuit = nullptr;
    AICarRace* racer = nullptr;

    // Circuit and racer are each put together while inactive and switched on only when wired up,
    // so activation finds the waypoints in the list and the circuit on the tracker.
    void SetUp() override {
        Log::SetEcho(false);
        Util::SetRandomSeed(11);
        nl::test::Road({0, 0, 200}, {60, 1, 500});
        GameObject* cg = GameObject::Create("circuit");
        cg->SetActive(false);
        circuit = cg->AddComponent<WaypointCircuit>();
        // Forty waypoints reach z = 390, well past where the tests drive, and with even 10 m gaps
        // a distance of 20 is waypoint 2.
        for (int i = 0; i < 40; ++i) {
            GameObject* w = GameObject::Create("w", &cg->transform());
            w->transform().SetPosition({0, 0.2f, float(i) * 10});
            circuit->waypoints.emplace_back(&w->transform());
        }
        cg->SetActive(true);
        GameObject* go = GameObject::Create("hover");
        go->SetActive(false);
        HoverModelBuilder::BuildInto(*go, TrackRecipe::HoverRacer{});
        go->transform().SetPosition({0, 0.2f, 20});
        go->GetComponent<WaypointProgressTracker>()->circuit = circuit;
        go->SetActive(true);
        racer = go->GetComponent<AICarRace>();
        h.Step(1);  // Start: thrust drawn, tracker started
    }
    Transform* marker() const { return racer->WayPoint(); }
    Rigidbody* body() const { return racer->rb.get(); }
    // Teleports the racer (standing still) to `p`.
    void Place(const Vec3& p) {
        body()->MovePosition(p);
        body()->MoveRotation(math::Identity());
        body()->SetVelocity(Vec3(0));
    }
};

TEST_F(HoverBench, StartTunesTheRacer) {
    RaceAttribute* ra = racer->raceAttribute.get();
    // The thrust is drawn at random from 1000 up to, but not including, 1500, so the other thrust
    // checks compare with the drawn value instead of a fixed number.
    EXPECT_GE(ra->normalThrust, 1000);
    EXPECT_LT(ra->normalThrust, 1500);
    EXPECT_FLOAT_EQ(racer->thrust, ra->normalThrust);
    EXPECT_FLOAT_EQ(racer->turboThrust, 1.3f * ra->normalThrust);
    EXPECT_FLOAT_EQ(racer->accel, 0.015f);
    EXPECT_FLOAT_EQ(racer->hoverMax, 0.28f);
    EXPECT_FLOAT_EQ(racer->bendFactor, 0.2f);  // the recipe's pace is below 1
    // Scanner pitched 30° down: ceil(0.28 / cos 60°) + 2.
    EXPECT_FLOAT_EQ(racer->scanLength, 3);
    EXPECT_FALSE(ra->rankInfo->activeSelf());
    ASSERT_NE(marker(), nullptr);
    EXPECT_EQ(ra->wayPoint.get(), marker());
    // The racer stands at z = 20 on a route that starts at z = 0, so the tracker has to find it 20
    // m along and not at the start.
    EXPECT_NEAR(racer->wTracker->progressDistance, 20, 0.5f);
    racer->RaceInGo();
    EXPECT_TRUE(racer->inRace);
    EXPECT_TRUE(ra->rankInfo->activeSelf());
    EXPECT_FLOAT_EQ(racer->targetOffset, 0);  // on the centre line
}

TEST_F(HoverBench, LiftAtUnderAndOverTheHoverHeight) {
    const RaceConfig& config = RaceTuning::Total().raceConfig;
    const float dt = Time::fixedDeltaTime();
    // Fresh regulator at each height: exactly at hover height no lift at all; under it the lift
    // pushes up, over it (within the ray) it pulls down.
    for (float height : {0.2f, 0.1f, 0.26f}) {
        Place({0, height, 20});
        // A used regulator would bring its last error into the derivative term. From a fresh one
        // the previous error is 0, so that term is simply 0.1 · e / dt.
        racer->HoverPID = PIDController{};
        racer->PIDHover();
        const float e = 0.2f - racer->hit.distance;
        EXPECT_NEAR(racer->hit.distance, height, 1e-3f);
        // At height 0.1 the error is 0.1: the proportional part is 0.08 and the derivative part
        // 0.01 / dt, which is by far the larger at this step length. At 0.26 the error is −0.06
        // and both turn negative.
        EXPECT_NEAR(racer->forcePercent, 0.8f * e + 0.0002f * e * dt + 0.1f * e / dt, 1e-4f) << height;
        EXPECT_NEAR(racer->force.y, config.hoverForce * racer->forcePercent, 1e-2f);
        EXPECT_NEAR(racer->gravity.y, -config.hoverGravity * racer->hit.distance, 1e-3f);
        if (height == 0.2f) {
            EXPECT_NEAR(racer->forcePercent, 0, 2e-3f);
        } else if (height < 0.2f) {
            EXPECT_GT(racer->forcePercent, 0);
        } else {
            EXPECT_LT(racer->forcePercent, 0);
        }
    }
    // Exactly at hover height after a step with an error: only the integral and derivative terms.
    Place({0, 0.1f, 20});
    racer->HoverPID = PIDController{};
    racer->PIDHover();
    const float e1 = 0.2f - racer->hit.distance;
    // The regulator is deliberately kept between the two calls. The error drops from about 0.1 to
    // 0, so the derivative term is about −0.01 / dt and brakes the climb although the height is
    // already right.
    Place({0, 0.2f, 20});
    racer->PIDHover();
    const float e2 = 0.2f - racer->hit.distance;
    EXPECT_NEAR(e2, 0, 1e-3f);
    EXPECT_NEAR(racer->forcePercent, 0.0002f * (e1 + e2) * dt + 0.8f * e2 + 0.1f * (e2 - e1) / dt, 1e-3f);
    EXPECT_LT(racer->forcePercent, -0.4f);
    // No road within reach: no lift, the fall instead.
    Place({0, 2, 20});
    // 7 is a marker no regulator result here would give. Its survival shows that a missed ray
    // leaves the last lift percentage untouched instead of writing zero.
    racer->forcePercent = 7;
    racer->PIDHover();
    EXPECT_EQ(racer->forcePercent, 7);
    EXPECT_FLOAT_EQ(racer->fakeGrav, 0);

    // Left to itself it settles just under the hover height and stays there.
    Place({0, 0.6f, 20});
    racer->HoverPID = PIDController{};
    // The start at 0.6 is above the 0.28 reach of the hover ray, so the racer first has to fall
    // into range and then be caught. Three seconds leave time for the bouncing to die down.
    h.Step(180);
    EXPECT_NEAR(racer->transform().position().y, 0.2f, 0.04f);
    EXPECT_NEAR(body()->velocity().y, 0, 0.3f);
}

TEST_F(HoverBench, WeavePushesOnlyOutsideTheDeadBand) {
    racer->RaceInGo();
    racer->thrust = 0;  // no thrust: only the weave moves it sideways
    // Puts the next random change of the target offset out of reach, so the goal set below holds
    // through the step.
    racer->randOffestTimeMax = 1e9f;
    for (float goal : {0.4f, -0.45f, 1.0f, -2.0f}) {
        Place({0, 0.2f, 20});
        racer->thrustForce = 0;
        // The target offset is a fraction of targetOffsetMax; dividing by it makes the wanted
        // offset exactly `goal` metres from the centre line.
        racer->targetOffset = goal / racer->targetOffsetMax;
        h.Step(1);
        const float lateral = glm::dot(marker()->right(), body()->velocity());
        if (std::abs(goal) < 0.5f) {
            EXPECT_NEAR(lateral, 0, 1e-3f) << goal;
        } else {
            // The product is positive only when the racer moves towards its goal. For goal 1 it
            // asks for more than 0.5 m/s sideways, for goal −2 for more than 0.25 m/s the other
            // way.
            EXPECT_GT(lateral * goal, 0.5f) << goal;
        }
    }
}

TEST_F(HoverBench, TwoFallsGoBackTenThenOnFive) {
    racer->RaceInGo();
    // Starting at waypoint 25 keeps the jump back by ten clear of the clamp at the start of the
    // route, so the plain first − 10 can be expected.
    racer->wTracker->RevertTrack(25);
    Place(marker()->position());
    h.Step(5);
    ASSERT_GE(racer->wTracker->progressNum, 20);
    // Off the edge: 4 m under the marker.
    Place(marker()->position() - marker()->up() * 4.0f);
    h.Step(2);
    ASSERT_TRUE(racer->isOutside);
    // The waypoint of the accident is recorded apart from the tracker's own progress, which the
    // reset has already moved by now.
    const int first = racer->accident_progressNum;
    // The direction flips with each fall: −1 sends the racer ten back, and the next fall gives 1
    // and sends it five on. From 25 the first reset would land on 15, at z = 150.
    EXPECT_EQ(racer->outside_sign, -1);
    EXPECT_EQ(racer->wTracker->progressNum, first - 10);
    EXPECT_FALSE(racer->inRace);
    EXPECT_NEAR(math::Distance(racer->transform().position(), Vec3(0, 0.2f, float(first - 10) * 10)), 0, 0.5f);
    h.Step(65);  // 1 s later it races again
    EXPECT_FALSE(racer->isOutside);
    EXPECT_TRUE(racer->inRace);
    Place(marker()->position() - marker()->up() * 4.0f);
    h.Step(2);
    ASSERT_TRUE(racer->isOutside);
    const int second = racer->accident_progressNum;
    EXPECT_EQ(racer->outside_sign, 1);
    EXPECT_EQ(racer->wTracker->progressNum, second + 5);
    EXPECT_EQ(racer->fallResets, 2);
    // The explosion belongs to crashes; two falls must leave it off.
    EXPECT_FALSE(racer->raceAttribute->explosion->activeSelf());
}

TEST_F(HoverBench, TurboRaisesThrustForItsTime) {
    racer->RaceInGo();
    const float normal = racer->thrust;
    racer->Turbo_On();
    EXPECT_TRUE(racer->isTurbo);
    EXPECT_FLOAT_EQ(racer->thrust, 1.3f * normal);
    EXPECT_FLOAT_EQ(racer->accel, 0.1f);
    EXPECT_TRUE(racer->raceAttribute->nitrogen->activeSelf());
    h.Step(60 * 4);
    racer->Turbo_On();  // ignored while on: the first one still ends at 5 s
    // This makes 310 steps, a little over 5 s since the first call. Had the second call restarted
    // the timer, the turbo would run on to 9 s and the checks below would fail.
    h.Step(70);
    EXPECT_FALSE(racer->isTurbo);
    EXPECT_FLOAT_EQ(racer->thrust, normal);
    EXPECT_FLOAT_EQ(racer->accel, 0.015f);
    EXPECT_FALSE(racer->raceAttribute->nitrogen->activeSelf());
}

TEST_F(HoverBench, DistanceTrackerChasesItsObjectAlongTheCircuit) {
    GameObject* go = GameObject::Create("follower");
    go->transform().SetPosition({2, 0.2f, 55});
    auto* d = go->AddComponent<DistanceTracker>();
    d->circuit = circuit;
    h.Step(1);
    // The point behind the object: the distance grows by half their gap.
    EXPECT_NEAR(d->progressDistance, 0.5f * math::Length(Vec3(2, 0, 55)), 1e-2f);
    // The delta points from the object to the route point, 0 − 55 along z, hence the minus sign.
    EXPECT_NEAR(d->progressDelta.z, -55, 1e-3f);
    h.Step(60);
    // With the gap shrinking at each step, a second is ample to catch up. The 2 m sideways offset
    // has no share in the distance, as the route runs along z.
    EXPECT_NEAR(d->progressDistance, 55, 2.0f);
    EXPECT_NEAR(d->tWay.z, d->progressDistance, 1e-2f);
}

// ---- the generated content -------------------------------------------------------------------

TEST(HoverContentTest, TheGeneratedModelAndTheHoverLevels) {
    Harness h;
    Log::SetEcho(false);
    const std::string dir = RaceSession::GeneratedContentDir();
    ASSERT_FALSE(dir.empty()) << "the generated content is built with the tests";
    ASSERT_TRUE(ContentStore::Initialize(dir));
    ContentHandle handle = ContentStore::InstantiateAsync("Assets/QR7740/Prefabs/Hover/HoverRacer.prefab");
    handle.WaitForCompletion();
    auto go = handle.Result<GameObject>();
    ASSERT_TRUE(go) << handle.OperationException();
    EXPECT_EQ(go->layer(), 10);
    EXPECT_EQ(go->tag(), "Car");
    auto* racer = go->GetComponent<AICarRace>();
    ASSERT_NE(racer, nullptr);
    ASSERT_NE(racer->raceAttribute.get(), nullptr);
    EXPECT_NE(racer->wTracker.get(), nullptr);
    EXPECT_NE(racer->disCounter.get(), nullptr);
    ASSERT_NE(racer->rb.get(), nullptr);
    EXPECT_FALSE(racer->rb->useGravity());
    EXPECT_NE(go->GetComponent<BoxCollider>(), nullptr);
    for (const char* n : {"body/Hull", "body/Canopy", "body/Thruster", "body/Exhaust", "body/ShimmerSheet", "body/Shimmer",
                          "scanner", "disCounter", "shield", "nitrogen", "explosion"})
        EXPECT_NE(go->transform().Find(n), nullptr) << n;
    EXPECT_GT(go->transform().Find("body/Hull")->gameObject().GetComponent<MeshRenderer>()->mesh->triangleCount(), 20);

    // Levels 4 and 6 carry two hover racers each on a circuit along their track; others none.
    for (int level : {3, 4, 6}) {
        Harness fresh;
        ASSERT_TRUE(ContentStore::Initialize(dir));
        // Scene addresses count levels from 0, so level 4 is asked for as 3. Level 3 serves as the
        // case without racers and leaves the loop body early.
        const ContentHandle scene = ContentStore::LoadSceneAsync(GameManager::LevelSceneAddress(level - 1));
        scene.WaitForCompletion();
        ASSERT_EQ(scene.Status(), AsyncOperationStatus::Succeeded) << level;
        auto* group = GameObject::FindObjectOfType<HoverRacers>();
        if (level == 3) {
            EXPECT_EQ(group, nullptr);
            continue;
        }
        ASSERT_NE(group, nullptr) << level;
        EXPECT_EQ(group->racers.size(), 2u);
        ASSERT_TRUE(group->circuit);
        Level* lv = Game_SceneCtrl::InstanceIfAny()->currentLevel.get();
        // The circuit has to follow the whole track: its length may differ from the level's spline
        // by at most one per cent.
        EXPECT_NEAR(group->circuit->Length(), lv->SplineLength, 0.01f * lv->SplineLength);
        for (auto& r : group->racers) EXPECT_EQ(r->wTracker->circuit.get(), group->circuit.get());
    }
}

// ---- in a race --------------------------------------------------------------------------------

struct HoverRace : RaceWorld {
    HoverRacers* group() const { return GameObject::FindObjectOfType<HoverRacers>(); }
};

TEST_F(HoverRace, RacersStartWithTheRaceFinishIntoTheirSlotsAndAreRankedAfterTheCars) {
    Build(1, {}, {TrackRecipe::HoverRacer{}, TrackRecipe::HoverRacer{"#E63FB4", "#FF9BEA", 0.55f}});
    ASSERT_NE(group(), nullptr);
    ASSERT_EQ(group()->racers.size(), 2u);
    h.Step(30);
    // Half a second in the world before GameStart must not set them off; they wait for the race
    // itself.
    for (auto& r : group()->racers) EXPECT_FALSE(r->inRace);
    ctrl()->GameStart();
    h.Step(2);
    for (auto& r : group()->racers) {
        EXPECT_TRUE(r->inRace);
        EXPECT_TRUE(r->raceAttribute->rankInfo->activeSelf());
        EXPECT_GE(r->disCounter->rank, 3);  // two cars ahead of them in the ranking
    }
    EXPECT_NE(group()->racers[0]->disCounter->rank, group()->racers[1]->disCounter->rank);
    // Drive on until both are parked (the player's car races too).
    for (int i = 0; i < 60 * 60 && !(group()->racers[0]->isEnd && group()->racers[1]->isEnd); ++i) h.Step(1);
    Transform* slots = ctrl()->currentLevel->EndPoint.get();
    for (auto& r : group()->racers) {
        ASSERT_TRUE(r->isEnd) << r->gameObject().name();
        const int rank = r->disCounter->rank;
        ASSERT_TRUE(rank == 3 || rank == 4) << rank;
        h.Step(70);  // the 1 s move into the slot
        // Ranks count from 1 and slots from 0, so rank 3 parks on child 2. Height is not compared,
        // only the place on the ground.
        const Vec3 slot = slots->GetChild(rank - 1)->position();
        const Vec3 p = r->transform().position();
        EXPECT_NEAR(p.x, slot.x, 0.05f);
        EXPECT_NEAR(p.z, slot.z, 0.05f);
        // The whole race has to be driven without a fall, otherwise a finish could hide resets
        // along the way.
        EXPECT_EQ(r->fallResets, 0);
    }
    // Two racers with the same rank would share one slot, so the final ranks must differ as well.
    EXPECT_NE(group()->racers[0]->disCounter->rank, group()->racers[1]->disCounter->rank);
}

TEST_F(HoverRace, ACrashIntoADeadlyObstacleResetsOntoTheRoute) {
    Build(0, {}, {TrackRecipe::HoverRacer{}});
    AICarRace* racer = group()->racers[0].get();
    ctrl()->GameStart();
    h.Step(60);
    // A deadly block straight in its path.
    const Vec3 p = racer->transform().position();
    const Vec3 v = racer->rb->velocity();
    // Placed 12 m ahead along the current velocity, so the second of driving before this is needed
    // to give a direction.
    GameObject* block = nl::test::Road(p + math::SafeNormalize(v) * 12.0f + Vec3(0, 1.5f, 0), {4, 3, 1},
                                       math::Identity(), 15, "Impact");
    block->SetTag("Impact");
    // Stops at the step of the hit, so that the state right after the crash is seen before the
    // reset; two seconds are enough to cover the 12 m.
    for (int i = 0; i < 120 && !racer->isImpact; ++i) h.Step(1);
    ASSERT_TRUE(racer->isImpact);
    EXPECT_FALSE(racer->inRace);
    EXPECT_TRUE(racer->raceAttribute->explosion->activeSelf());
    const int accident = racer->accident_progressNum;
    // The block must go before the reset, or the racer could run into it again on its way and the
    // count of one crash would not hold.
    Destroy(block);
    h.Step(60 * 3 + 2);
    EXPECT_FALSE(racer->isImpact);
    EXPECT_TRUE(racer->inRace);
    EXPECT_EQ(racer->crashResets, 1);
    const int now = racer->wTracker->progressNum;
    // Either direction is accepted. The way back goes through the rule function because of its
    // clamp near the start: an accident at 7 leads to 2, not to −3.
    EXPECT_TRUE(now == accident + 5 || now == AICarRace::CrashResetWaypoint(accident, -1)) << accident << " → " << now;
    // Back on the route: over the centre line at hover height, racing on.
    WaypointCircuit* c = group()->circuit.get();
    const Vec3 q = racer->transform().position();
    // Measured against the nearest point of the route instead of a fixed waypoint, since the reset
    // may have gone either way and the racer may already be moving.
    EXPECT_LT(math::Distance(q, c->GetRoutePosition(c->NearestDistance(q))), 1.5f);
    EXPECT_FALSE(racer->raceAttribute->explosion->activeSelf());
    // Two more seconds show that it really drives again after the reset and has not dropped
    // through the road.
    h.Step(120);
    EXPECT_GT(racer->GetKMH(), 50);
    EXPECT_GT(racer->transform().position().y, 0.0f);
}

}  // namespace
