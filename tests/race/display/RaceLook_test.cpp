// The race as a player sees it, drawn under Xvfb for one level of each theme: at the start, in a
// loop, at a jump, in front of a deadly obstacle and at the finish. Each picture is saved as a test
// artefact and checked: below the horizon at most a quarter of the pixels beside the road are the
// bare fog or sky colour; at least 12 hue buckets show in the frame; the finish arch and a deadly
// obstacle show their colours where their known positions project. The same checks fail on the
// bare road of before (the level with its look taken away), so they measure the look.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <stb_image.h>

#include "frame/MPI.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/desktop/DesktopWindow.h"
#include "platform/device/DeviceInfo.h"
#include "platform/headless/Harness.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "race/CarMover.h"
#include "race/CarRace.h"
#include "race/DistanceCounter.h"
#include "race/Game_SceneCtrl.h"
#include "race/InputControl.h"
#include "track/S_Path.h"
#include "race/Level.h"
#include "race/RacerCamera.h"
#include "sdk/SdkTestSupport.h"
#include "session/BareLook.h"
#include "session/RaceSession.h"
#include "world/LevelBuilder.h"
#include "world/LevelTheme.h"
#include "world/RaceContent.h"
#include "support/DisplayTest.h"

NL_DISPLAY_TEST_LSAN_SUPPRESSIONS()

namespace nl {
namespace {

constexpr int kW = 540, kH = 960;

using test::Picture;

// Hue (degrees), saturation and value of a colour.
Vec3 Hsv(const Color& c) {
    const float mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b}), d = mx - mn;
    float hue = 0;
    if (d > 1e-5f) {
        if (mx == c.r) hue = 60 * std::fmod((c.g - c.b) / d + 6, 6.0f);
        else if (mx == c.g) hue = 60 * ((c.b - c.r) / d + 2);
        else hue = 60 * ((c.r - c.g) / d + 4);
    }
    return {hue, mx > 0 ? d / mx : 0, mx};
}

// Hue buckets of 10 degrees holding at least 0.03 % of the frame (a patch of about 12×12 px at
// 540×960) in coloured pixels.
int HueBuckets(const Picture& p, std::string* histogram = nullptr) {
    std::vector<int> count(36, 0);
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            const Vec3 hsv = Hsv(p.AtFromTop(x, y));
            if (hsv.y > 0.25f && hsv.z > 0.2f) ++count[size_t(std::min(35, int(hsv.x / 10)))];
        }
    const int needed = p.w * p.h * 3 / 10000;
    if (histogram)
        for (size_t i = 0; i < count.size(); ++i) *histogram += std::to_string(i * 10) + ":" + std::to_string(count[i]) + " ";
    return int(std::count_if(count.begin(), count.end(), [&](int n) { return n >= needed; }));
}

// Share of the frame taken by its commonest colour, the colours counted in steps of 8 of 255 per
// channel (what the eye takes for one flat colour).
float LargestColourShare(const Picture& p, std::string* which = nullptr) {
    std::vector<int> count(32 * 32 * 32, 0);
    for (size_t i = 0; i + 3 < p.rgba.size(); i += 4) ++count[size_t((p.rgba[i] >> 3) << 10 | (p.rgba[i + 1] >> 3) << 5 | (p.rgba[i + 2] >> 3))];
    const auto top = std::max_element(count.begin(), count.end());
    if (which) {
        const int k = int(top - count.begin());
        *which = "rgb(" + std::to_string((k >> 10) * 8) + "," + std::to_string(((k >> 5) & 31) * 8) + "," + std::to_string((k & 31) * 8) + ")";
    }
    return float(*top) / float(std::max(1, p.w * p.h));
}

bool Near(const Color& a, const Color& b, float tol) {
    return std::abs(a.r - b.r) < tol && std::abs(a.g - b.g) < tol && std::abs(a.b - b.b) < tol;
}

// Share of the pixels beside the road, below the horizon, that are bare fog or sky colour: the
// outer quarters of the picture from just under the horizon down a fifth of its height.
float BareShare(const Picture& p, int horizonRow, const Color& fog, const Color& sky) {
    int bare = 0, all = 0;
    const int top = std::clamp(horizonRow + 6, 0, p.h), bottom = std::clamp(horizonRow + p.h / 5, 0, p.h);
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < p.w; ++x) {
            if (x >= p.w / 4 && x < p.w * 3 / 4) continue;
            const Color c = p.AtFromTop(x, y);
            ++all;
            if (Near(c, fog, 0.07f) || Near(c, sky, 0.07f)) ++bare;
        }
    return all ? float(bare) / float(all) : 1.0f;
}

// Pixels within `r` px of (x, y) (y down) whose hue lies within `tol` degrees of `hue`.
int HuePixels(const Picture& p, int cx, int cy, int r, float hue, float tol) {
    int n = 0;
    for (int y = std::max(0, cy - r); y < std::min(p.h, cy + r); ++y)
        for (int x = std::max(0, cx - r); x < std::min(p.w, cx + r); ++x) {
            const Vec3 hsv = Hsv(p.AtFromTop(x, y));
            const float dh = std::fabs(std::fmod(hsv.x - hue + 540.0f, 360.0f) - 180.0f);
            if (hsv.y > 0.45f && hsv.z > 0.3f && dh < tol) ++n;
        }
    return n;
}

// Chequered: both near-black and near-white pixels within `r` px of (x, y).
bool Chequered(const Picture& p, int cx, int cy, int r) {
    int dark = 0, light = 0;
    for (int y = std::max(0, cy - r); y < std::min(p.h, cy + r); ++y)
        for (int x = std::max(0, cx - r); x < std::min(p.w, cx + r); ++x) {
            const Color c = p.AtFromTop(x, y);
            const float v = (c.r + c.g + c.b) / 3;
            const float spread = std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
            if (spread > 0.12f) continue;
            if (v < 0.16f) ++dark;
            if (v > 0.72f) ++light;
        }
    return dark >= 6 && light >= 6;
}

std::string ArtifactDir() { return test::ArtifactDir("nl_race_display_tests"); }

struct ThemeLevel {
    const char* theme;
    int level;
};
void PrintTo(const ThemeLevel& t, std::ostream* os) { *os << t.theme << " (level " << t.level << ")"; }
// One level of each theme with a loop, a jump and deadly obstacles, and without mist of its own.
const ThemeLevel kLevels[] = {{"coast", 13}, {"canyon", 10}, {"dusk", 11}, {"neon", 12}};

class RaceLook : public ::testing::TestWithParam<ThemeLevel> {
protected:
    static void SetUpTestSuite() {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display (the test script runs this under xvfb-run)";
        DesktopWindow::Options o;
        o.width = kW;
        o.height = kH;
        o.resizable = false;
        o.gles = std::getenv("NL_GLES") != nullptr;
        ASSERT_TRUE(DesktopWindow::Open(o)) << "a DISPLAY is set but no GL window could be opened";
    }

    void SetUp() override {
        if (!DesktopWindow::isOpen()) GTEST_SKIP();
        DeviceInfo::SetQualityLevel(1);
        DeviceInfo::SetScreenSize(kW, kH);
        Log::SetEcho(false);
        // The SDK on a recording channel: the finish reports to analytics.
        MPI::Instance().Clear();
        Nimbo::NimboSdk::SetInstanceNull();
        Nimbo::SdkClassRegistry::Register("Nimbo.QLMGoogleSdk", [] { return std::make_unique<Nimbo::test::RecordingSdk>(); });
        Nimbo::AppConfigAsset asset;
        asset.CHANNEL = Nimbo::AppChannel::QLMGoogle;
        Nimbo::AppConfig::SetAsset(asset);
        std::string error;
        ASSERT_TRUE(content.Load(RaceContent::DefaultDir(), error)) << error;
        session.headless = false;  // drawn: the scenery and the render-only work are there
        ASSERT_TRUE(session.Setup(content, GetParam().level, 7));
        for (const auto& l : content.levels)
            if (l.level == GetParam().level) recipe = l;
        ASSERT_EQ(recipe.theme, GetParam().theme);
        layout = LevelBuilder::LayTrack(recipe);
        length = track()->CalculateLength(0.0, 1.0);
        scale = length / layout.length;
    }

    void TearDown() override {
        MPI::Instance().Clear();
        Game_SceneCtrl::carLoader = nullptr;
        Nimbo::NimboSdk::SetInstanceNull();
        Nimbo::SdkClassRegistry::Unregister("Nimbo.QLMGoogleSdk");
        Nimbo::AppConfig::Reload();
    }

    SplineComputer* track() const { return session.ctrl()->currentLevel->sComputer.get(); }
    CarMover* player() const { return session.ctrl()->player->carMover.get(); }
    Camera* camera() const { return session.ctrl()->raceCam->_mainCam.get(); }

    /// Puts the player's car (held still) `metres` along the track, `x` m off the centre line,
    /// and gives the camera time to settle behind it.
    void PutPlayer(float metres, float x = 0) {
        const SplineSample s = track()->Evaluate(std::clamp(double(metres / length), 0.0, 1.0));
        player()->body()->SetIsKinematic(true);
        player()->transform().SetPositionAndRotation(s.position + s.right * x + s.up * 0.8f, s.rotation());
        RacerCamera* rig = session.ctrl()->raceCam.get();
        rig->transform().SetPositionAndRotation(s.position, s.rotation());
        h.Step(90);
    }

    Picture Draw(const std::string& name) {
        Renderer::RenderFrame(kW, kH);
        Picture p;
        p.w = kW;
        p.h = kH;
        EXPECT_TRUE(Renderer::ReadPixels(kW, kH, p.rgba));
        const std::string file = ArtifactDir() + "/" + GetParam().theme + "_" + name + (std::getenv("NL_GLES") ? "_gles" : "") + ".png";
        EXPECT_TRUE(Renderer::Screenshot(file, kW, kH));
        return p;
    }

    /// Row (from the top) where the horizon crosses the picture.
    int HorizonRow() const {
        const Transform& t = camera()->transform();
        Vec3 flat = t.forward();
        flat.y = 0;
        const Vec3 far = t.position() + math::SafeNormalize(flat) * 4000.0f;
        return kH - int(camera()->WorldToScreenPoint(far, kW, kH).y);
    }

    /// The look checks of a picture taken on the flat (start, jump, obstacle, finish).
    void ExpectAWorld(const Picture& p, const std::string& what) {
        const float bare = BareShare(p, HorizonRow(), RenderSettings::fogColor(), camera()->skyHorizonColor);
        EXPECT_LE(bare, 0.25f) << what << ": the ground beside the road shows bare fog";
        std::string histogram;
        EXPECT_GE(HueBuckets(p, &histogram), 12) << what << ": " << histogram;
        std::string colour;
        const float share = LargestColourShare(p, &colour);
        std::printf("%s %s: commonest colour %s covers %.1f %%\n", GetParam().theme, what.c_str(), colour.c_str(), share * 100);
        EXPECT_LE(share, 0.20f) << what << ": " << colour << " covers " << share * 100 << " % of the picture";
    }

    Vec2 Screen(const Vec3& world) const {
        const Vec3 s = camera()->WorldToScreenPoint(world, kW, kH);
        EXPECT_GT(s.z, 0) << "behind the camera";
        return {s.x, float(kH) - s.y};
    }

    Harness h;
    RaceContent content;
    RaceSession session;
    TrackRecipe recipe;
    LevelBuilder::Layout layout;
    float length = 0, scale = 1;
};

TEST_P(RaceLook, StartLoopJumpObstacleAndFinish) {
    // The start: the grid, the opponents and the start gate.
    const Picture start = Draw("start");
    ExpectAWorld(start, "start");

    // Entering the first loop: the loop and its frame rise ahead.
    ASSERT_FALSE(layout.loops.empty());
    const auto [entry, exit] = layout.loops.front();
    PutPlayer((entry + (exit - entry) * 0.03f) * scale);
    const Picture loop = Draw("loop");
    std::string histogram;
    EXPECT_GE(HueBuckets(loop, &histogram), 12) << "loop: " << histogram;

    // On the approach to the first jump's lip.
    ASSERT_FALSE(layout.ramps.empty());
    PutPlayer(layout.ramps.front().first * scale - 10);
    ExpectAWorld(Draw("jump"), "jump");

    // Behind the first deadly obstacle, in its lane: its family's colour where it projects.
    ASSERT_FALSE(recipe.impacts.empty());
    const TrackRecipe::Impact imp = recipe.impacts.front();
    PutPlayer(imp.at * length - 30, imp.x);
    const Picture danger = Draw("obstacle");
    ExpectAWorld(danger, "obstacle");
    const SplineSample is = track()->Evaluate(imp.at);
    const Vec2 at = Screen(is.position + is.right * imp.x + is.up * 1.0f);
    const LevelTheme* theme = LevelTheme::Find(GetParam().theme);
    ASSERT_NE(theme, nullptr);
    const float hue = theme->deadly == LevelTheme::Deadly::Barrier ? 48.0f : 3.0f;  // yellow stripes, red barrels and bands
    EXPECT_GE(HuePixels(danger, int(at.x), int(at.y), 24, hue, 14), 20) << "no deadly obstacle at " << at.x << "," << at.y;

    // The finish: the car crosses the arch, the camera flies to the end view; no frame of the
    // flight is only road and sky, and the chequered arch is in the last picture.
    const float finishAt = length - 90;
    session.ctrl()->GameStart();  // ranking on: the finish parks the car in its place's slot
    PutPlayer(finishAt - 8);
    player()->body()->SetIsKinematic(false);
    session.ctrl()->GameEnd();
    for (int f = 0; f < 40; ++f) {
        h.Step(1);
        Renderer::RenderFrame(kW, kH);
        Picture p;
        p.w = kW;
        p.h = kH;
        ASSERT_TRUE(Renderer::ReadPixels(kW, kH, p.rgba));
        ASSERT_GE(HueBuckets(p), 5) << "finish flight frame " << f << ": only road and sky";
    }
    h.Step(30);
    const Picture finish = Draw("finish");
    ExpectAWorld(finish, "finish");
    const SplineSample fs = track()->Evaluate(double(finishAt / length));
    const Vec2 banner = Screen(fs.position + fs.up * 7.5f);
    EXPECT_TRUE(Chequered(finish, int(banner.x), int(banner.y), 14)) << "no chequered arch at " << banner.x << "," << banner.y;
}

// The camera passes a few metres under the start gate's beam just after the start: the gate fades
// on the way, so it never lays a band over the top of the picture, where the race display sits;
// from the grid it stands whole. What the gate adds is told by drawing each frame again without it.
TEST_P(RaceLook, TheStartGatePassesOverTheCameraWithoutABand) {
    GameObject* gate = GameObject::Find("StartGate");
    ASSERT_NE(gate, nullptr);
    // Share of the top `rows` of the picture the gate changes.
    auto gateShare = [&](const std::string& name, int rows) {
        const Picture with = Draw(name);
        gate->SetActive(false);
        const Picture without = Draw(name + "_without");
        gate->SetActive(true);
        int n = 0;
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < kW; ++x) n += !Near(with.AtFromTop(x, y), without.AtFromTop(x, y), 0.1f);
        return float(n) / float(kW * rows);
    };
    EXPECT_GT(gateShare("gate_from_the_grid", kH), 0.02f) << "no gate ahead of the grid";
    const int hudRows = int(DistanceCounter::kHudTop * kH);
    float nearest = 1e9f;
    for (float m = 52; m <= 68; m += 2) {
        PutPlayer(m);
        const float d = glm::length(camera()->transform().position() - gate->transform().position());
        nearest = std::min(nearest, d);
        EXPECT_LT(gateShare("gate_" + std::to_string(int(m)), hudRows), 0.1f)
            << "the gate lies over the race display's band with the camera " << d << " m from it";
    }
    EXPECT_LT(nearest, 9.0f) << "the camera never came near the gate";
}

TEST_P(RaceLook, AnOpponentPassingTheCameraNeverFillsThePicture) {
    // The same picture with an opponent far away and with it right in front of the camera, between
    // the camera and the player's car: it fades out instead of covering the screen.
    PutPlayer(300);
    CarMover* other = session.ctrl()->ais.front()->carMover.get();
    other->body()->SetIsKinematic(true);
    auto place = [&](const Vec3& at) {
        other->transform().SetPositionAndRotation(at, player()->transform().rotation());
        h.Step(3);
    };
    place(player()->transform().position() + Vec3(0, 200, 0));
    const Picture clear = Draw("overtake_clear");
    const Transform& cam = camera()->transform();
    for (float ahead : {2.0f, 3.5f}) {
        place(cam.position() + cam.forward() * ahead - cam.up() * 1.0f);
        const Picture close = Draw("overtake_" + std::to_string(int(ahead * 10)));
        int changed = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                if (!Near(clear.AtFromTop(x, y), close.AtFromTop(x, y), 0.3f)) ++changed;  // covered, not a faint ghost
        EXPECT_LT(float(changed) / float(kW * kH), 0.2f) << "an opponent " << ahead << " m ahead of the camera";
    }
}

// A phone takes the GL context away while the app is in the background. Mid-race the context is
// destroyed and a new one made: the race goes on and its pictures come back whole (the road, the
// scenery, the cars and the HUD's textures are uploaded anew from their CPU copies).
TEST_P(RaceLook, TheRaceGoesOnWithItsPicturesThroughANewGlContext) {
    session.ctrl()->GameStart();
    InputControl::Instance()->Throttle();
    h.Step(150);
    const float before = session.ctrl()->player->sPath->GetCurrentProgress();
    const Picture first = Draw("context_before");
    ExpectAWorld(first, "before the new context");

    const int contexts = DesktopWindow::contextCount();
    ASSERT_TRUE(DesktopWindow::RecreateContext());
    EXPECT_EQ(DesktopWindow::contextCount(), contexts + 1);
    InputControl::Instance()->Throttle();
    h.Step(60);
    EXPECT_GT(session.ctrl()->player->sPath->GetCurrentProgress(), before) << "the race stopped with the context";
    const Picture second = Draw("context_after");
    ExpectAWorld(second, "after the new context");
    std::string histogram;
    EXPECT_GE(HueBuckets(second, &histogram), 12) << histogram;
}

TEST_P(RaceLook, ChecksFailOnTheBareRoad) {
    // The level as it looked before (BareLook): the road alone in the day-sky gradient, no fog,
    // one flat ambient colour, plain boxes for obstacles and cars; the same checks must fail there.
    BareLook::Apply(*session.ctrl());
    Camera* cam = camera();
    h.Step(2);
    const Picture start = Draw("bare_start");
    const float bare = BareShare(start, HorizonRow(), RenderSettings::fogColor(), cam->skyHorizonColor);
    EXPECT_GT(bare, 0.25f);
    EXPECT_LT(HueBuckets(start), 12);
    const float finishAt = length - 90;
    PutPlayer(finishAt - 8);
    session.ctrl()->GameEnd();
    h.Step(70);
    const Picture finish = Draw("bare_finish");
    const SplineSample fs = track()->Evaluate(double(finishAt / length));
    const Vec2 banner = Screen(fs.position + fs.up * 7.5f);
    EXPECT_FALSE(Chequered(finish, int(banner.x), int(banner.y), 14));
    EXPECT_GT(BareShare(finish, HorizonRow(), RenderSettings::fogColor(), cam->skyHorizonColor), 0.25f);
}

INSTANTIATE_TEST_SUITE_P(Themes, RaceLook, ::testing::ValuesIn(kLevels),
                         [](const ::testing::TestParamInfo<ThemeLevel>& i) { return std::string(i.param.theme); });

// Pictures saved elsewhere (NL_LOOK_PICTURES: a folder of PNG race screenshots of the game before
// this look, start and finish), checked the same way: each must fail the world check.
TEST(RaceLookPictures, SavedPicturesOfTheBareRoadFail) {
    const char* dir = std::getenv("NL_LOOK_PICTURES");
    if (dir == nullptr) GTEST_SKIP() << "NL_LOOK_PICTURES not set";
    int seen = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        if (e.path().extension() != ".png") continue;
        int w = 0, h = 0, n = 0;
        uint8_t* data = stbi_load(e.path().c_str(), &w, &h, &n, 4);
        ASSERT_NE(data, nullptr) << e.path();
        Picture p;
        p.w = w;
        p.h = h;
        p.rgba.assign(data, data + size_t(w) * size_t(h) * 4);
        stbi_image_free(data);
        // The old camera looked 12 degrees down with a 70 degree view: the horizon sits a third down.
        const int horizon = int(float(h) * 0.5f * (1.0f - std::tan(12.0f * 3.14159265f / 180) / std::tan(35.0f * 3.14159265f / 180)));
        const float bare = BareShare(p, horizon, Color(0.62f, 0.70f, 0.80f), Camera().skyHorizonColor);
        const int hues = HueBuckets(p);
        std::printf("%s: bare %.2f, hue buckets %d\n", e.path().filename().c_str(), bare, hues);
        EXPECT_TRUE(bare > 0.25f || hues < 12) << e.path();
        ++seen;
    }
    EXPECT_GT(seen, 0);
}

}  // namespace
}  // namespace nl
