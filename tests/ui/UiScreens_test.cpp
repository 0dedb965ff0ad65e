// The game's screens drawn under a real OpenGL context (Xvfb + Mesa's software GL in CI) at a
// 540×960 phone and at a 1080×2340 phone with a notch, saved as PNG artefacts and checked by
// their pixels: the currency bars, a toast, the reward popup, the settings view and a coin burst
// half way to the coin bar.

#include <cmath>
#include <functional>
#include <ostream>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/DataMgr.h"
#include "data/ExcelMgr.h"
#include "data/MultMgr.h"
#include "data/Player_Data.h"
#include "platform/content/ContentStore.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/desktop/DesktopWindow.h"
#include "platform/device/DeviceInfo.h"
#include "platform/headless/Harness.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/ObjectsPool.h"
#include "services/SoundMgr.h"
#include "ui/AtlasMgr.h"
#include "ui/FlyInAsset.h"
#include "ui/Pop1.h"
#include "ui/SettingView.h"
#include "ui/StatusBar.h"
#include "ui/Toast.h"
#include "ui/UIMgr.h"
#include "ui/ScreenPicture.h"
#include "support/DisplayTest.h"

// Each test opens part of the UI, settles its animation, grabs one frame and asks what share of
// the pixels inside a widget's screen rectangle pass a colour test such as White or Green. One
// window serves the whole suite, while content, player record, camera and currency bars are set up
// again for each test. The rectangles are read from the live layout after the frame is drawn, so
// the frame must not advance time. Screen coordinates grow upwards from the bottom, which is why
// the notch lies at large y. The share limits are loose on purpose: text and icons cover only part
// of their rectangles.
NL_DISPLAY_TEST_LSAN_SUPPRESSIONS()

namespace nl {
namespace {

// The size of the larger entry in kPhones. The window is opened once and is not resizable; a test
// case changes only the screen size and safe area that DeviceInfo reports.
constexpr int kMaxW = 1080, kMaxH = 2340;
const Color kBackdrop(0.36f, 0.62f, 0.90f);  // the sky behind the screens

using test::Green;
using test::kPhones;
using test::Near;
using test::Phone;
using test::Picture;
using test::White;

// Pure yellow (1, 1, 0) also passes Gold below, so the two cannot be used to tell a title from a
// coin.
bool Yellow(const Color& c) { return c.r > 0.8f && c.g > 0.75f && c.b < 0.45f; }
// Blue may go a little higher than red and green, so a dark navy such as (0.1, 0.1, 0.3) still
// counts.
bool Dark(const Color& c) { return c.r < 0.25f && c.g < 0.25f && c.b < 0.35f; }
// Compares with a tolerance of 0.08, because the colour read back need not equal the float it was
// cleared with.
bool Sky(const Color& c) { return Near(c, kBackdrop, 0.08f); }
/// Coin gold: strong red and green, little blue.
bool Gold(const Color& c) { return c.r > 0.7f && c.g > 0.5f && c.b < 0.4f && c.r >= c.g; }

std::string ArtifactDir() { return test::ArtifactDir("nl_ui_game_display_tests"); }

// Accepts null, so the result of a failed Child lookup can be passed straight in. Null, or an
// object whose transform is not a RectTransform, gives a default Rect instead of a crash.
Rect ScreenRectOf(const GameObject* go) {
    auto* rt = go ? dynamic_cast<RectTransform*>(&go->transform()) : nullptr;
    return rt ? rt->ScreenRect() : Rect{};
}
// Takes `by` off all four sides, so a 100×40 rectangle inset by 8 becomes 84×24. Nothing is
// clamped: `by` must stay under half of the smaller side.
Rect Inset(const Rect& r, float by) { return Rect{r.x + by, r.y + by, r.width - 2 * by, r.height - 2 * by}; }

class UiScreensTest : public ::testing::TestWithParam<Phone> {
protected:
    // Without a display the suite is skipped, but a display that cannot give a window is a
    // failure, so a broken GL setup does not pass unnoticed as a skip.
    static void SetUpTestSuite() {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display (the test script runs this under xvfb-run)";
        DesktopWindow::Options o;
        o.width = kMaxW;
        o.height = kMaxH;
        o.resizable = false;
        ASSERT_TRUE(DesktopWindow::Open(o)) << "a DISPLAY is set but no GL 3.3 window could be opened";
        Renderer::InstallFrameHook();
    }
    // The window stays open until the process ends (see the leak note above).

    void SetUp() override {
        // Checked again for each test, because a suite that was skipped or failed above has no
        // window to draw in.
        if (!DesktopWindow::isOpen()) GTEST_SKIP();
        Log::SetEcho(false);
        phone = GetParam();
        // Screen size and safe area come before UIMgr's reset further down, so the canvas and the
        // bars are first laid out for this phone and not for the previous one.
        DeviceInfo::SetScreenSize(phone.width, phone.height);
        DeviceInfo::SetSafeArea(phone.safe);
        const char* src = std::getenv("NL_SOURCE_DIR");
        ASSERT_NE(src, nullptr);
        std::string error;
        ASSERT_TRUE(ContentStore::Initialize(std::string(src) + "/content", &error)) << error;
#ifdef NL_GENERATED_UI_DIR
        ContentStore::Mount(NL_GENERATED_UI_DIR, &error);
#endif
#ifdef NL_SPRITE_CONTENT_DIR
        // The game's own atlas, as the game mounts it.
        ASSERT_TRUE(ContentStore::Mount(NL_SPRITE_CONTENT_DIR, &error)) << error;
#endif
        SoundMgr::Instance().ResetState();
        // The texts of the labels, in English.
        ExcelMgr::soCore.reset();
        bool configured = false;
        ExcelMgr::Initialize([&] { configured = true; });
        ASSERT_TRUE(h.WaitUntil([&] { return configured; }));
        // Comes after the wait because the text table is part of soCore, which is there only once
        // the configuration has loaded.
        MultMgr::Instance().SetLanguage("US");
        DataMgr::Instance().playerData = std::make_unique<Player_Data>();
        // Set before the bars are instantiated; the currency test expects exactly these numbers as
        // the bars' texts.
        DataMgr::Instance().playerData->gem = 120;
        DataMgr::Instance().playerData->coin = 2450;
        GameObject* cam = GameObject::Create("Main Camera");
        // Where no UI is drawn the frame keeps this colour. The Sky check and the popup's
        // darkening check both measure against it.
        cam->AddComponent<Camera>()->backgroundColor = kBackdrop;
        UIMgr::Instance().ResetState();
        ASSERT_TRUE(UIMgr::Instance().ui_canvas);
        bars = AALoadMgr::Instance().Instantiate("StatusBars", UIMgr::Instance().Top());
        ASSERT_NE(bars, nullptr);
        h.Step();
    }
    // GoogleTest also runs this after a skipped or failed SetUp, so each step has to cope with
    // state that was never created. It undoes process-wide settings that would otherwise reach the
    // next phone's run.
    void TearDown() override {
        DataMgr::Instance().playerData.reset();
        ExcelMgr::soCore.reset();
        ContentStore::Reset();
        DeviceInfo::ResetOverrides();
        Log::SetEcho(true);
    }

    /// Draws a frame, saves it as "<what>_<phone>.png" and returns its pixels.
    Picture Shot(const std::string& what) {
        // One frame with zero elapsed time: it draws the current state without moving any
        // animation, so rectangles read after the shot still match its pixels.
        h.Step(1, 0.0f);
        Picture p;
        p.w = phone.width;
        p.h = phone.height;
        EXPECT_TRUE(Renderer::ReadPixels(p.w, p.h, p.rgba));
        Renderer::Screenshot(ArtifactDir() + "/" + what + "_" + phone.name + ".png", p.w, p.h);
        return p;
    }
    // A missing path is recorded as a failure but does not stop the test; the caller gets null.
    GameObject* Child(GameObject* root, const char* path) {
        Transform* t = root->transform().Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t ? &t->gameObject() : nullptr;
    }
    template <class T>
    T* Open() {
        // The view arrives through a callback once its content has loaded, so frames must run
        // until then. The further 0.4 s lets the opening pop finish, as rectangles measured during
        // it would be off. Null comes back if the view never arrives, so callers assert on the
        // result.
        T* view = nullptr;
        UIMgr::Instance().OpenUI<T>([&](T* v) { view = v; });
        EXPECT_TRUE(h.WaitUntil([&] { return view != nullptr; }));
        h.RunFor(0.4f);
        return view;
    }
    // The right and top edges get half a pixel of tolerance for scaled layouts: at width 1080 an
    // edge at 1080.4 passes and one at 1081 fails.
    void ExpectOnScreen(const Rect& r, const char* what) {
        EXPECT_GE(r.x, 0) << what;
        EXPECT_GE(r.y, 0) << what;
        EXPECT_LE(r.xMax(), float(phone.width) + 0.5f) << what;
        EXPECT_LE(r.yMax(), float(phone.height) + 0.5f) << what;
    }

    /// What a coin icon is drawn with: the gold of the coin sprite once the atlas is built, the
    /// image's plain white without it.
    static std::function<bool(const Color&)> CoinPixel() {
        if (AtlasMgr::Instance().GetSprite(AtlasName::atlas_status, "coin_icon")) return Gold;
        return White;
    }

    Harness h;
    Phone phone;
    GameObject* bars = nullptr;
};

TEST_P(UiScreensTest, CurrencyBarsShowTheAmountsBelowTheNotch) {
    Picture p = Shot("statusbar");
    GameObject* coinBar = Child(bars, "CoinBar");
    GameObject* gemBar = Child(bars, "GemBar");
    ASSERT_TRUE(coinBar && gemBar);
    EXPECT_EQ(coinBar->GetComponent<StatusBar>()->txt->text, "2450");
    EXPECT_EQ(gemBar->GetComponent<StatusBar>()->txt->text, "120");
    for (GameObject* bar : {coinBar, gemBar}) {
        const Rect r = ScreenRectOf(bar);
        // On the tall phone the safe area ends at 60 + 2180 = 2240, so the check after this one
        // keeps the bar out of the top 100 of 2340 rows, which the screen bounds alone would
        // allow.
        ExpectOnScreen(r, bar->name().c_str());
        // Below the notch of the tall phone.
        EXPECT_LE(r.yMax(), phone.safe.y + phone.safe.height + 0.5f) << bar->name();
        // A dark pill with white digits.
        const Rect txt = ScreenRectOf(Child(bar, "txt"));
        EXPECT_GT(p.Share(Inset(r, r.height * 0.2f), Dark), 0.25f) << bar->name();
        EXPECT_GT(p.Share(txt, White), 0.04f) << bar->name();
        EXPECT_GT(p.Share(ScreenRectOf(Child(bar, "bg/plus")), Green), 0.3f) << bar->name();
    }
    EXPECT_GT(p.Share(ScreenRectOf(Child(coinBar, "icon")), CoinPixel()), 0.15f);
    // The sky shows between and below the bars.
    EXPECT_TRUE(Sky(p.At(phone.width / 2, phone.height / 2)));
}

TEST_P(UiScreensTest, ToastRisesOverTheScreen) {
    // With game time stopped the toast must still appear and rise. The scale is global, so the
    // last line of the test restores it.
    Time::SetTimeScale(0);
    UIMgr::Instance().Toast("Not enough coins");
    // The first toast has to wait for its pool to load; only then is there an object to find.
    ASSERT_TRUE(h.WaitUntil([] { return bool(UIMgr::Instance().MessageToastPools); }));
    h.RunFor(0.3f);
    nl::Toast* toast = GameObject::FindObjectOfType<nl::Toast>();
    ASSERT_NE(toast, nullptr);
    Picture p = Shot("toast");
    const Rect r = ScreenRectOf(&toast->gameObject());
    ExpectOnScreen(r, "toast");
    EXPECT_GT(r.y + r.height / 2, phone.height / 2.0f);  // on its way up
    EXPECT_GT(p.Share(r, Dark), 0.5f);
    EXPECT_GT(p.Share(Inset(r, r.height * 0.25f), White), 0.03f);
    Time::SetTimeScale(1);
}

TEST_P(UiScreensTest, RewardPopupShowsTheGemsAndAGreenClaimButton) {
    Pop1* pop = Open<Pop1>();
    ASSERT_NE(pop, nullptr);
    pop->SetReward(50);
    Picture p = Shot("reward_popup");
    const Rect panel = ScreenRectOf(Child(&pop->gameObject(), "root/panel"));
    ExpectOnScreen(panel, "panel");
    EXPECT_GT(panel.width, phone.width * 0.7f);
    // The backdrop darkens the sky around the panel.
    const Color around = p.At(int(panel.x / 2), int(panel.y / 2));
    EXPECT_LT(around.b, kBackdrop.b * 0.5f);
    EXPECT_GT(p.Share(ScreenRectOf(&pop->title->gameObject()), Yellow), 0.04f);
    EXPECT_GT(p.Share(ScreenRectOf(&pop->txt1->gameObject()), White), 0.04f);
    const Rect claim = ScreenRectOf(&pop->claimBtn->gameObject());
    // Samples a strip at the button's left end, 15% of its width and 4 px in from the edges, so
    // that the label in the middle does not dilute the green.
    EXPECT_GT(p.Share(Rect{claim.x + 4, claim.y + 4, claim.width * 0.15f, claim.height - 8}, Green), 0.6f);
    const Rect gem = ScreenRectOf(&pop->img->gameObject());
    // The width is 250 on a canvas 1080 wide, so 125 px are expected on the small phone and 250 px
    // on the tall one.
    EXPECT_NEAR(gem.width, 250 * phone.width / 1080.0f, 2);
    EXPECT_LT(p.Share(gem, [](const Color& c) { return Near(c, Color(0.23f, 0.12f, 0.48f), 0.06f); }), 0.7f);  // a picture, not bare panel
}

TEST_P(UiScreensTest, SettingsShowThreeSwitchesOn) {
    SettingView* view = Open<SettingView>();
    ASSERT_NE(view, nullptr);
    // Music is switched off behind the view's back, then UpdataSetView makes it read the flags
    // again. One picture thus shows both switch states: sound and vibration on, music off.
    SoundMgr::music_on = 0;
    view->UpdataSetView();
    Picture p = Shot("settings");
    const Rect panel = ScreenRectOf(Child(&view->gameObject(), "root/panel"));
    ExpectOnScreen(panel, "panel");
    for (const char* on : {"root/row_sound/#soundBtn/on", "root/row_vibration/#shockBtn/on"})
        EXPECT_GT(p.Share(Inset(ScreenRectOf(Child(&view->gameObject(), on)), 3), Green), 0.4f) << on;
    const Rect musicOff = ScreenRectOf(Child(&view->gameObject(), "root/row_music/#musicBtn/off"));
    EXPECT_LT(p.Share(Inset(musicOff, 3), Green), 0.05f);
    EXPECT_GT(p.Share(ScreenRectOf(Child(&view->gameObject(), "root/header/title")), White), 0.04f);
    SoundMgr::music_on = 1;
}

TEST_P(UiScreensTest, CoinBurstHalfWayToTheCoinBar) {
    GameObject* coinBar = Child(bars, "CoinBar");
    ASSERT_NE(coinBar, nullptr);
    bool done = false;
    UIMgr::Instance().FlyAssets(AssetsState::Coin, Vec3(0), [&] { done = true; });
    FlyInAsset* fly = nullptr;
    ASSERT_TRUE(h.WaitUntil([&] { return (fly = GameObject::FindObjectOfType<FlyInAsset>()) != nullptr; }));
    // 45 frames of 1/60 s.
    h.RunFor(0.75f, 1.0f / 60.0f);  // the first icons are on their way, the last just leaving
    Picture p = Shot("flyin");
    const Rect target = ScreenRectOf(Child(coinBar, "icon"));
    const float startY = phone.height / 2.0f, endY = target.y + target.height / 2;
    int between = 0, gold = 0;
    for (int i = 0; i < fly->transform().childCount(); ++i) {
        const Rect icon = ScreenRectOf(&fly->transform().GetChild(i)->gameObject());
        const float y = icon.y + icon.height / 2;
        // Counts icons clearly under way. On the 960 px phone the start is y = 480 and the margin
        // 150 × 960 / 1920 = 75, so an icon counts above 555 and until 10 px below the coin bar's
        // icon.
        if (y > startY + 150 * phone.height / 1920.0f && y < endY - 10) ++between;
        // Only the middle half of the icon is sampled, which leaves out its transparent corners.
        if (p.Share(Inset(icon, icon.width * 0.25f), CoinPixel()) > 0.3f) ++gold;
    }
    EXPECT_GE(between, 3);
    EXPECT_GE(gold, 8);
    EXPECT_FALSE(done);
    // Brings the total to 1.75 s, past the landing of the last icon, so the completion callback
    // must have run by now.
    h.RunFor(1.0f);
    EXPECT_TRUE(done);
}

// The first four characters pick the name: "540x960" gives "Small", "1080x2340" gives "Tall".
// GoogleTest needs unique names, so a third phone needs a case of its own here.
INSTANTIATE_TEST_SUITE_P(Phones, UiScreensTest, ::testing::ValuesIn(kPhones),
                         [](const ::testing::TestParamInfo<Phone>& info) { return std::string(info.param.name).substr(0, 4) == "540x" ? "Small" : "Tall"; });

}  // namespace
}  // namespace nl
