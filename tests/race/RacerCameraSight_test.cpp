// The race camera keeps the car in sight under the level's covered sections: through a tunnel and
// under a gallery's roof and beams, beside its wall and pillars, at speed and crawling, from the
// edge of the road. And the pieces it keeps out of: a sphere cast against oriented boxes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/headless/Harness.h"
#include "race/CarMover.h"
#include "race/CarRace.h"
#include "race/Game_SceneCtrl.h"
#include "race/InputControl.h"
#include "race/Level.h"
#include "race/RacerCamera.h"
#include "race/RacerCameraBlockers.h"
#include "sdk/AppConfig.h"
#include "sdk/AppConfigAsset.h"
#include "session/RaceSession.h"
#include "support/RaceContentTest.h"
#include "world/LevelBuilder.h"
#include "world/RaceContent.h"

using namespace nl;

namespace {

TEST(RacerCameraBlockersTest, ASphereStopsWhereItFirstTouchesABox) {
    RacerCameraBlockers set;
    // A 2 m cube at z = 10 and a slab turned 45° about the up axis at x = 10.
    set.Add({0, 0, 10}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1});
    set.Add({10, 0, 0}, glm::normalize(Vec3(1, 0, 1)), {0, 1, 0}, glm::normalize(Vec3(-1, 0, 1)), {0.5f, 3, 4});
    struct Case {
        Vec3 from, to;
        float radius, expect;
        const char* what;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 20}, 0.0f, 9.0f, "a ray meets the cube's near face"},
        {{0, 0, 0}, {0, 0, 20}, 0.5f, 8.5f, "a sphere stops its radius short"},
        {{0, 0, 0}, {0, 0, 5}, 0.5f, 5.0f, "short of the cube: the whole way"},
        {{1.4f, 0, 0}, {1.4f, 0, 20}, 0.5f, 8.5f, "grazing the side within the radius"},
        {{1.6f, 0, 0}, {1.6f, 0, 20}, 0.5f, 20.0f, "passing beside it"},
        {{0, 0, 10}, {0, 0, 0}, 0.5f, 0.0f, "starting inside"},
        {{0, 0, 0}, {20, 0, 0}, 0.0f, 10.0f - 0.5f * std::sqrt(2.0f), "the turned slab, seen across its thin side"},
    };
    for (const Case& c : cases) EXPECT_NEAR(set.Cast(c.from, c.to, c.radius), c.expect, 1e-3f) << c.what;
    EXPECT_TRUE(set.Touches({0, 1.4f, 10}, 0.5f));
    EXPECT_FALSE(set.Touches({0, 1.6f, 10}, 0.5f));
    // Off a corner the distance counts, not the grown box.
    EXPECT_FALSE(set.Touches({1.4f, 1.4f, 10}, 0.5f));
}

class RacerCameraSight : public test::RaceContentTest {};

TEST_F(RacerCameraSight, TheCarStaysInSightThroughTunnelsAndGalleries) {
    // Level 1 has a tunnel on a straight, level 2 a gallery (a wall at the left, pillars at the
    // right, beams across under its roof). The thumb holds the car at the road's edge, and
    // halfway under the cover the car is slowed to a crawl (a crash or a lifted throttle), so the
    // camera rises toward its resting pose, the highest it stands, close to the vault and beams.
    for (const int level : {1, 2})
        for (const float lane : {-6.0f, 6.0f}) {
            Harness h;
            RaceSession session;
            session.driver = PlaytestDriver::Model::Hold;
            session.headless = false;  // the camera follows as with a window, the covers are built
            ASSERT_TRUE(session.Setup(content, level, 1, 0, RaceSession::GeneratedContentDir()));
            Game_SceneCtrl* ctrl = session.ctrl();
            CarMover* car = ctrl->player->carMover.get();
            RacerCamera* cam = ctrl->raceCam.get();
            ASSERT_TRUE(cam->_blockers) << level;
            ASSERT_FALSE(cam->_blockers->blocks().empty()) << level;
            SplineComputer* track = ctrl->currentLevel->sComputer.get();
            const LevelBuilder::Layout layout = LevelBuilder::LayTrack(content.levels[size_t(level - 1)]);
            ASSERT_EQ(layout.covers.size(), 1u) << level;
            const float length = float(track->CalculateLength(0.0, 1.0));
            const float scale = length / layout.length;
            const float from = layout.covers[0].from * scale, to = layout.covers[0].to * scale;
            int covered = 0, hidden = 0, slow = 0;
            float worstStep = 0;
            Vec3 lastLocal{0};
            bool lastCovered = false;
            session.onFrame = [&](int, double) {
                InputControl::Instance()->ShiftOffsetInput = lane / car->sensitivity;
                if (!car->activate || !cam->isActive) return;
                const Vec3 at = car->transform().position();
                SplineSample s;
                track->Project(s, at);
                const float d = float(s.percent) * length;
                const bool under = d > from - 10 && d < to + 10;
                // The middle third: down to a crawl.
                if (d > from + (to - from) * 0.35f && d < from + (to - from) * 0.65f && car->currentSpeed > 30) {
                    Rigidbody* body = car->body();
                    body->SetVelocity(body->velocity() * 0.85f);
                }
                if (under && car->currentSpeed < 60) ++slow;
                if (!under) {
                    lastCovered = false;
                    return;
                }
                ++covered;
                if (cam->InsideGeometry(at)) ++hidden;
                // No popping: the camera glides where it sits behind the car.
                const Vec3 local = glm::inverse(cam->transform().rotation()) * (cam->_mainCam->transform().position() - cam->transform().position());
                if (lastCovered) worstStep = std::max(worstStep, math::Distance(local, lastLocal));
                lastLocal = local;
                lastCovered = true;
            };
            const RaceSession::Result r = session.Run(120);
            EXPECT_TRUE(r.finished) << level << " " << lane;
            EXPECT_GT(covered, 150) << level << " " << lane << ": the car never went under the cover";
            EXPECT_GT(slow, 30) << level << " " << lane << ": the car never crawled under the cover";
            EXPECT_EQ(hidden, 0) << level << " " << lane << ": frames with the camera in a wall, the vault or a beam, or one of them hiding the car";
            EXPECT_LT(worstStep, 0.5f) << level << " " << lane << ": the camera jumped";
        }
}

}  // namespace
