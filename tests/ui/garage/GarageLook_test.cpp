// The garage as a player sees it at 540×960 under Xvfb: after the car has driven in, after an
// upgrade and after a star-up. Each picture is saved as a test artefact and checked by its pixels:
// the car's paint fills part of the band between the bars, the step pips and the stars show the
// purchase, the workshop is lit (not the camera's clear colour) around the car.
#include <cmath>
#include <filesystem>

#include "StationFixture.h"
#include "platform/desktop/DesktopWindow.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "services/Util.h"
#include "support/DisplayTest.h"

NL_DISPLAY_TEST_LSAN_SUPPRESSIONS()

namespace nl::test {
namespace {

constexpr int kW = 540, kH = 960;

using test::Picture;

float Distance(const Color& a, const Color& b) { return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b); }

// Share of the pixels in rows [y0, y1) whose colour is near `c` (per channel sum within `tolerance`).
float Share(const Picture& p, int y0, int y1, const Color& c, float tolerance) {
    int n = 0, all = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < kW; ++x, ++all)
            if (Distance(p.At(x, y), c) < tolerance) ++n;
    return all ? float(n) / float(all) : 0;
}

// Share of strongly red-orange pixels (the Blaze line's paint) in rows [y0, y1).
float PaintShare(const Picture& p, int y0, int y1) {
    int n = 0, all = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < kW; ++x, ++all) {
            const Color c = p.At(x, y);
            if (c.r > 0.45f && c.r > 1.6f * c.g && c.r > 1.6f * c.b) ++n;
        }
    return all ? float(n) / float(all) : 0;
}

std::string ArtifactDir() { return test::ArtifactDir("nl_ui_garage_display_tests"); }

class GarageLook : public StationFixture {
protected:
    static void SetUpTestSuite() {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display (the test script runs this under xvfb-run)";
        DesktopWindow::Options o;
        o.width = kW;
        o.height = kH;
        o.resizable = false;
        ASSERT_TRUE(DesktopWindow::Open(o)) << "a DISPLAY is set but no GL window could be opened";
        Renderer::InstallFrameHook();
    }
    void SetUp() override {
        if (!DesktopWindow::isOpen()) GTEST_SKIP();
        StationFixture::SetUp();
    }
    void PreparePlayer(Player_Data& p) override { p.coin = 3000; }

    Picture Shot(const std::string& name) {
        h.Step(1, 0.0f);
        Picture p;
        p.w = kW;
        p.h = kH;
        EXPECT_TRUE(Renderer::ReadPixels(kW, kH, p.rgba));
        EXPECT_TRUE(Renderer::Screenshot(ArtifactDir() + "/" + name + ".png", kW, kH));
        return p;
    }
    /// The colour drawn at the middle of a widget.
    Color ColourAt(const Picture& p, Transform* t) {
        const Vec2 c = RectTransformUtility::ScreenCenter(*dynamic_cast<RectTransform*>(t));
        return p.At(int(c.x), int(c.y));
    }
    /// The band between the upper and the lower bar, in screen rows from the bottom.
    std::pair<int, int> Band() {
        Vec3 top[4], bot[4];
        view()->topbBars->GetWorldCorners(top);
        view()->botBars->GetWorldCorners(bot);
        return {int(bot[1].y), int(top[0].y)};
    }
};

TEST_F(GarageLook, BeforeAndAfterAnUpgradeAndAfterAStarUp) {
    OpenStation();
    const auto [y0, y1] = Band();
    ASSERT_GT(y1 - y0, 150) << "the bars leave the car too little room";
    const Color clear = Util::ParseHtmlString("#141820");
    const Color pipOn = Util::ParseHtmlString(U_GarageUp::lv_onColorStr);

    const Picture before = Shot("garage_1_before");
    EXPECT_GT(PaintShare(before, y0, y1), 0.05f) << "the car does not show between the bars";
    EXPECT_LT(Share(before, y0, y1, clear, 0.06f), 0.05f) << "the workshop leaves the clear colour showing";
    EXPECT_GT(Distance(ColourAt(before, view()->lvs->GetChild(0)), pipOn), 0.3f);

    Press("upCarBtn2");
    h.RunFor(1.0f);
    const Picture upgraded = Shot("garage_2_after_upgrade");
    EXPECT_LT(Distance(ColourAt(upgraded, view()->lvs->GetChild(0)), pipOn), 0.25f) << "the first pip is not lit";
    EXPECT_GT(PaintShare(upgraded, y0, y1), 0.05f);

    // Every other step of the first star level, then the show.
    const int n = line().upValue[0];
    for (int k = 0; k < 3; ++k)
        while (record().carValues[size_t(k)] < n && record().startLv == 0) Press("upCarBtn" + std::to_string(k + 1));
    ASSERT_EQ(record().startLv, 1);
    h.RunFor(2.1f);
    Shot("garage_3_in_the_workshop");
    h.RunFor(5.0f);
    const Picture starred = Shot("garage_4_after_star_up");
    const Color second = ColourAt(starred, view()->stars2->GetChild(1));
    EXPECT_TRUE(second.r > 0.7f && second.g > 0.6f && second.b < 0.35f) << "the second star is not lit";
    EXPECT_LT(Distance(ColourAt(before, view()->stars2->GetChild(1)), Util::ParseHtmlString(U_GarageUp::starOffColorStr)), 0.5f);
    EXPECT_GT(PaintShare(starred, y0, y1), 0.05f) << "the new model does not show between the bars";
}

}  // namespace
}  // namespace nl::test
