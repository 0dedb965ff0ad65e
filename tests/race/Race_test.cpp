#include <gtest/gtest.h>

#include "RaceWorld.h"
#include "frame/GameStateData.h"
#include "frame/MPI.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/tween/DOTween.h"
#include "race/DistanceCounter.h"
#include "race/InputControl.h"
#include "race/RaceTuning.h"
#include "race/Stunts.h"

using namespace nl;
using nl::testing::RaceWorld;

namespace {

// ---- ranking and milestones -------------------------------------------------------------------

TEST(RankingTest, TiesKeepTheirOrderAndALoneCarIsFirstWithoutRedraw) {
    Harness h;
    auto* ctrl = GameObject::Create("Game_SceneCtrl")->AddComponent<Game_SceneCtrl>();
    std::vector<ObjRef<DistanceCounter>> list;
    const char* names[] = {"a", "b", "c", "d"};
    // Falling distance puts c (0.7) first and d (0.1) last; a and b share 0.5, so only a sort that
    // leaves equal neighbours alone gives "cabd".
    const float dist[] = {0.5f, 0.5f, 0.7f, 0.1f};
    for (int i = 0; i < 4; ++i) {
        auto* c = GameObject::Create(names[i])->AddComponent<DistanceCounter>();
        c->distance = dist[i];
        list.emplace_back(c);
    }
    ctrl->BubbleSort(list);
    auto order = [&] {
        std::string s;
        for (auto& c : list) s += c->gameObject().name();
        return s;
    };
    EXPECT_EQ(order(), "cabd");  // a and b are tied: a stays ahead
    EXPECT_EQ(list[0]->text, "1st");
    EXPECT_EQ(list[1]->text, "2nd");
    EXPECT_EQ(list[2]->text, "3rd");
    EXPECT_EQ(list[3]->text, "4th");
    // b pulls level with c's old rival a: still no flip on a tie.
    list[2]->distance = 0.5f;
    // Sorting a list that is already in order must not swap the tied pair, or two cars side by
    // side would trade places from frame to frame.
    ctrl->BubbleSort(list);
    EXPECT_EQ(order(), "cabd");
    // 11 ends in 1 but takes "th", so the suffix cannot come from the last digit alone.
    EXPECT_EQ(DistanceCounter::Ordinal(11), "11th");

    // d was fourth a moment ago. Its text is emptied first so that a redraw would show; the sort
    // must set its rank to 1 and leave the text as it is.
    std::vector<ObjRef<DistanceCounter>> alone{list[3]};
    list[3]->text.clear();
    ctrl->BubbleSort(alone);
    EXPECT_EQ(list[3]->rank, 1);
    EXPECT_EQ(list[3]->text, "");  // not redrawn
}

TEST(RankingTest, ACarThatCrossedTheFinishKeepsItsPlace) {
    Harness h;
    auto* ctrl = GameObject::Create("Game_SceneCtrl")->AddComponent<Game_SceneCtrl>();
    struct Car {
        float distance;
        bool finished;
        int rank;  // before the sort (a finished car's place)
    };
    struct Case {
        const char* what;
        std::vector<Car> cars;
        std::vector<int> ranks;  // after the sort, in the cars' order
    };
    const Case cases[] = {
        // The leader crossed and stopped at the line; the next car is a frame further on.
        {"finished leader stays first", {{0.95f, true, 1}, {0.951f, false, 2}}, {1, 2}},
        // A car crossed second while the car ahead by progress (behind it on the road, say reborn)
        // has not: the one still racing takes the place left over.
        {"places left over go by progress", {{0.95f, true, 2}, {0.97f, false, 1}, {0.5f, false, 3}}, {2, 1, 3}},
        {"two finished, two racing", {{0.95f, true, 1}, {0.95f, true, 2}, {0.2f, false, 4}, {0.96f, false, 3}}, {1, 2, 4, 3}},
        {"nobody finished: by progress", {{0.3f, false, 0}, {0.6f, false, 0}, {0.1f, false, 0}}, {2, 1, 3}},
    };
    for (const auto& c : cases) {
        std::vector<ObjRef<DistanceCounter>> list;
        std::vector<DistanceCounter*> cars;
        for (const auto& car : c.cars) {
            auto* d = GameObject::Create("car")->AddComponent<DistanceCounter>();
            d->distance = car.distance;
            d->finished = car.finished;
            d->rank = car.rank;
            list.emplace_back(d);
            cars.push_back(d);
        }
        for (int frame = 0; frame < 3; ++frame) {  // and stays so frame after frame
            ctrl->BubbleSort(list);
            for (size_t i = 0; i < cars.size(); ++i) EXPECT_EQ(cars[i]->rank, c.ranks[i]) << c.what << ", car " << i;
        }
    }
}

TEST(RankLabelsTest, ANearerLabelKeepsItsSpotAndNoneReachesIntoTheHud) {
    Harness h;
    Camera* cam = GameObject::Create("cam")->AddComponent<Camera>();
    cam->fieldOfView = 70;
    struct Label {
        const char* name;
        Vec3 at;  // in front of the camera, m
        int rank;
        bool drawn;
    };
    const Label labels[] = {
        {"near", {0, 0, 12}, 3, true},
        {"behind the near one on the screen", {0.2f, 0.1f, 30}, 1, false},
        {"beside, clear of the others", {6, 0, 12}, 2, true},
        {"down over the speedometer", {0, -7, 12}, 4, false},
        {"up under the progress bar", {0, 9, 12}, 5, false},
    };
    std::vector<DistanceCounter*> counters;
    for (const auto& l : labels) {
        auto* c = GameObject::Create(l.name)->AddComponent<DistanceCounter>();
        c->transform().SetPosition(l.at);
        c->rank = l.rank;
        c->Redraw();
        counters.push_back(c);
    }
    std::vector<Rect> drawn;
    for (size_t i = 0; i < counters.size(); ++i) {
        Rect box;
        float depth = 0;
        const bool shown = counters[i]->LabelBox(*cam, 540, 960, box, depth);
        EXPECT_EQ(shown, labels[i].drawn) << labels[i].name;
        if (!shown) continue;
        EXPECT_GE(box.y, 960 * DistanceCounter::kHudBottom) << labels[i].name;
        EXPECT_LE(box.yMax(), 960 * (1 - DistanceCounter::kHudTop)) << labels[i].name;
        for (const Rect& other : drawn)
            EXPECT_FALSE(box.x < other.xMax() && other.x < box.xMax() && box.y < other.yMax() && other.y < box.yMax())
                << labels[i].name;
        drawn.push_back(box);
    }
    // The near label hidden (a car reborn, its label off): the one behind it shows again.
    counters[0]->gameObject().SetActive(false);
    Rect box;
    float depth = 0;
    EXPECT_TRUE(counters[1]->LabelBox(*cam, 540, 960, box, depth));
    // The player's own label, nearest of all, gives way to the rival's it would cover.
    counters[0]->gameObject().SetActive(true);
    counters[0]->givesWay = true;
    EXPECT_FALSE(counters[0]->LabelBox(*cam, 540, 960, box, depth));
    EXPECT_TRUE(counters[1]->LabelBox(*cam, 540, 960, box, depth));
}

// A started race with one opponent, so the ranking has two cars to compare.
struct MilestoneRace : RaceWorld {
    void SetUp() override {
        Build(1);
        ctrl()->GameStart();
        player()->beRebornDis = 1e6f;  // teleports must not count as straying
    }
    // The car stays kinematic at fraction `p`, so its progress holds still while two frames give
    // the ranking time to notice it.
    void At(double p) {
        Put(player(), p);
        h.Step(2);
    }
};

// Two stacks are kept. _lvGrogress takes the marks the car has passed, while _lvGrogress1 takes
// the upper end of the quarter it is in: at 10 % the first has no mark yet and the second says 25;
// at 80 % they end in 75 and 100.
TEST_F(MilestoneRace, BothStacksAndTheJumpPastTwoMilestones) {
    At(0.10);
    EXPECT_EQ(GameStateData::LevelProgress1, 25);
    EXPECT_EQ(LevelEvents("level_node", "level25"), 0);
    // From 10 % straight to 80 %: 25 on the first ranking frame, 75 on the next; never 50.
    Put(player(), 0.80);
    // The stack size is noted after each frame, so the test does not depend on which of the four
    // frames ranks first. It looks for the first size of 1 and expects 2 right after it.
    std::vector<size_t> sizes;
    for (int i = 0; i < 4; ++i) {
        h.Step(1);
        sizes.push_back(ctrl()->_lvGrogress.size());
    }
    const auto first = std::find(sizes.begin(), sizes.end(), 1u);
    ASSERT_NE(first, sizes.end());
    // Both iterators are checked before `first + 1` is read, since the first milestone might come
    // only in the last recorded frame.
    ASSERT_NE(first + 1, sizes.end());
    EXPECT_EQ(*(first + 1), 2u);  // one milestone per frame
    EXPECT_EQ(GameStateData::LevelProgress, 75);
    EXPECT_EQ(LevelEvents("level_node", "level25"), 1);
    EXPECT_EQ(LevelEvents("level_node", "level75"), 1);
    EXPECT_EQ(LevelEvents("level_node", "level50"), 0);
    EXPECT_EQ(ctrl()->_lvGrogress, (std::vector<int>{25, 75}));
    // The quarter stack went from 25 straight to 100.
    EXPECT_EQ(ctrl()->_lvGrogress1, (std::vector<int>{25, 100}));
    EXPECT_EQ(GameStateData::LevelProgress1, 100);
}

// 0.30 has passed 25 and lies in the quarter ending at 50; 0.55 has passed 50 and lies in the one
// ending at 75. 0.60 changes neither, so nothing may be pushed twice.
TEST_F(MilestoneRace, FiftyIsReportedBetweenFiftyAndSeventyFive) {
    At(0.30);
    At(0.55);
    At(0.60);
    EXPECT_EQ(ctrl()->_lvGrogress, (std::vector<int>{25, 50}));
    EXPECT_EQ(ctrl()->_lvGrogress1, (std::vector<int>{25, 50, 75}));
    EXPECT_EQ(LevelEvents("level_node", "level50"), 1);
}

TEST_F(MilestoneRace, LevelProgressEventCarriesProgressAndPlace) {
    // Neither -1 nor 0 is a possible result, so the checks below also prove that the event
    // arrived.
    float progress = -1;
    int place = 0;
    // The listener writes to this test's locals by reference; TearDown clears MPI, so it does not
    // carry over into the next test.
    MPI::Instance().AddEventListener<float, int>("LevelProgress_Event", [&](float p, int r) {
        progress = p;
        place = r;
    });
    // The opponent is held at half way: the player is second at 0.4 and first at 0.6.
    Put(opponent(0), 0.5);
    At(0.4);
    EXPECT_NEAR(progress, 0.4f, 0.02f);
    EXPECT_EQ(place, 2);
    At(0.6);
    EXPECT_EQ(place, 1);
}

// ---- start, reset and finish ------------------------------------------------------------------

TEST_F(RaceWorld, SetUpWaitsInNoneAndTheStartActivatesEveryCar) {
    Build(2);
    EXPECT_EQ(gm()->currentState, IngameState::Ingame_None);
    EXPECT_EQ(ctrl()->ais.size(), 2u);
    // One counter per car: the two opponents and the player.
    EXPECT_EQ(ctrl()->allDistance.size(), 3u);
    EXPECT_FALSE(player()->activate);
    ctrl()->GameStart();
    EXPECT_EQ(gm()->currentState, IngameState::Ingame_Playing);
    EXPECT_TRUE(player()->activate);
    EXPECT_TRUE(opponent(0)->activate && opponent(1)->activate);
    EXPECT_TRUE(InputControl::Instance()->canControl);
    EXPECT_EQ(LevelEvents("level_node", "start"), 1);
    // Opponents start on distinct grid slots.
    EXPECT_GT(math::Distance(opponent(0)->transform().position(), opponent(1)->transform().position()), 3.0f);
}

TEST_F(RaceWorld, ResetIsIgnoredOutsideARace) {
    Build(0);
    // The race has been set up but not started, so the state is still Ingame_None and the event
    // must neither report nor move the car.
    MPI::Instance().DisPatch("ResetSave_Event");
    EXPECT_EQ(LevelEvents("level_node", "refresh"), 0);
    EXPECT_EQ(player()->rebornCount, 0);
    ctrl()->GameStart();
    h.Step(60);
    MPI::Instance().DisPatch("ResetSave_Event");
    EXPECT_EQ(LevelEvents("level_node", "refresh"), 1);
    // The suffix is the upper end of the current quarter; one second after the start the car is
    // still in the first.
    EXPECT_EQ(LevelEvents("action", "refresh_25"), 1);
    EXPECT_EQ(player()->rebornCount, 1);
    // A reset while frozen does nothing.
    player()->isRestart = true;
    // Called directly, past the event, to show that the method itself refuses while isRestart is
    // set; the count stays at 1.
    player()->BeRebornCar_Reset();
    EXPECT_EQ(player()->rebornCount, 1);
}

TEST_F(RaceWorld, FinishParksTheCarAndOpensTheSettlementAfterHalfASecondOfRealTime) {
    Build(0);
    auto* view = GameObject::Create("SettlementView");
    view->SetActive(false);
    ctrl()->u_SettlementView = view;
    ctrl()->GameStart();
    h.Step(30);
    // With the game clock stopped, a wait in scaled time would never end, so the view can open
    // only if the delay runs on real time.
    Time::SetTimeScale(0);
    ctrl()->GameEnd();
    // The sound counts of 1 below and the single finish event show that the repeated call is
    // ignored.
    ctrl()->GameEnd();  // a second finish changes nothing
    EXPECT_EQ(gm()->currentState, IngameState::Ingame_CompletedLevel);
    EXPECT_EQ(GameStateData::rank, 1);
    EXPECT_EQ(Count("007_finish"), 1);
    EXPECT_EQ(Count("008_win"), 1);
    EXPECT_FALSE(player()->activate);
    h.Step(20);  // 0.33 s
    EXPECT_FALSE(view->activeSelf());
    // 32 frames in all make about 0.53 s at 60 frames a second, just past the half second; the 20
    // before were still short of it.
    h.Step(12);
    EXPECT_TRUE(view->activeSelf());
    EXPECT_EQ(LevelEvents("level_node", "finish"), 1);
    // The time scale is shared by the whole program, so it is put back before other tests run.
    Time::SetTimeScale(1);
}

TEST_F(RaceWorld, TheOpponentThatCrossedFirstKeepsFirstAndThePlayerIsPaidTheHudPlace) {
    Build(1);
    int hudPlace = 0;
    MPI::Instance().AddEventListener<float, int>("LevelProgress_Event", [&](float, int place) { hudPlace = place; });
    ctrl()->GameStart();
    h.Step(2);
    const GameObject* line = GameObject::Find("Finish");
    ASSERT_NE(line, nullptr);
    const double finish = track()->Project(line->transform().position());
    // The opponent crosses first and stops on the line.
    CarMover* ai = opponent(0);
    Put(ai, finish - 0.004, -4);
    Put(player(), finish - 0.02, 4);
    h.Step(1);
    ai->body()->SetIsKinematic(false);
    ai->body()->SetVelocity(ai->transform().forward() * 30.0f);
    h.RunUntil([&] { return !ai->activate; }, 300);
    ASSERT_FALSE(ai->activate) << "the opponent never crossed";
    // The player, coming in behind, is measured a few centimetres further on than the opponent
    // was when it stopped (each car is measured once a frame, before it moves): it is second, on
    // the HUD and in the result.
    Put(player(), ai->disCounter()->distance - 3 / double(ctrl()->currentLevel->SplineLength), 4);
    h.Step(2);
    ASSERT_EQ(gm()->currentState, IngameState::Ingame_Playing);
    player()->disCounter()->distance = ai->disCounter()->distance + 0.0001f;
    ctrl()->BubbleSort(ctrl()->allDistance);
    EXPECT_EQ(hudPlace, 2);
    ctrl()->GameEnd();
    EXPECT_EQ(GameStateData::rank, 2);
    EXPECT_EQ(ctrl()->PlayerRank(), 2);
}

TEST_F(RaceWorld, ThePlayerCrossingFirstIsFirstThoughAFasterCarLevelWithItWasRankedAhead) {
    // A photo finish: the opponent, faster and level with the player, is measured a little further
    // on in the last ranking frame (the HUD says 2nd), but the player's car reaches the line first.
    Build(1);
    int hudPlace = 0;
    MPI::Instance().AddEventListener<float, int>("LevelProgress_Event", [&](float, int place) { hudPlace = place; });
    ctrl()->GameStart();
    h.Step(2);
    player()->disCounter()->distance = 0.970f;
    opponent(0)->disCounter()->distance = 0.971f;
    ctrl()->BubbleSort(ctrl()->allDistance);
    EXPECT_EQ(hudPlace, 2);
    // The line decides: the HUD, the result and the pay all say 1st.
    ctrl()->GameEnd();
    EXPECT_EQ(ctrl()->PlayerRank(), 1);
    EXPECT_EQ(GameStateData::rank, 1);
    EXPECT_EQ(hudPlace, 1);
    // The opponent over the line a moment later is 2nd.
    opponent(0)->OnFinish();
    EXPECT_EQ(opponent(0)->GetRank(), 2);
}

TEST_F(RaceWorld, ACarSlidingAtSpeedCatchesTheSlideAndStaysOnTheRoad) {
    // After a landing or a knock: 180 km/h along the road with the nose turned 25° or 40° from it,
    // either way. Held throttle, the lane on the centre line.
    Build(0);
    ctrl()->GameStart();
    h.Step(2);
    CarMover* car = player();
    InputControl* input = InputControl::Instance();
    const float half = 0.5f * ctrl()->currentLevel->roadWidth;
    for (float yaw : {25.0f, -25.0f, 40.0f, -40.0f}) {
        SCOPED_TRACE(yaw);
        const SplineSample s = track()->Evaluate(0.2);
        car->body()->SetIsKinematic(false);
        car->transform().SetPositionAndRotation(s.position + s.up * 0.6f,
                                                s.rotation() * glm::angleAxis(glm::radians(yaw), Vec3(0, 1, 0)));
        car->body()->SetVelocity(s.direction * 50.0f);
        car->body()->SetAngularVelocity(Vec3(0));
        const int reborn = car->rebornCount;
        float widest = 0, nose = 0;
        for (int i = 0; i < 150; ++i) {
            if (!input->isAccelerating) input->Throttle();
            input->ShiftOffsetInput = 0;
            h.Step(1);
            SplineSample at;
            track()->Project(at, car->transform().position());
            widest = std::max(widest, std::abs(glm::dot(car->transform().position() - at.position, at.right)));
            const Vec3 f = car->transform().forward();
            nose = glm::degrees(std::atan2(glm::dot(f, at.right), glm::dot(f, at.direction)));
        }
        EXPECT_EQ(car->rebornCount, reborn);
        EXPECT_LT(widest, half) << "left the road";
        EXPECT_LT(std::abs(nose), 5.0f) << "still sliding after 2.5 s";
        EXPECT_GT(car->currentSpeed, 120.0f);
    }
}

// ---- nitro ------------------------------------------------------------------------------------

TEST_F(RaceWorld, SecondNitroRestartsTheBoostAndOpponentsStaySlowUntilItEnds) {
    Build(2, {{0.5f, 4.0f}});
    ctrl()->GameStart();
    h.Step(30);
    Collider* impact = ctrl()->currentLevel->deathImpacts.at(0).get();
    ASSERT_NE(impact, nullptr);
    EXPECT_EQ(impact->gameObject().layer(), 15);
    // Taken before the boost as the yardstick: the vehicle's limit must rise to 1.3 times this
    // value and come back to exactly it.
    const float base = player()->maxSpeed;
    ASSERT_TRUE(ctrl()->IsSetUpPlayerNos());
    MPI::Instance().DisPatch("Nitrogen_Event");
    EXPECT_FALSE(ctrl()->IsSetUpPlayerNos());
    EXPECT_TRUE(player()->isNitrogen);
    EXPECT_FLOAT_EQ(opponent(0)->speedReduce, 0.3f);
    EXPECT_FLOAT_EQ(player()->vehicle()->maxSpeed(), base * 1.3f);
    EXPECT_FLOAT_EQ(player()->vehicle()->finalRatio, 2 * player()->default_finalRatio);
    // While boosted, the car passes through the deadly obstacle because the pair is ignored by the
    // physics; the end of the boost must restore the collision.
    EXPECT_TRUE(Physics::GetIgnoreCollision(*player()->carCollider(), *impact));
    EXPECT_TRUE(player()->nitrogenFX()->activeSelf());
    h.RunFor(5);
    ctrl()->PlayerNitrogenEvent();  // the second charge
    h.RunFor(5);                    // 10 s after the first: the first would have ended
    EXPECT_TRUE(player()->isNitrogen);
    // Had the first charge's end still been pending, it would have set the opponents back to 1.0
    // by now.
    EXPECT_FLOAT_EQ(opponent(1)->speedReduce, 0.3f);
    // This is 8.5 s after the second charge and 13.5 s after the first, so the boost counts from
    // the latest charge.
    h.RunFor(3.5f);
    EXPECT_FALSE(player()->isNitrogen);
    EXPECT_FLOAT_EQ(opponent(0)->speedReduce, 1.0f);
    EXPECT_FLOAT_EQ(opponent(1)->speedReduce, 1.0f);
    EXPECT_FLOAT_EQ(player()->vehicle()->maxSpeed(), base);
    EXPECT_FALSE(Physics::GetIgnoreCollision(*player()->carCollider(), *impact));
    EXPECT_FALSE(player()->nitrogenFX()->activeSelf());
    EXPECT_EQ(LevelEvents("level_node", "nos"), 2);
}

// ---- crash push -------------------------------------------------------------------------------

TEST_F(RaceWorld, CrashPushNeedsMoreThan99) {
    Build(1);
    ctrl()->GameStart();
    h.Step(2);
    CarMover* me = player();
    CarMover* other = opponent(0);
    // The contact is made by hand and passed straight to the handler, so the outcome depends on
    // the speed set below and not on how the cars happen to meet.
    Collision hit;
    hit.collider = other->carCollider();
    hit.rigidbody = other->body();
    hit.thisCollider = me->carCollider();
    // No frame may pass between setting the speed and the call, since an active car updates its
    // own speed. The limit is strict: 99 does nothing, 99.01 gives the sound and the shake.
    me->currentSpeed = 99;
    me->OnCollisionEnter(hit);
    EXPECT_EQ(Count("004_crash_car"), 0);
    me->currentSpeed = 99.01f;
    me->OnCollisionEnter(hit);
    EXPECT_EQ(Count("004_crash_car"), 1);
    EXPECT_TRUE(ctrl()->raceCam->isShake);
}

// ---- pushable props ---------------------------------------------------------------------------

// The player's car driven into a prop of an obstacle zone: at a speed, head-on at the prop's middle
// or turned from the road and hitting it with a front corner. The props stand in rows 8 m apart,
// so the prop knocked away runs into the next row as well.
struct PropHit {
    float kmh;
    float yaw;     // the car's heading from the road's, degrees
    float offset;  // the prop's middle from the car's line, m
};

class PropHitRace : public RaceWorld, public ::testing::WithParamInterface<PropHit> {};

TEST_P(PropHitRace, TheCarKnocksThePropAwayAndStaysOnItsWheels) {
    const PropHit c = GetParam();
    zones = {{0.5f, 8}};
    Build(0);
    ctrl()->GameStart();
    h.Step(2);
    CarMover* car = player();
    car->maxSpeed = 240;
    car->vehicle()->SetMaxSpeed(240);
    // The first row's prop right of the middle.
    ObjRef<GameObject> prop;
    for (GameObject* o : GameObject::FindGameObjectsWithTag("Obstacle")) {
        const Vec3 l = o->transform().localPosition();
        if (l.x > 0 && l.x < 3 && l.z < -10) prop = ObjRef<GameObject>(o);
    }
    ASSERT_TRUE(prop);
    const Vec3 propAt = prop->transform().position();
    SplineSample s;
    track()->Project(s, propAt);
    const float propX = glm::dot(propAt - s.position, s.right);
    // Before the prop along the car's heading, its line `offset` m beside the prop's middle: 12 m
    // head-on, 5 m when turned (the steering would bring the car back in line before it got there).
    const float back = c.yaw == 0 ? 12.0f : 5.0f;
    const Quat heading = s.rotation() * glm::angleAxis(glm::radians(-c.yaw), Vec3(0, 1, 0));
    const Vec3 fwd = heading * Vec3(0, 0, 1), side = heading * Vec3(1, 0, 0);
    const Vec3 ground = propAt - s.up * glm::dot(propAt - s.position, s.up);
    car->body()->SetIsKinematic(false);
    car->transform().SetPositionAndRotation(ground - fwd * back + side * c.offset + s.up * 0.6f, heading);
    car->body()->SetVelocity(fwd * (c.kmh / 3.6f));
    car->body()->SetAngularVelocity(Vec3(0));
    InputControl* input = InputControl::Instance();
    const int reborn = car->rebornCount;
    float lift = 0, lowestUp = 1, before = -1, after = -1;
    int hitFrame = -1;
    for (int i = 0; i < 150; ++i) {
        if (!input->isAccelerating) input->Throttle();
        input->ShiftOffsetInput = propX;
        h.Step(1);
        SplineSample at;
        track()->Project(at, car->transform().position());
        lift = std::max(lift, glm::dot(car->transform().position() - at.position, at.up) - 0.6f);
        lowestUp = std::min(lowestUp, glm::dot(car->transform().up(), at.up));
        const bool moved = !prop || glm::distance(prop->transform().position(), propAt) > 0.05f;
        if (hitFrame < 0 && moved) {
            hitFrame = i;
            before = car->currentSpeed;
        }
        if (hitFrame >= 0 && i == hitFrame + 30) after = car->currentSpeed;
    }
    ASSERT_GE(hitFrame, 0) << "the prop was never touched";
    EXPECT_GT(before, c.kmh - 15) << "reached the prop slower than meant";
    EXPECT_LT(lift, 1.5f) << "thrown up";
    EXPECT_GT(lowestUp, std::cos(glm::radians(30.0f))) << "tipped over";
    EXPECT_EQ(car->rebornCount, reborn);
    EXPECT_GT(after, 0.75f * before) << "stopped by a prop";
    // Knocked away: gone from the zone (destroyed when it left it) or moved well off its place.
    if (prop) {
        EXPECT_GT(glm::distance(prop->transform().position(), propAt), 1.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(SpeedsAndAngles, PropHitRace,
                         ::testing::Values(PropHit{50, 0, 0}, PropHit{150, 0, 0}, PropHit{220, 0, 0},
                                           PropHit{50, 10, -0.8f}, PropHit{150, 10, -1.1f},
                                           PropHit{220, 10, -0.8f}, PropHit{220, -5, 0.4f}),
                         [](const ::testing::TestParamInfo<PropHit>& i) {
                             const PropHit& c = i.param;
                             return std::to_string(int(c.kmh)) + "kmh_" + (c.yaw == 0 ? "HeadOn" : "Turned") +
                                    std::to_string(i.index);
                         });

// ---- grip zones -------------------------------------------------------------------------------

TEST_F(RaceWorld, GripMarkersSwitchGripOnEntryAndOffOnlyWhenLeavingTheOffMarker) {
    Build(0);
    ctrl()->GameStart();
    // Makes a trigger with a GripZone stunt; `bol` tells the entry marker from the exit marker.
    // The trigger handlers are called by hand, so where the markers stand does not matter.
    auto marker = [](bool bol) {
        auto* go = GameObject::Create(bol ? "GripOn" : "GripOff");
        auto* c = go->AddComponent<BoxCollider>();
        c->isTrigger = true;
        auto* s = go->AddComponent<Stunts>();
        s->stuntType = StuntType::GripZone;
        s->bol = bol;
        return c;
    };
    BoxCollider* on = marker(true);
    BoxCollider* off = marker(false);
    VehiclePhysics* v = player()->vehicle();
    player()->OnTriggerEnter(*on);
    EXPECT_TRUE(v->gripGround);
    player()->OnTriggerExit(*on);  // leaving the entry marker keeps grip
    EXPECT_TRUE(v->gripGround);
    player()->OnTriggerEnter(*off);  // entering the exit marker keeps it too
    EXPECT_TRUE(v->gripGround);
    // Of the four crossings only two change anything: entering the "on" marker sets grip and
    // leaving the "off" marker clears it. Grip therefore lasts through the whole length of the
    // exit marker.
    player()->OnTriggerExit(*off);
    EXPECT_FALSE(v->gripGround);
}

// ---- crash, death and rebirth -----------------------------------------------------------------

struct CrashRace : RaceWorld {
    GameObject* rock = nullptr;
    void SetUp() override {
        Build(1);
        ctrl()->GameStart();
        h.Step(2);
        rock = GameObject::Create("Rock");
        rock->SetTag("Impact");
        rock->AddComponent<BoxCollider>();
        // Far below the road, so no car runs into it by itself; Crash hands its collider to the
        // car when a test wants a hit.
        rock->transform().SetPosition({0, -50, 0});
    }
    // Reports a hit on the "Impact" rock to `car` without any real contact, so a crash can happen
    // anywhere on the track and at any speed.
    void Crash(CarMover* car) {
        Collision hit;
        hit.collider = rock->GetComponent<BoxCollider>();
        hit.thisCollider = car->carCollider();
        car->OnCollisionEnter(hit);
    }
};

TEST_F(CrashRace, CrashNearTheStartIsRebornAtTheStartSample) {
    ctrl()->ais[0]->transform().SetPosition({100, 0, 0});  // opponent out of the way
    Put(opponent(0), 0.9, 0, 0.8f);
    // A rebirth normally goes back by 0.003 of the track. From 0.002 that would be -0.001, before
    // the road begins, so the start sample must be used instead.
    Put(player(), 0.002);
    player()->body()->SetIsKinematic(false);
    Crash(player());
    EXPECT_TRUE(player()->isImpact);
    EXPECT_TRUE(player()->isDead);
    EXPECT_FALSE(InputControl::Instance()->canControl);
    EXPECT_FALSE(ctrl()->raceCam->isActive);
    EXPECT_EQ(Count("005_crash_death"), 1);
    h.RunFor(1.6f);
    EXPECT_FALSE(player()->isImpact);
    EXPECT_FALSE(player()->isDead);
    EXPECT_EQ(player()->rebornCount, 1);
    const SplineSample& start = ctrl()->player->ssSpwan;
    EXPECT_LT(math::Distance(player()->transform().position(), start.position + Vec3(0, 1, 0)), 1.0f);
    EXPECT_TRUE(InputControl::Instance()->canControl);
    EXPECT_TRUE(ctrl()->raceCam->isActive);
    EXPECT_EQ(LevelEvents("action", "death_25"), 1);  // no quarter recorded before the first rank? bucket 25
    bool deathReported = false;
    // The death count and the time must come in the same event, so both are tested on one entry.
    for (const auto& e : events)
        if (e.name == "level" && e.items.contains("death")) deathReported = e.items["death"] == 1 && e.items.contains("time");
    EXPECT_TRUE(deathReported);
}

TEST_F(CrashRace, OccupiedSpotMovesBackUntilItIsFree) {
    const double rp = 0.003;
    Put(player(), 0.5);
    player()->body()->SetIsKinematic(false);
    h.Step(2);
    // The opponent stands exactly where the rebirth would go: the next spot back is taken at once
    // (a car passing over the spot must not keep the player frozen beside the road).
    const double q = player()->carRace->sPath->GetCurrentProgress_D() - rp;
    const SplineSample spot = track()->Evaluate(q);
    opponent(0)->activate = false;
    opponent(0)->body()->SetIsKinematic(true);
    opponent(0)->transform().SetPosition(spot.position + Vec3(0, 0.8f, 0));
    h.Step(1);
    player()->BeRebornCar();
    EXPECT_FALSE(player()->isRestart);
    EXPECT_FALSE(player()->waitingRestart);
    EXPECT_EQ(player()->rebornCount, 1);
    EXPECT_NEAR(player()->dj_spawn, rp, 1e-6);
    const double placed = track()->Project(player()->transform().position());
    EXPECT_LT(placed, q - 0.5 * rp);
    EXPECT_GT(placed, q - (CarMover::kRebirthSpots - 0.5) * rp);
}

TEST_F(CrashRace, ABlockedStretchKeepsTheCarFrozenUntilASpotIsFree) {
    const double rp = 0.003;
    Put(player(), 0.5);
    player()->body()->SetIsKinematic(false);
    h.Step(2);
    // Something on the cars' layer covering every spot tried at once.
    const double q = player()->carRace->sPath->GetCurrentProgress_D() - rp;
    const SplineSample mid = track()->Evaluate(q - 1.5 * rp);
    GameObject* wall = GameObject::Create("Pileup");
    wall->SetLayer(10);
    wall->transform().SetPositionAndRotation(mid.position, mid.rotation());
    auto* box = wall->AddComponent<BoxCollider>();
    box->size = {30, 4, 60};
    box->Rebuild();
    h.Step(1);
    const Vec3 before = player()->transform().position();
    player()->BeRebornCar();
    EXPECT_TRUE(player()->isRestart);
    EXPECT_TRUE(player()->waitingRestart);
    EXPECT_EQ(player()->rebornCount, 0);
    EXPECT_LT(math::Distance(player()->transform().position(), before), 0.01f);  // frozen in place
    EXPECT_NEAR(player()->dj_spawn, (1 + CarMover::kRebirthSpots) * rp, 1e-6);
    // Cleared: the next retry, a quarter of a second at most later, places the car.
    wall->transform().SetPosition({0, -500, 0});
    const int frame0 = Time::frameCount();
    h.RunUntil([&] { return !player()->isRestart; }, 120);
    EXPECT_LE(Time::frameCount() - frame0, CarMover::kRebirthRetryFrames + 1);
    EXPECT_FALSE(player()->waitingRestart);
    EXPECT_EQ(player()->rebornCount, 1);
    EXPECT_NEAR(player()->dj_spawn, rp, 1e-6);
}

TEST_F(CrashRace, OwnColliderInsideTheSphereDoesNotBlock) {
    Put(player(), 0.4);
    player()->body()->SetIsKinematic(false);
    h.Step(2);
    // With no step back, the check for a free spot finds the car's own collider; if that counted
    // as an obstacle the car would wait for no reason.
    player()->dj_spawn = 0;  // rebirth on the car's own spot
    player()->BeRebornCar();
    EXPECT_FALSE(player()->waitingRestart);
    EXPECT_EQ(player()->rebornCount, 1);
}

struct AdvertCase {
    std::vector<int> list;
    int inters;   // interstitial occasions after two deaths
    int counter;  // fuhuoNum after two deaths
};

TEST_F(CrashRace, ReviveAdvertCountsDeaths) {
    // With {1, 2} the second death brings an advert and the counter returns to 0. With {0, 2} no
    // advert comes, yet the deaths still add up to 2.
    const AdvertCase cases[] = {{{1, 2}, 1, 0}, {{0, 2}, 0, 2}};
    for (const auto& c : cases) {
        M_Operation::Instance().configs.rc_is_adrevive = c.list;
        // Both cases use the same player, so the counter left by the first has to be cleared.
        player()->fuhuoNum = 0;
        LogCapture log;
        for (int i = 0; i < 2; ++i) {
            // The deaths happen at 0.3 and 0.4. Each gets 1.6 s to finish its rebirth, because a
            // crash during the first one would not be a separate death.
            Put(player(), 0.3 + 0.1 * i);
            player()->body()->SetIsKinematic(false);
            h.Step(2);
            Crash(player());
            h.RunFor(1.6f);
        }
        EXPECT_EQ(log.Count("ShowInters :"), c.inters);
        EXPECT_EQ(player()->fuhuoNum, c.counter);
    }
}

TEST_F(CrashRace, CrashDuringNitroEndsTheBoost) {
    MPI::Instance().DisPatch("Nitrogen_Event");
    ASSERT_TRUE(player()->isNitrogen);
    Crash(player());
    // A boost runs for more than 5 s, so one that is over after 1.6 s was ended by the crash and
    // not by its own time.
    h.RunFor(1.6f);
    EXPECT_FALSE(player()->isNitrogen);
    EXPECT_FALSE(player()->nitrogenFX()->activeSelf());
    EXPECT_FLOAT_EQ(opponent(0)->speedReduce, 1.0f);
    EXPECT_FLOAT_EQ(player()->vehicle()->boostSpeed, 0);
}

TEST_F(CrashRace, OpponentRevivesThreeSecondsAfterItsCrash) {
    Put(opponent(0), 0.5);
    opponent(0)->body()->SetIsKinematic(false);
    h.Step(2);
    Crash(opponent(0));
    EXPECT_TRUE(opponent(0)->isImpact);
    EXPECT_EQ(Count("005_crash_death"), 0);  // the crash sound is the player's
    h.RunFor(2.0f);
    EXPECT_TRUE(opponent(0)->isRestart);  // frozen, waiting out its delayed revive
    // 3.2 s after the crash in all. At 2 s the opponent was still frozen, whereas the player is
    // back within 1.6 s.
    h.RunFor(1.2f);
    EXPECT_FALSE(opponent(0)->isRestart);
    EXPECT_EQ(opponent(0)->rebornCount, 1);
}

// A car that got past the finish line without crossing it (it fell from a loop and drove on
// under the road, beneath the finish trigger) used to be reborn past the line for ever.
TEST_F(RaceWorld, ACarPastTheFinishLineThatDidNotFinishIsRebornBeforeItAndFinishes) {
    Build(0);
    ctrl()->GameStart();
    h.Step(2);
    const GameObject* line = GameObject::Find("Finish");
    ASSERT_NE(line, nullptr);
    const double finish = track()->Project(line->transform().position());
    // Makes sure that 0.99 below really is past the line, with room to spare.
    ASSERT_LT(finish, 0.95);
    Put(player(), 0.99);  // off the end of the road, the finish trigger never touched
    player()->body()->SetIsKinematic(false);
    h.Step(1);
    // One ordinary step back from 0.99 gives 0.987, still beyond a line that lies before 0.95. The
    // rebirth must go further back, or the car could never touch the finish trigger.
    player()->BeRebornCar();
    EXPECT_EQ(player()->rebornCount, 1);
    EXPECT_LT(track()->Project(player()->transform().position()), finish);
    InputControl::Instance()->Throttle();
    // Under throttle the car has 600 frames, about 10 s, to cross the line; the state is checked
    // again below in case the time ran out.
    h.RunUntil([&] { return gm()->currentState == IngameState::Ingame_CompletedLevel; }, 600);
    EXPECT_EQ(gm()->currentState, IngameState::Ingame_CompletedLevel);
}

// ---- airborne ---------------------------------------------------------------------------------

TEST_F(RaceWorld, TheTargetPointFollowsEveryLaneChangeAndTheWheelsTurnTowardIt) {
    Build(0);
    ctrl()->GameStart();
    CarMover* car = player();
    Transform* target = car->carRace->sPath->TargetPoint();
    InputControl* input = InputControl::Instance();
    struct Lane { float shift; float x; };
    // Held lanes, a change, the clamp at the band's edge, and back to the centre line.
    for (Lane lane : {Lane{0.5f, 0.5f}, Lane{0.5f, 0.5f}, Lane{-2, -2}, Lane{40, car->offsetX}, Lane{0, 0}}) {
        SCOPED_TRACE(lane.shift);
        // The car multiplies the input by its sensitivity, so dividing here makes `shift` a lane
        // in metres. It is an absolute position: 0.5 given twice stays at 0.5, and 40 is cut to
        // offsetX.
        input->ShiftOffsetInput = lane.shift / car->sensitivity;
        h.Step(3);
        EXPECT_FLOAT_EQ(target->localPosition().x, lane.x);
        // The wheels aim at the target point (the car moved on a little since).
        const Vec3 local = car->transform().InverseTransformPoint(target->position());
        // The sideways part of the direction to the target, as a share of its length, scales the
        // greatest steering angle: a target straight ahead gives 0, one at 30 degrees gives half.
        EXPECT_NEAR(car->currentSteerAngle, local.x / math::Length(local) * car->mSteerAngle, 0.5f);
    }
    // A target point pushed aside by something else is put back on the lane.
    target->SetLocalPosition({3, 0, 0});
    h.Step(1);
    EXPECT_FLOAT_EQ(target->localPosition().x, 0);
}

TEST_F(RaceWorld, AirborneCheckAndLanding) {
    Build(0);
    ctrl()->GameStart();
    h.Step(2);
    CarMover* car = player();
    // 6 m above the road and then released, so the car is clearly off the ground and has to fall.
    Put(car, 0.3, 0, 6.0f);
    car->body()->SetIsKinematic(false);
    car->currentSpeed = 80;
    h.Step(1);
    EXPECT_EQ(car->inAir, 1);
    h.RunUntil([&] { return car->inAir == 0; }, 120);
    EXPECT_EQ(car->inAir, 0);
    // Landing plays one of two sounds; the sum accepts either but not both, nor a repeat.
    EXPECT_EQ(Count("003_crash_ground") + Count("006_crash_block"), 1);
    EXPECT_TRUE(ctrl()->raceCam->isShake);

    // Slow cars do not count as airborne.
    Put(car, 0.5, 0, 6.0f);
    car->body()->SetIsKinematic(false);
    // Same height as before, so only the speed differs: 80 counted as airborne, 40 must not.
    car->currentSpeed = 40;
    h.Step(1);
    EXPECT_EQ(car->inAir, 0);
}

// ---- camera -----------------------------------------------------------------------------------

TEST_F(RaceWorld, ShakesEndWithTheCameraOrWithoutIt) {
    Build(0);
    ctrl()->GameStart();
    h.RunFor(1.2f);  // the fly-in to the race pose is over
    RacerCamera* cam = ctrl()->raceCam.get();
    cam->Shake();
    ASSERT_TRUE(cam->isShake);
    h.RunFor(0.4f);
    EXPECT_FALSE(cam->isShake);  // a shake lasts 0.25 s
    // The rig destroyed mid-shake: the picture goes on shaking to its end, and the end no longer
    // calls the rig back.
    cam->Shake();
    // Taken before the rig is destroyed, since the camera can no longer be reached through `cam`
    // afterwards.
    ObjRef<Camera> picture(cam->_mainCam);
    Destroy(cam);
    h.RunFor(0.4f);
    EXPECT_FALSE(ctrl()->raceCam);
    EXPECT_TRUE(picture);
    // The shake must have finished on the camera's transform; a tween left running would go on
    // moving it with no rig to look after it.
    EXPECT_FALSE(DOTween::IsTweening(&picture->transform()));
}

TEST_F(RaceWorld, CameraPoseAtRestAndAtFullSpeed) {
    Build(0);
    ctrl()->GameStart();
    h.RunFor(1.2f);  // the fly-in to the race pose is over
    RacerCamera* cam = ctrl()->raceCam.get();
    CarMover* car = player();
    car->activate = false;  // hold the speed the test gives
    Transform& camTr = cam->_mainCam->transform();
    const Vec3 rest = cam->_mainCamTrDeFaultPos;
    car->currentSpeed = 0;
    // The camera eases toward its pose, so each state gets 3 s to settle before it is measured.
    h.RunFor(3);
    EXPECT_LT(math::Distance(camTr.localPosition(), rest), 0.01f);
    EXPECT_NEAR(cam->_mainCam->fieldOfView, 70, 0.01f);
    car->currentSpeed = car->vehicle()->maxSpeed();
    h.RunFor(3);
    EXPECT_LT(math::Distance(camTr.localPosition(), cam->gamePos1), 0.01f);
    EXPECT_NEAR(cam->_mainCam->fieldOfView, 110, 0.01f);
    // The speed stays at its maximum, so the nitro flag alone moves the camera from gamePos1 to
    // gamePos2.
    car->isNitrogen = true;
    h.RunFor(3);
    EXPECT_LT(math::Distance(camTr.localPosition(), cam->gamePos2), 0.01f);
    car->isNitrogen = false;
    // The rig sits on the car and looks along the track.
    EXPECT_LT(math::Distance(cam->transform().position(), car->transform().position()), 0.05f);
    // A dot product above 0.99 allows about 8 degrees between the rig's view and the track.
    EXPECT_GT(glm::dot(cam->transform().forward(), track()->Evaluate(0.05).direction), 0.99f);
}

}  // namespace

namespace {

TEST_F(RaceWorld, TuningHooksClampAndLogTheSensitivity) {
    Build(0);
    ctrl()->GameStart();
    LogCapture log;
    // The limits are read from the tuning data, so changed values there do not break most of these
    // checks.
    const GameTotal_SO& total = RaceTuning::Total();
    ctrl()->Test_Control(50);
    EXPECT_FLOAT_EQ(player()->sensitivity, 50 / total.control_sensitivity);
    EXPECT_TRUE(log.Contains("Test_Control=sensitivity=0.5"));
    ctrl()->Test_Control(1e6f);  // beyond control_limit: no further effect
    EXPECT_FLOAT_EQ(player()->sensitivity, total.control_limit / total.control_sensitivity);
    // The lower end is clamped as well: a negative setting gives 0 and not reversed steering.
    ctrl()->Test_Control(-5);
    EXPECT_FLOAT_EQ(player()->sensitivity, 0);
    ctrl()->Test_Acceleration(100);
    EXPECT_FLOAT_EQ(player()->vehicle()->finalRatio, total.acceleration_limit);
    // The given speed reaches the vehicle unchanged, unlike the acceleration of 100 above, which
    // is cut to its limit.
    ctrl()->Test_MaxSpeed(150);
    EXPECT_FLOAT_EQ(player()->vehicle()->maxSpeed(), 150);
}

TEST_F(RaceWorld, EffectsAtRest) {
    Build(0);
    ctrl()->GameStart();
    CarMover* car = player();
    // Held still, the car has no speed, so the effects that grow with it must show their lowest
    // values: no wind lines, a faint start colour of 50/255 (about 0.2) and a silent source.
    car->body()->SetIsKinematic(true);
    h.Step(2);
    EXPECT_EQ(car->windlinesEffect->maxParticles, 0);
    EXPECT_NEAR(car->windlinesEffect->startColor.a, 50.0f / 255.0f, 1e-4);
    EXPECT_FLOAT_EQ(car->carSource[0]->volume, 0);
}

}  // namespace
