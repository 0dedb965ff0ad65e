// The desktop host's advert screens (a canvas of the UI engine) drawn under a real OpenGL context (Xvfb + Mesa in CI), driven
// through the Google channel: the banner strip along the bottom, the rewarded video with its
// countdown, progress bar and close button. Checked by pixels; the pictures are saved under
// $NL_ARTIFACT_DIR (else artifacts/) in nl_sdk_desktop_display_tests/.

#include <cstdlib>
#include <filesystem>

#include "platform/core/Color.h"
#include "platform/desktop/DesktopWindow.h"
#include "platform/input/Input.h"
#include "platform/device/DeviceInfo.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UiSystem.h"
#include "sdk/desktop/DesktopHostFixture.h"
#include "services/SdkMgr.h"
#include "support/DisplayTest.h"

NL_DISPLAY_TEST_LSAN_SUPPRESSIONS()

namespace Nimbo::test {
namespace {

constexpr int kW = 540, kH = 960;

using nl::test::Picture;

bool Near(const nl::Color& a, const nl::Color& b, float tol = 0.06f) {
    return std::abs(a.r - b.r) < tol && std::abs(a.g - b.g) < tol && std::abs(a.b - b.b) < tol;
}

std::string ArtifactDir() { return nl::test::ArtifactDir("nl_sdk_desktop_display_tests"); }

class AdvertScreensTest : public DesktopHostFixture {
protected:
    static void SetUpTestSuite() {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display (the test script runs this under xvfb-run)";
        nl::DesktopWindow::Options o;
        o.width = kW;
        o.height = kH;
        o.resizable = false;
        ASSERT_TRUE(nl::DesktopWindow::Open(o)) << "a DISPLAY is set but no GL 3.3 window could be opened";
    }
    void SetUp() override {
        if (!nl::DesktopWindow::isOpen()) GTEST_SKIP();
        DesktopHostFixture::SetUp();
        DesktopHostOptions o;
        o.dataDir = dir.string();
        o.adverts.draw = true;
        o.adverts.autoClose = false;
        DesktopHost::Install(o);
        nl::DeviceInfo::SetScreenSize(kW, kH);
        nl::Input::Install();
    }
    /// Runs a frame (the advert screen fills the draw list), draws it and reads it back.
    Picture Frame(const std::string& shot) {
        harness.Step(1);
        nl::UiSystem::Run();  // the frame's UI pass, for the picture drawn here
        nl::Renderer::RenderFrame(kW, kH);
        Picture p;
        p.w = kW;
        p.h = kH;
        EXPECT_TRUE(nl::Renderer::ReadPixels(kW, kH, p.rgba));
        EXPECT_TRUE(nl::Renderer::Screenshot(ArtifactDir() + "/" + shot + ".png", kW, kH));
        return p;
    }
};

TEST_F(AdvertScreensTest, BannerIsAStripAlongTheBottom) {
    Sdk()->ShowBanner(BannerType::Bottom);
    harness.Step(1);
    const Picture p = Frame("banner");
    const nl::Rect strip = DesktopAdScreen::BannerRect(kW, kH);
    EXPECT_NEAR(strip.height, 75, 1);
    const nl::Color yellow = nl::Color::FromBytes(255, 196, 0);
    EXPECT_TRUE(Near(p.At(kW - 20, 10), yellow)) << "the strip's right end";
    EXPECT_TRUE(Near(p.At(kW / 2, int(strip.height) - 10), yellow) || Near(p.At(kW - 5, int(strip.height) - 10), yellow));
    EXPECT_FALSE(Near(p.At(kW / 2, int(strip.height) + 20), yellow)) << "nothing above the strip";
    // The "Ad" tag and the line of text leave dark ink on the strip.
    int ink = 0;
    for (int x = 0; x < kW; ++x)
        if (p.At(x, int(strip.height / 2)).r < 0.5f) ++ink;
    EXPECT_GT(ink, 20);
    Sdk()->HideBanner();
    const Picture hidden = Frame("banner_hidden");
    EXPECT_FALSE(Near(hidden.At(kW - 20, 10), yellow));
}

TEST_F(AdvertScreensTest, RewardedVideoCountsDownThenOffersTheReward) {
    std::vector<bool> answers;
    nl::SdkMgr::Instance()->ShowRewardVideoAd([&](bool ok) { answers.push_back(ok); }, "double_coins");
    harness.RunFor(2.0f);
    const Picture mid = Frame("reward_video_2s");
    const nl::Color back = nl::Color::FromBytes(18, 12, 48);
    const nl::Color green = nl::Color::FromBytes(0, 220, 120);
    EXPECT_TRUE(Near(mid.At(20, kH - 200), back)) << "full screen";
    // The progress bar along the bottom: about 2 of 5 seconds done.
    int done = 0;
    for (int x = 0; x < kW; ++x)
        if (Near(mid.At(x, 5), green)) ++done;
    EXPECT_NEAR(done / float(kW), 0.4f, 0.05f);
    // The close button is there but dim: closing now gives no reward.
    const nl::Rect close = DesktopAdScreen::CloseButtonRect(kW, kH);
    const nl::Color dim = mid.At(int(close.x + 3), int(close.y + 3));
    EXPECT_TRUE(Near(dim, nl::Color::FromBytes(110, 110, 120))) << dim.r << "," << dim.g << "," << dim.b;
    EXPECT_TRUE(answers.empty());

    harness.RunFor(3.1f);
    const Picture end = Frame("reward_video_earned");
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_TRUE(Near(end.At(kW - 5, 5), green)) << "the bar is full";
    EXPECT_TRUE(Near(end.At(int(close.x + 3), int(close.y + 3)), nl::Color::FromBytes(240, 240, 240))) << "the close button lights up";
    // The "Reward earned!" line is drawn in green.
    int greenText = 0;
    for (int y = int(kH * 0.22f); y < int(kH * 0.22f + kH / 20.0f * 2); ++y)
        for (int x = 0; x < kW; ++x)
            if (Near(end.At(x, y), green, 0.15f)) ++greenText;
    EXPECT_GT(greenText, 100);

    // The player's click on the close button ends it.
    nl::Input::FeedMouseButton(0, true, nl::Vec2(close.x + close.width / 2, close.y + close.height / 2));
    nl::Input::FeedMouseButton(0, false, nl::Vec2(close.x + close.width / 2, close.y + close.height / 2));
    harness.Step(3);
    EXPECT_EQ(Screen()->showing(), DesktopAdScreen::Kind::None);
    const Picture after = Frame("reward_video_closed");
    EXPECT_FALSE(Near(after.At(20, kH - 200), back));
}

TEST_F(AdvertScreensTest, InterstitialShowsItsCloseButtonAfterThreeSeconds) {
    int closed = 0;
    Sdk()->ShowInters("revive", [&] { ++closed; });
    harness.RunFor(1.0f);
    const Picture early = Frame("interstitial_1s");
    const nl::Color back = nl::Color::FromBytes(0, 120, 110);
    const nl::Rect close = DesktopAdScreen::CloseButtonRect(kW, kH);
    EXPECT_TRUE(Near(early.At(20, 20), back)) << "full screen";
    EXPECT_TRUE(Near(early.At(int(close.x + 3), int(close.y + 3)), back)) << "no close button yet";
    harness.RunFor(2.1f);
    const Picture later = Frame("interstitial_3s");
    EXPECT_TRUE(Near(later.At(int(close.x + 3), int(close.y + 3)), nl::Color::FromBytes(240, 240, 240)));
    Screen()->PressClose();
    harness.Step(2);
    EXPECT_EQ(closed, 1);
}

}  // namespace
}  // namespace Nimbo::test
