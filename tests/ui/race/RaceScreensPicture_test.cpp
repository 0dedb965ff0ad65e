// The race scene's screens drawn under a real OpenGL context (Xvfb + Mesa's software GL in CI) at
// a 540×960 phone and at a 1080×2340 phone with a notch, over the generated level: the menu, the
// nitro offer, the race display mid-race and the result screen. Saved as PNG artefacts and checked
// by their pixels where the texts and buttons are.

#include <cmath>
#include <filesystem>
#include <ostream>

#include "RaceScreenFixture.h"
#include "ui/ScreenPicture.h"
#include "platform/desktop/DesktopWindow.h"
#include "platform/render/FrameReadout.h"
#include "platform/ui/Graphic.h"
#include "platform/render/Renderer.h"
#include "race/CarRace.h"
#include "race/InputControl.h"
#include "support/DisplayTest.h"

// The X, D-Bus and Mesa libraries keep a few allocations for the process lifetime.
NL_DISPLAY_TEST_LSAN_SUPPRESSIONS()

namespace nl::test {
namespace {

/// Within 0.12 of `want` in each channel.
std::function<bool(const Color&)> Close(Color want) {
    return [want](const Color& c) { return Near(c, want, 0.12f); };
}

std::string ArtifactDir() { return test::ArtifactDir("nl_ui_race_display_tests"); }

class RaceScreensPicture : public RaceScreenFixture, public ::testing::WithParamInterface<Phone> {
protected:
    static void SetUpTestSuite() {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display (the test script runs this under xvfb-run)";
        DesktopWindow::Options o;
        o.width = 1080;
        o.height = 2340;
        o.resizable = false;
        ASSERT_TRUE(DesktopWindow::Open(o)) << "a DISPLAY is set but no GL 3.3 window could be opened";
        Renderer::InstallFrameHook();
    }
    void PreparePlayer(Player_Data& p) override {
        p.level = 1;  // the second level: the first forced nitro offer
        p.coin = 260;
    }
    void SetUp() override {
        if (!DesktopWindow::isOpen()) GTEST_SKIP();
        RaceScreenFixture::SetUp();
        phone = GetParam();
        DeviceInfo::SetScreenSize(phone.width, phone.height);
        DeviceInfo::SetSafeArea(phone.safe);
    }
    /// Draws a frame, saves it as "<what>_<phone>.png" and returns its pixels.
    Picture Shot(const std::string& what) {
        h.Step(1, 0.0f);
        Picture p;
        p.w = phone.width;
        p.h = phone.height;
        EXPECT_TRUE(Renderer::ReadPixels(p.w, p.h, p.rgba));
        Renderer::Screenshot(ArtifactDir() + "/" + what + "_" + phone.name + ".png", p.w, p.h);
        return p;
    }
    Rect RectOf(Component* view, const std::string& name) {
        GameObject* go = Find(view, name);
        auto* rt = go ? dynamic_cast<RectTransform*>(&go->transform()) : nullptr;
        EXPECT_NE(rt, nullptr) << name;
        return rt ? rt->ScreenRect() : Rect{};
    }
    /// On the screen and out of the notch and the home bar.
    void ExpectInSafeArea(const Rect& r, const std::string& what) {
        EXPECT_GE(r.x, phone.safe.x - 0.5f) << what;
        EXPECT_GE(r.y, phone.safe.y - 0.5f) << what;
        EXPECT_LE(r.xMax(), phone.safe.x + phone.safe.width + 0.5f) << what;
        EXPECT_LE(r.yMax(), phone.safe.y + phone.safe.height + 0.5f) << what;
    }
    /// With the frame readout (F3) shown, a picture saved as `what`: the readout is inside the
    /// safe area and covers none of the view's visible graphics (but its full-screen backdrop).
    void ExpectFrameReadoutClearOf(Component* view, const std::string& what) {
        FrameReadout::Install();
        FrameReadout::SetVisible(true);
        Shot(what);
        const Rect readout = FrameReadout::Box(phone.width, phone.height);
        ExpectInSafeArea(readout, "frame readout");
        int checked = 0;
        for (Graphic* g : view->gameObject().GetComponentsInChildren<Graphic>()) {
            const Rect r = g->rectTransform()->ScreenRect();
            if (g->color.a <= 0.0f || r.width * r.height > 0.9f * float(phone.width * phone.height)) continue;  // backdrops
            ++checked;
            const Rect both = Rect::Intersect(readout, r);
            EXPECT_FALSE(both.width > 0 && both.height > 0) << what << ": the frame readout covers " << g->gameObject().name() << " at "
                                                            << r.x << "," << r.y << " " << r.width << "x" << r.height;
        }
        EXPECT_GT(checked, 5) << what;
        FrameReadout::SetVisible(false);
        FrameReadout::Uninstall();
    }
    Phone phone;
};

TEST_P(RaceScreensPicture, MenuOfferRaceAndResult) {
    OpenLevel();
    h.RunFor(1.0f);
    // The menu: the level caption in white on its ribbon, the start hint, no race display.
    Picture menu = Shot("menu");
    EXPECT_EQ(TextOf(main(), "#leveltxt"), "LEVEL 2");
    const Rect caption = RectOf(main(), "#leveltxt");
    ExpectInSafeArea(caption, "level caption");
    EXPECT_GT(menu.Share(caption, White), 0.05f);
    EXPECT_GT(menu.Share(caption, Close(Color::FromBytes(0x9C, 0x4D, 0xFF))), 0.2f) << "the purple ribbon";
    ExpectInSafeArea(RectOf(main(), "statusBar_1"), "coin bar");
    ExpectInSafeArea(RectOf(main(), "settingBtn"), "settings button");
    ExpectFrameReadoutClearOf(main(), "menu_frame_readout");

    // The offer: the paid form over the turning car, its buttons green and orange.
    Tap();
    ASSERT_TRUE(nos()->gameObject().activeSelf());
    h.Step(20, 0.0f);
    Picture offer = Shot("nitro_offer");
    for (const char* b : {"btn2", "advBtn", "closeBtn"}) ExpectInSafeArea(RectOf(nos(), b), b);
    EXPECT_GT(offer.Share(RectOf(nos(), "advBtn"), Green), 0.3f);
    EXPECT_GT(offer.Share(RectOf(nos(), "btn2"), Close(Color::FromBytes(0xFF, 0x98, 0x00))), 0.2f);
    Tap(Find(nos(), "btn2"));
    ASSERT_FALSE(nos()->gameObject().activeSelf());
    EXPECT_EQ(player().nitrogen, 2);

    // Mid-race: the place and the speed in white, the nitro button shown.
    Tap();
    ASSERT_EQ(state(), IngameState::Ingame_Playing);
    InputControl::Instance()->Throttle();
    h.RunFor(4.0f);
    Picture race = Shot("race");
    EXPECT_NE(TextOf(main(), "#kmtxt"), "0");
    for (const char* t : {"#postxt", "#kmtxt"}) {
        ExpectInSafeArea(RectOf(main(), t), t);
        EXPECT_GT(race.Share(RectOf(main(), t), White), 0.015f) << t;
    }
    EXPECT_GT(race.Share(RectOf(main(), "nitrogenBtn"), Close(Color::FromBytes(0x2E, 0x8B, 0xFF))), 0.15f);

    // The frame readout (F3) over the race: inside the safe area, over no part of the race display.
    ExpectFrameReadoutClearOf(main(), "race_frame_readout");

    // The result: first place in gold where the place text is, the reward in white beside its coin.
    ctrl()->GameEnd();
    GameStateData::rank = 1;
    ASSERT_TRUE(h.RunUntil([&] { return settlement()->gameObject().activeSelf() && state() == IngameState::Ingame_RepairStation; }, 600));
    h.RunFor(0.5f);
    Picture result = Shot("settlement");
    EXPECT_EQ(TextOf(settlement(), "#rank_txt"), "1<size=36>st</size>");
    EXPECT_EQ(TextOf(settlement(), "#reward_txt"), "100");
    const Rect rank = RectOf(settlement(), "#rank_txt");
    const Rect reward = RectOf(settlement(), "#reward_txt");
    ExpectInSafeArea(rank, "place text");
    ExpectInSafeArea(reward, "reward");
    EXPECT_GT(result.Share(rank, Close(settlement()->color1[2])), 0.02f) << "the place in gold";
    EXPECT_GT(result.Share(reward, White), 0.05f) << "the reward's digits";
    for (const char* b : {"advBtn", "closeBtn"}) ExpectInSafeArea(RectOf(settlement(), b), b);
    ExpectFrameReadoutClearOf(settlement(), "settlement_frame_readout");
    EXPECT_GT(result.Share(RectOf(settlement(), "advBtn"), Green), 0.3f);
    EXPECT_EQ(TextOf(settlement(), "txt"), "160");  // the coin bar after the fly-in: 260 - 200 + 100
}

INSTANTIATE_TEST_SUITE_P(Phones, RaceScreensPicture, ::testing::ValuesIn(kPhones),
                         [](const ::testing::TestParamInfo<Phone>& info) { return info.index == 0 ? "Small" : "Tall"; });

}  // namespace
}  // namespace nl::test
