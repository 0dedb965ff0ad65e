// A car steered into a covered section's side (a tunnel's wall, a gallery's wall or its parapet
// and pillars) meets it: it glances off and scrapes along, stays on the road at speed, is not
// reborn, not thrown and does not pass through. Headless as in racesim, and drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/headless/Harness.h"
#include "platform/physics/Rigidbody.h"
#include "race/CarMover.h"
#include "race/CarRace.h"
#include "race/Game_SceneCtrl.h"
#include "race/InputControl.h"
#include "race/Level.h"
#include "sdk/AppConfig.h"
#include "sdk/AppConfigAsset.h"
#include "session/RaceSession.h"
#include "support/RaceContentTest.h"
#include "world/CoverPieces.h"
#include "world/LevelBuilder.h"
#include "world/RaceContent.h"

using namespace nl;

namespace {

class CoverWalls : public test::RaceContentTest {};

TEST_F(CoverWalls, ACarSteeredIntoTheSideOfACoverScrapesAlongItAndStaysOnTheRoad) {
    // Level 1's tunnel (walls both sides), level 2's gallery (a wall at the left, a parapet with
    // pillars at the right), and the tunnel and gallery on the curves of levels 19 and 18.
    // Throttle held, the thumb at the edge lane of that side from 60 m before; every 50 m
    // under the cover the car is turned 12° toward the side, motion and nose (a landing out of
    // line, a shove, a late swerve), so it meets the side at full speed.
    struct Case {
        int level;
        float side;
        bool headless;
        const char* what;
    };
    const Case cases[] = {
        {1, -1, true, "tunnel, left wall"},    {1, 1, true, "tunnel, right wall"},  {2, -1, true, "gallery, wall"},
        {2, 1, true, "gallery, pillars"},      {1, 1, false, "tunnel, drawn"},      {2, 1, false, "gallery pillars, drawn"},
        // On banked curves: a wall of short boxes, one per 4 m, turning with the road.
        {19, -1, true, "curved tunnel, inside"}, {19, 1, true, "curved tunnel, outside"},
        {18, -1, true, "curved gallery, wall"},  {18, 1, true, "curved gallery, pillars"},
    };
    constexpr float kKick = 12.0f;  // degrees: at 188 km/h the car meets the side at 10 m/s
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h;
        RaceSession session;
        session.driver = PlaytestDriver::Model::Hold;
        session.headless = c.headless;
        ASSERT_TRUE(session.Setup(content, c.level, 1, 0, RaceSession::GeneratedContentDir()));
        Game_SceneCtrl* ctrl = session.ctrl();
        CarMover* car = ctrl->player->carMover.get();
        SplineComputer* track = ctrl->currentLevel->sComputer.get();
        const LevelBuilder::Layout layout = LevelBuilder::LayTrack(content.levels[size_t(c.level - 1)]);
        ASSERT_EQ(layout.covers.size(), 1u);
        const float length = float(track->CalculateLength(0.0, 1.0));
        const float scale = length / layout.length;
        const float from = layout.covers[0].from * scale, to = layout.covers[0].to * scale;
        const float half = 0.5f * ctrl->currentLevel->roadWidth;
        int pushing = 0, touching = 0, rebornUnder = 0, lastReborn = -1;
        float widest = 0, highest = 0, worstTilt = 1, entrySpeed = 0, exitSpeed = 0, nextKick = from + 20;
        SplineComputer::Hint hint;
        session.onFrame = [&](int, double) {
            SplineSample s;
            const Vec3 at = car->transform().position();
            track->Project(s, at, hint, 0.0, 1.0);
            const float d = float(s.percent) * length;
            const bool under = d > from + 15 && d < to - 30;
            const bool near = d > from - 60 && d < to;
            InputControl::Instance()->ShiftOffsetInput = (near ? c.side * car->offsetX : 0.0f) / car->sensitivity;
            if (!car->activate) return;
            if (under && d > nextKick && d < to - 60) {
                nextKick = d + 50;
                const Quat turn = glm::angleAxis(glm::radians(kKick) * c.side, s.up);
                Rigidbody* body = car->body();
                car->transform().SetRotation(turn * car->transform().rotation());
                body->SetVelocity(turn * body->velocity());
            }
            if (d > from && d < from + 15) entrySpeed = car->currentSpeed;
            if (d > to - 30 && d < to - 25) exitSpeed = car->currentSpeed;
            if (!under) {
                lastReborn = -1;
                return;
            }
            if (lastReborn >= 0) rebornUnder += car->rebornCount - lastReborn;
            lastReborn = car->rebornCount;
            ++pushing;
            const Vec3 rel = at - s.position;
            const float across = glm::dot(rel, s.right) * c.side;
            if (across > half - 0.5f) ++touching;
            widest = std::max(widest, across);
            highest = std::max(highest, glm::dot(rel, s.up));
            worstTilt = std::min(worstTilt, glm::dot(car->transform().up(), s.up));
        };
        const RaceSession::Result r = session.Run(150);
        std::printf("%s: %d frames at the side, widest %.2f m (edge %.1f), highest %.2f m, tilt %.3f, %.0f -> %.0f km/h, reborn under it %d\n",
                    c.what, touching, widest, half, highest, worstTilt, entrySpeed, exitSpeed, rebornUnder);
        EXPECT_TRUE(r.finished);
        EXPECT_EQ(rebornUnder, 0) << "reborn while pushing into the side";
        EXPECT_GT(pushing, 100) << "the car never drove under the cover";
        EXPECT_GT(touching, 15) << "the car never reached the side (widest " << widest << " m of " << half << ")";
        // The car's middle stays on the road: its side stops at the wall's face, 0.8 m past the
        // edge (half the car's width, 0.95 m, inside it), or at the parapet's, 1 m past it.
        EXPECT_LT(widest, half + 0.3f) << "through the side";
        EXPECT_LT(highest, 1.2f) << "thrown up off the road";
        EXPECT_GT(worstTilt, 0.85f) << "rolled over by the wall";
        // It scrapes along at speed: no stall, no snag on a seam or a pillar.
        EXPECT_GT(entrySpeed, 100.0f);
        EXPECT_GT(exitSpeed, 0.6f * entrySpeed) << "entry " << entrySpeed << " km/h";
    }
}

TEST_F(CoverWalls, TheSolidSidesAreCollidersWithOrWithoutAWindow) {
    // The same pieces and the same colliders whether the level is drawn or not (the camera's
    // account and the physics world come from one place).
    std::vector<std::vector<Vec3>> seen;
    for (const bool headless : {true, false}) {
        Harness h;
        RaceSession session;
        session.headless = headless;
        ASSERT_TRUE(session.Setup(content, 2, 1, 0, RaceSession::GeneratedContentDir()));
        GameObject* root = GameObject::Find("CoverColliders");
        ASSERT_TRUE(root) << headless;
        std::vector<Vec3> centres;
        for (int i = 0; i < root->transform().childCount(); ++i) centres.push_back(root->transform().GetChild(i)->position());
        EXPECT_GT(centres.size(), 20u) << headless;
        EXPECT_EQ(root->layer(), CoverPieces::kWallLayer);
        seen.push_back(centres);
    }
    EXPECT_EQ(seen[0], seen[1]);
}

}  // namespace
