/*
 * Checks how a waypoint route turns distances into positions and back, and how a tracker on a
 * vehicle follows that route. MakeCircuit builds a seven-point circuit, which the first two tests
 * query open and then closed. The third test puts a tracker on a car, starts it, moves the car by
 * hand and steps the harness so that the progress catches up. The Harness is created before the
 * game objects in each test.
 */
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/headless/Harness.h"
#include "track/WaypointCircuit.h"
#include "track/WaypointProgressTracker.h"

using namespace nl;

namespace {

// Waypoints every 10 m along +z, then a quarter turn to the right (x grows).
WaypointCircuit* MakeCircuit(bool smooth = true) {
    GameObject* go = GameObject::Create("circuit");
    // Kept inactive until the waypoints are in place: the tests read lengths straight after
    // activation, with no further call to build them.
    go->SetActive(false);
    auto* c = go->AddComponent<WaypointCircuit>();
    c->smoothRoute = smooth;
    const Vec3 points[] = {{0, 0, 0}, {0, 0, 10}, {0, 0, 20}, {0, 0, 30}, {10, 0, 40}, {20, 0, 40}, {30, 0, 40}};
    for (const Vec3& p : points) {
        GameObject* w = GameObject::Create("w", &go->transform());
        w->transform().SetPosition(p);
        c->waypoints.emplace_back(&w->transform());
    }
    go->SetActive(true);
    return c;
}

TEST(WaypointCircuitTest, RoutePassesEveryWaypointAndCarriesOnPastTheEnds) {
    Harness h;
    for (bool smooth : {true, false}) {
        WaypointCircuit* c = MakeCircuit(smooth);
        ASSERT_EQ(c->Count(), 7);
        const float diag = std::sqrt(200.0f);
        // Three 10 m legs, the diagonal from (0, 0, 30) to (10, 0, 40), then two 10 m legs: about
        // 64.14 m, the same with smoothing on or off.
        EXPECT_NEAR(c->Length(), 30 + diag + 20, 1e-3f);
        for (int i = 0; i < c->Count(); ++i) {
            const Vec3 p = c->GetRoutePosition(c->DistanceOf(i));
            EXPECT_NEAR(math::Distance(p, c->waypoints[size_t(i)]->position()), 0, 1e-3f) << i;
            EXPECT_EQ(c->IndexAt(c->DistanceOf(i) + 0.01f), i);
        }
        const auto mid = c->GetRoutePoint(15);
        EXPECT_NEAR(mid.position.z, 15, 0.05f);
        EXPECT_NEAR(mid.direction.z, 1, 1e-3f);
        // Open ends: straight on along the end directions, waypoint indices clamped.
        const auto past = c->GetRoutePoint(c->Length() + 10);
        EXPECT_NEAR(past.position.x, 40, 1e-3f);
        EXPECT_NEAR(past.direction.x, 1, 1e-3f);
        EXPECT_NEAR(c->GetRoutePosition(-5).z, -5, 1e-3f);
        EXPECT_EQ(c->IndexAt(-5), 0);
        EXPECT_EQ(c->IndexAt(1e4f), 6);
        EXPECT_EQ(c->DistanceOf(99), c->DistanceOf(6));
        EXPECT_NEAR(c->NearestDistance({3, 2, 24}), 24, 1e-3f);
    }
}

TEST(WaypointCircuitTest, ClosedRouteWraps) {
    Harness h;
    WaypointCircuit* c = MakeCircuit();
    c->closed = true;
    // The flag changed after activation, so the cached distances have to be rebuilt before the
    // route is queried.
    c->CachePositionsAndDistances();
    EXPECT_NEAR(math::Distance(c->GetRoutePosition(c->Length() + 10), c->GetRoutePosition(10)), 0, 1e-3f);
    // Length + 15 wraps to 15, between waypoint 1 at 10 m and waypoint 2 at 20 m.
    EXPECT_EQ(c->IndexAt(c->Length() + 15), 1);
}

TEST(WaypointProgressTrackerTest, FollowsTheVehicleAndRevertsToAWaypoint) {
    Harness h;
    WaypointCircuit* c = MakeCircuit();
    GameObject* car = GameObject::Create("car");
    car->transform().SetPosition({1, 0, 12});
    auto* tracker = car->AddComponent<WaypointProgressTracker>();
    tracker->circuit = c;
    EXPECT_EQ(tracker->GetPoint(), nullptr);
    tracker->StartTrack();
    ASSERT_NE(tracker->GetPoint(), nullptr);
    EXPECT_TRUE(tracker->inRace);
    EXPECT_NEAR(tracker->progressDistance, 12, 1e-3f);
    EXPECT_EQ(tracker->progressNum, 1);
    // The marker rides ahead along the route.
    EXPECT_GT(tracker->GetPoint()->position().z, 12);
    EXPECT_NEAR(tracker->GetPoint()->forward().z, 1, 1e-3f);

    // The vehicle drives up the straight at 6 m/s: the progress point keeps up.
    for (int i = 0; i < 180; ++i) {
        car->transform().SetPosition({1, 0, 12 + 0.1f * float(i + 1)});
        h.Step(1);
    }
    EXPECT_NEAR(tracker->progressDistance, 30, 1.5f);
    // The tolerance above allows 28.5 to 31.5, which straddles waypoint 3 at 30 m, so the expected
    // index depends on the side reached.
    EXPECT_EQ(tracker->progressNum, tracker->progressDistance >= 30 ? 3 : 2);
    EXPECT_GT(tracker->GetPoint()->position().z, car->transform().position().z + 4);

    // Stopped, it does not advance.
    tracker->inRace = false;
    const float held = tracker->progressDistance;
    // This is waypoint 4, about 44.1 m along the route, so a tracker still running would have a
    // clear reason to move on.
    car->transform().SetPosition({10, 0, 40});
    h.Step(10);
    EXPECT_EQ(tracker->progressDistance, held);

    tracker->RevertTrack(5);
    EXPECT_EQ(tracker->progressNum, 5);
    EXPECT_FLOAT_EQ(tracker->progressDistance, c->DistanceOf(5));
    EXPECT_NEAR(math::Distance(tracker->GetPoint()->position(), Vec3(20, 0, 40)), 0, 1e-3f);
    EXPECT_NEAR(tracker->GetPoint()->forward().x, 1, 1e-3f);
    tracker->RevertTrack(-3);
    EXPECT_EQ(tracker->progressNum, 0);
}

}  // namespace
