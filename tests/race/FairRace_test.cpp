// Races that are fair to a person holding the throttle: the one-thumb playtest driver goes round
// every loop at speed, the camera sees the car all the way through one, a car off the road is
// back on it within a second, and opponents never push a car that holds its lane off the road.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/headless/Harness.h"
#include "platform/physics/Physics.h"
#include "race/CarMover.h"
#include "race/CarRace.h"
#include "race/Game_SceneCtrl.h"
#include "race/InputControl.h"
#include "race/Level.h"
#include "race/RacerCamera.h"
#include "sdk/AppConfig.h"
#include "sdk/AppConfigAsset.h"
#include "session/RaceSession.h"
#include "support/RaceContentTest.h"
#include "world/RaceContent.h"

using namespace nl;

namespace {

class FairRace : public test::RaceContentTest {
protected:
    /// One race of the generated level with the one-thumb driver (or another).
    RaceSession::Result Hold(int level, uint32_t seed, PlaytestDriver::Model driver = PlaytestDriver::Model::Hold) {
        Harness h;
        RaceSession session;
        session.driver = driver;
        EXPECT_TRUE(session.Setup(content, level, seed, 0, RaceSession::GeneratedContentDir()));
        return session.Run(180);
    }
};

TEST_F(FairRace, AHeldThrottleGoesRoundEveryLoopAtSpeed) {
    // Level 3 has the first loop; 13 two of them; 9 a loop after a jump.
    for (int level : {3, 9, 13})
        for (uint32_t seed : {1u, 2u}) {
            const RaceSession::Result r = Hold(level, seed);
            const RaceWatch::Figures& f = r.playtest;
            EXPECT_TRUE(r.finished) << level << "/" << seed;
            EXPECT_GE(f.loopsEntered, 1) << level << "/" << seed;
            EXPECT_EQ(f.loopsCompleted, f.loopsEntered) << level << "/" << seed;
            // Fast all the way: no stall at the top, none at the exit.
            EXPECT_GT(f.loopSpeedMin, 120.0f) << level << "/" << seed;
            EXPECT_GT(f.loopExitSpeedMin, 120.0f) << level << "/" << seed;
        }
}

TEST_F(FairRace, ALoopIsDrivenThroughFromEitherEdgeOfTheRoad) {
    // The thumb slid to one edge of the band and held there with the throttle through the loop,
    // then back to the middle (the edge lanes have deadly obstacles further on).
    for (float lane : {-6.0f, 6.0f}) {
        Harness h;
        RaceSession session;
        session.driver = PlaytestDriver::Model::Hold;
        ASSERT_TRUE(session.Setup(content, 9, 1, 0, RaceSession::GeneratedContentDir()));
        CarMover* car = session.ctrl()->player->carMover.get();
        bool looped = false, out = false;
        session.onFrame = [&](int, double) {
            looped = looped || car->vehicle()->gripGround;
            out = out || (looped && !car->vehicle()->gripGround);
            InputControl::Instance()->ShiftOffsetInput = (out ? 0.0f : lane) / car->sensitivity;
        };
        const RaceSession::Result r = session.Run(180);
        EXPECT_TRUE(r.finished) << lane;
        EXPECT_EQ(r.playtest.loopsEntered, 1) << lane;
        EXPECT_EQ(r.playtest.loopsCompleted, 1) << lane;
        EXPECT_EQ(r.playtest.falls, 0) << lane;
    }
}

TEST_F(FairRace, OpponentsNeverPushACarThatHoldsItsLaneOffTheRoad) {
    // Levels with three to five opponents that start round the player and pass it.
    int contacts = 0;
    for (int level : {5, 6, 8, 13, 17})
        for (uint32_t seed : {1u, 2u, 3u}) {
            const RaceSession::Result r = Hold(level, seed);
            EXPECT_TRUE(r.finished) << level << "/" << seed;
            EXPECT_EQ(r.playtest.falls, 0) << level << "/" << seed << ": off the road";
            EXPECT_EQ(r.rebirths, 0) << level << "/" << seed;
            contacts += r.playtest.contacts;
        }
    // Cars still touch: they race, they are not kept apart by a wall.
    EXPECT_GT(contacts, 0);
}

TEST_F(FairRace, APersonWhoSteersLateOrFiresNitroIsNeitherShovedNorThrownOff) {
    // The late-correcting thumb weaves after landings, and opponents come up behind it fast; with
    // nitro the car flies further off the jumps and lands faster. Levels 2 and 3 (the first boost
    // and the first loop), 15 and 18 (jumps before loops, five opponents).
    for (PlaytestDriver::Model driver : {PlaytestDriver::Model::Lazy, PlaytestDriver::Model::Nitro})
        for (int level : {2, 3, 15, 18})
            for (uint32_t seed : {1u, 4u}) {
                const RaceSession::Result r = Hold(level, seed, driver);
                const RaceWatch::Figures& f = r.playtest;
                SCOPED_TRACE(std::string(PlaytestDriver::Name(driver)) + " " + std::to_string(level) + "/" +
                             std::to_string(seed));
                EXPECT_TRUE(r.finished);
                EXPECT_EQ(f.loopsCompleted, f.loopsEntered);
                EXPECT_EQ(f.falls, 0);
                EXPECT_EQ(f.shoves, 0);
                EXPECT_LT(f.offRoadSecondsMax, 1.0f);
                EXPECT_EQ(f.hudPlace, r.place);
                EXPECT_EQ(f.crossingPlace, r.place);
            }
}

TEST_F(FairRace, ACarOffTheRoadIsRebornWithinASecondWithTheCameraHoldingOnTheTrack) {
    Harness h;
    RaceSession session;
    session.driver = PlaytestDriver::Model::Hold;
    session.headless = false;  // the camera follows as with a window
    ASSERT_TRUE(session.Setup(content, 1, 1, 0, RaceSession::GeneratedContentDir()));
    Game_SceneCtrl* ctrl = session.ctrl();
    CarMover* car = ctrl->player->carMover.get();
    RacerCamera* cam = ctrl->raceCam.get();
    double pushedAt = -1, rebornAt = -1;
    int reborn = 0;
    Vec3 camAtFall{0};
    bool camHeld = true, followsAgain = false;
    session.onFrame = [&](int, double now) {
        if (pushedAt < 0 && now > 6.0) {
            // Thrown off the road's edge: 14 m out to the side, a little below, falling.
            const Vec3 side = ctrl->player->sPath->CurrentProjector()->right();
            car->body()->MovePosition(car->transform().position() + side * 14.0f - Vec3(0, 2, 0));
            car->body()->SetVelocity(car->body()->velocity() + Vec3(0, -5, 0));
            pushedAt = now;
            reborn = car->rebornCount;
            camAtFall = cam->_mainCam->transform().position();
        } else if (pushedAt >= 0 && rebornAt < 0) {
            if (car->rebornCount != reborn) {
                rebornAt = now;
                followsAgain = cam->isActive;
            }
            else if (now - pushedAt > 0.1 && math::Distance(cam->_mainCam->transform().position(), camAtFall) > 3.0f)
                camHeld = false;  // the camera went after the falling car
        }
    };
    const RaceSession::Result r = session.Run(90);
    ASSERT_GE(pushedAt, 0);
    ASSERT_GE(rebornAt, 0) << "never reborn";
    EXPECT_LE(rebornAt - pushedAt, 1.0);
    EXPECT_TRUE(camHeld);
    EXPECT_TRUE(r.finished);
    // Back on the road, and the camera with it.
    EXPECT_TRUE(followsAgain);
}

TEST_F(FairRace, TheCameraSeesTheCarAllTheWayThroughALoop) {
    Harness h;
    RaceSession session;
    session.driver = PlaytestDriver::Model::Hold;
    session.headless = false;
    ASSERT_TRUE(session.Setup(content, 3, 1, 0, RaceSession::GeneratedContentDir()));
    Game_SceneCtrl* ctrl = session.ctrl();
    CarMover* car = ctrl->player->carMover.get();
    RacerCamera* cam = ctrl->raceCam.get();
    SplineComputer* track = ctrl->currentLevel->sComputer.get();
    int inLoop = 0, hidden = 0, underRoad = 0;
    double worstLean = 0;
    session.onFrame = [&](int, double) {
        if (!car->activate || !cam->isActive || !car->vehicle()->gripGround) return;
        ++inLoop;
        const Vec3 at = car->transform().position();
        if (cam->InsideGeometry(at)) ++hidden;
        // The camera on the road's inner side near the car, and looking the road's way.
        const Vec3 eye = cam->_mainCam->transform().position();
        SplineSample s;
        track->Project(s, eye);
        if (glm::dot(eye - s.position, s.up) < 0.3f) ++underRoad;
        SplineSample c;
        track->Project(c, at);
        const double lean = std::acos(std::clamp(glm::dot(cam->transform().up(), c.up), -1.0f, 1.0f)) * 57.2958;
        worstLean = std::max(worstLean, lean);
    };
    const RaceSession::Result r = session.Run(120);
    EXPECT_TRUE(r.finished);
    EXPECT_GT(inLoop, 120) << "the car never went round the loop";
    EXPECT_EQ(hidden, 0) << "frames with the road between the camera and the car";
    EXPECT_EQ(underRoad, 0) << "frames with the camera behind the loop's road";
    // The view turns with the track: the rig's up stays near the road's under the car.
    EXPECT_LT(worstLean, 45.0);
}

}  // namespace
