// Draws a phone screen of engine widgets under a real OpenGL context (Xvfb + Mesa's software GL)
// at the size this program was built for, with a notch and a home bar when it has them, saves
// the picture as a test artefact and checks its pixels: the safe area keeps the bar out of the
// notch, each widget shows its colour where it belongs, texts (Latin and Chinese) leave glyphs in
// their boxes and nowhere else, the list is clipped to its viewport.

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/content/ContentStore.h"
#include "platform/desktop/DesktopWindow.h"
#include "platform/device/DeviceInfo.h"
#include "platform/headless/Harness.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "support/DisplayTest.h"

NL_DISPLAY_TEST_LSAN_SUPPRESSIONS()

#ifndef NL_SHOT_W
#define NL_SHOT_W 540
#define NL_SHOT_H 960
#define NL_SHOT_NOTCH 0
#define NL_SHOT_HOME_BAR 0
#define NL_SHOT_SUITE UiScreenshotTest
#endif

namespace nl {
namespace {

constexpr int kW = NL_SHOT_W, kH = NL_SHOT_H, kNotch = NL_SHOT_NOTCH, kHomeBar = NL_SHOT_HOME_BAR;
const Color kBackground = Color::FromBytes(24, 36, 92);
const Color kBar = Color::FromBytes(120, 40, 200);
const Color kCoin = Color::FromBytes(255, 200, 30);
const Color kPanel = Color::FromBytes(240, 240, 250);
const Color kOrange = Color::FromBytes(255, 138, 0);
const Color kRowA = Color::FromBytes(40, 190, 90);
const Color kRowB = Color::FromBytes(30, 140, 230);
const Color kTitle = Color::FromBytes(40, 40, 60);

std::string ArtifactDir() {
    return test::ArtifactDir(kNotch ? "nl_ui_display_tall_tests" : "nl_ui_display_tests");  // one per program
}

// A white rounded rectangle with a soft edge (panels, buttons, bars): sliced by its radius.
std::shared_ptr<Sprite> RoundedSprite(int size, int radius) {
    auto tex = std::make_shared<Texture>(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float cx = std::clamp(float(x) + 0.5f, float(radius), float(size - radius));
            const float cy = std::clamp(float(y) + 0.5f, float(radius), float(size - radius));
            const float d = std::hypot(float(x) + 0.5f - cx, float(y) + 0.5f - cy);
            tex->SetPixel(x, y, Color(1, 1, 1, std::clamp(float(radius) - d + 0.5f, 0.0f, 1.0f)));
        }
    }
    return Sprite::Create(tex, Rect{}, Vec2(0.5f), 100, Vec4(float(radius + 2)));
}

using test::Picture;

// Share of the pixels of a screen rectangle near a colour.
float ShareNear(const Picture& pic, const Rect& r, const Color& c, float tol = 0.08f) {
    int n = 0, hit = 0;
    for (int y = int(r.y); y < int(r.yMax()); ++y)
        for (int x = int(r.x); x < int(r.xMax()); ++x, ++n) hit += test::Near(pic.At(x, y), c, tol) ? 1 : 0;
    return n ? float(hit) / float(n) : 0.0f;
}

class UiScreenshotBase : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display (the test script runs this under xvfb-run)";
        DesktopWindow::Options o;
        o.width = kW;
        o.height = kH;
        o.resizable = false;
        o.hidden = kH > 1024;  // taller than the Xvfb screen: drawn off screen
        ASSERT_TRUE(DesktopWindow::Open(o)) << "a DISPLAY is set but no GL 3.3 window could be opened";
    }

    void SetUp() override {
        if (!DesktopWindow::isOpen()) GTEST_SKIP();
        DeviceInfo::SetScreenSize(kW, kH);
        DeviceInfo::SetSafeArea(DeviceInfo::Area{0, float(kHomeBar), float(kW), float(kH - kNotch - kHomeBar)});
    }
    void TearDown() override { DeviceInfo::ResetOverrides(); }

    RectTransform* Node(const std::string& name, Transform* parent, Vec2 aMin, Vec2 aMax, Vec2 pivot, Vec2 pos, Vec2 size) {
        auto* go = GameObject::CreateWith<RectTransform>(name, parent);
        auto* rt = static_cast<RectTransform*>(&go->transform());
        rt->SetAnchors(aMin, aMax);
        rt->SetPivot(pivot);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        return rt;
    }
    Image* Fill(RectTransform* rt, const Color& c, std::shared_ptr<Sprite> sprite = nullptr) {
        auto* img = rt->gameObject().AddComponent<Image>();
        img->color = c;
        img->sprite = std::move(sprite);
        if (img->sprite && img->sprite->hasBorder()) img->type = ImageType::Sliced;
        return img;
    }
    Text* Label(RectTransform* rt, const std::string& s, int size, const Color& c) {
        auto* t = rt->gameObject().AddComponent<Text>();
        t->text = s;
        t->fontSize = size;
        t->color = c;
        t->alignment = TextAnchor::MiddleCenter;
        t->fontStyle = FontStyle::Bold;
        return t;
    }

    Picture Draw(const char* file) {
        UiSystem::Run();
        Renderer::RenderFrame(kW, kH);
        Picture p;
        p.w = kW;
        p.h = kH;
        EXPECT_TRUE(Renderer::ReadPixels(kW, kH, p.rgba));
        EXPECT_TRUE(Renderer::Screenshot(ArtifactDir() + "/" + file, kW, kH));
        return p;
    }

    Harness h;
};

using NL_SHOT_SUITE = UiScreenshotBase;  // each screen size is its own suite

TEST_F(NL_SHOT_SUITE, PhoneScreenOfWidgets) {
    auto* canvasGo = GameObject::CreateWith<RectTransform>("Canvas");
    canvasGo->AddComponent<Canvas>();
    canvasGo->AddComponent<CanvasScaler>();  // 1080×1920, match width
    Transform* canvas = &canvasGo->transform();
    const auto rounded = RoundedSprite(64, 24);
    const auto circle = RoundedSprite(64, 32);

    Fill(Node("Background", canvas, Vec2(0), Vec2(1), Vec2(0.5f), Vec2(0), Vec2(0)), kBackground);
    RectTransform* safe = Node("Safe", canvas, Vec2(0), Vec2(1), Vec2(0.5f), Vec2(0), Vec2(0));
    safe->gameObject().AddComponent<SafeArea>();

    // The status bar along the top of the safe area: a coin and an amount.
    RectTransform* bar = Node("StatusBar", safe, Vec2(0, 1), Vec2(1, 1), Vec2(0.5f, 1), Vec2(0, -20), Vec2(-40, 140));
    Fill(bar, kBar, rounded);
    RectTransform* coin = Node("Coin", bar, Vec2(0, 0.5f), Vec2(0, 0.5f), Vec2(0.5f), Vec2(90, 0), Vec2(100, 100));
    Fill(coin, kCoin, circle)->type = ImageType::Simple;
    RectTransform* amount = Node("Amount", bar, Vec2(0, 0), Vec2(1, 1), Vec2(0.5f), Vec2(60, 0), Vec2(-200, 0));
    Label(amount, "12,345", 72, Color::White());

    // A panel with a Chinese title, an orange button and a clipped list.
    RectTransform* panel = Node("Panel", safe, Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(0, -60), Vec2(900, 1200));
    Fill(panel, kPanel, rounded);
    RectTransform* title = Node("Title", panel, Vec2(0, 1), Vec2(1, 1), Vec2(0.5f, 1), Vec2(0, -40), Vec2(-80, 120));
    Label(title, "设置 Settings", 80, kTitle);
    RectTransform* viewport = Node("Viewport", panel, Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(0, -200), Vec2(760, 600));
    viewport->gameObject().AddComponent<RectMask2D>();
    for (int i = 0; i < 5; ++i) {  // 5 rows of 160 (+10) in a 600 viewport: the last ones are cut
        RectTransform* row = Node("Row" + std::to_string(i), viewport, Vec2(0, 1), Vec2(1, 1), Vec2(0.5f, 1), Vec2(0, -170.0f * float(i)),
                                  Vec2(0, 160));
        Fill(row, i % 2 ? kRowB : kRowA, rounded);
    }
    RectTransform* ok = Node("OkButton", panel, Vec2(0.5f, 0), Vec2(0.5f, 0), Vec2(0.5f, 0), Vec2(0, 80), Vec2(520, 170));
    Fill(ok, kOrange, rounded);
    ok->gameObject().AddComponent<Button>()->transition = Transition::None;
    Label(Node("Label", ok, Vec2(0), Vec2(1), Vec2(0.5f), Vec2(0), Vec2(0)), "OK", 90, Color::White());

    const Picture pic = Draw(kNotch ? "ui_widgets_notch.png" : "ui_widgets.png");
    EXPECT_LE(UiSystem::stats().batches, 6) << "panels and rows share the rounded sprite, texts the font page";

    auto screen = [](const RectTransform* rt) { return rt->ScreenRect(); };
    auto inset = [](Rect r, float k) { return Rect{r.x + r.width * k, r.y + r.height * k, r.width * (1 - 2 * k), r.height * (1 - 2 * k)}; };
    const float s = float(kW) / 1080.0f;  // px per canvas unit

    // Not blank: the background shows beside the panel.
    EXPECT_GT(ShareNear(pic, Rect{2, float(kH) * 0.4f, 10, 40}, kBackground), 0.95f);
    // The bar sits inside the safe area: under the notch only background.
    const Rect barRect = screen(bar);
    EXPECT_NEAR(barRect.yMax(), float(kH - kNotch) - 20 * s, 1.0f);
    if (kNotch > 0) {
        EXPECT_GT(ShareNear(pic, Rect{float(kW) * 0.3f, float(kH - kNotch + 4), float(kW) * 0.4f, float(kNotch - 8)}, kBackground), 0.98f);
    }
    EXPECT_GT(ShareNear(pic, Rect{barRect.x + barRect.width * 0.5f, barRect.y + 4 * s, barRect.width * 0.4f, 12 * s}, kBar), 0.95f);
    EXPECT_GT(ShareNear(pic, inset(screen(coin), 0.3f), kCoin), 0.95f);
    // The amount: white glyphs inside its box, a good part of it still the bar's colour.
    const Rect amountRect = screen(amount);
    const float white = ShareNear(pic, amountRect, Color::White(), 0.15f);
    EXPECT_GT(white, 0.02f);
    EXPECT_LT(white, 0.6f);
    EXPECT_GT(ShareNear(pic, amountRect, kBar), 0.3f);
    // The title's glyphs (Chinese included: its left third holds only 设置).
    const Rect titleRect = screen(title);
    EXPECT_GT(ShareNear(pic, Rect{titleRect.x, titleRect.y, titleRect.width * 0.33f, titleRect.height}, kTitle, 0.15f), 0.03f);
    EXPECT_GT(ShareNear(pic, titleRect, kPanel), 0.4f);
    // The button: orange around a white label.
    const Rect okRect = screen(ok);
    EXPECT_GT(ShareNear(pic, Rect{okRect.x + 30 * s, okRect.y + okRect.height * 0.4f, 60 * s, okRect.height * 0.2f}, kOrange), 0.95f);
    EXPECT_GT(ShareNear(pic, inset(okRect, 0.3f), Color::White(), 0.15f), 0.05f);
    // The list: rows inside the viewport, the panel right below it (the cut-off rows are clipped).
    const Rect vp = screen(viewport);
    EXPECT_GT(ShareNear(pic, Rect{vp.x + vp.width * 0.3f, vp.yMax() - 120 * s, vp.width * 0.4f, 60 * s}, kRowA), 0.95f);
    EXPECT_GT(ShareNear(pic, Rect{vp.x + vp.width * 0.3f, vp.yMax() - 290 * s, vp.width * 0.4f, 60 * s}, kRowB), 0.95f);
    EXPECT_GT(ShareNear(pic, Rect{vp.x + vp.width * 0.3f, vp.y - 40 * s, vp.width * 0.4f, 30 * s}, kPanel), 0.95f);
}

#ifdef NL_SPRITE_CONTENT_DIR
// The game's own atlas (drawn by nl_spritegen at build time): a currency bar, a reward popup with
// its buttons, the settings marks, place badges and stars, as the views put them together.
TEST_F(NL_SHOT_SUITE, GameSpritesFromTheAtlas) {
    std::string error;
    ASSERT_TRUE(ContentStore::Initialize(NL_SPRITE_CONTENT_DIR, &error)) << error;
    SpriteAtlas::ClearRegistry();
    auto* canvasGo = GameObject::CreateWith<RectTransform>("Canvas");
    canvasGo->AddComponent<Canvas>();
    canvasGo->AddComponent<CanvasScaler>();
    Transform* canvas = &canvasGo->transform();
    auto sprite = [](Image* img, const char* name) {
        EXPECT_TRUE(img->SetSprite(std::string("atlas_status/") + name)) << name;
        if (img->sprite && img->sprite->hasBorder()) img->type = ImageType::Sliced;
        return img;
    };
    auto image = [&](RectTransform* rt, const char* name) { return sprite(rt->gameObject().AddComponent<Image>(), name); };
    Fill(Node("Background", canvas, Vec2(0), Vec2(1), Vec2(0.5f), Vec2(0), Vec2(0)), kBackground);
    RectTransform* safe = Node("Safe", canvas, Vec2(0), Vec2(1), Vec2(0.5f), Vec2(0), Vec2(0));
    safe->gameObject().AddComponent<SafeArea>();

    // Two currency bars along the top.
    RectTransform* coinBar = Node("CoinBar", safe, Vec2(0, 1), Vec2(0, 1), Vec2(0, 1), Vec2(40, -30), Vec2(440, 110));
    image(coinBar, "status_bg");
    RectTransform* coin = Node("Coin", coinBar, Vec2(0, 0.5f), Vec2(0, 0.5f), Vec2(0.5f), Vec2(50, 0), Vec2(0));
    image(coin, "coin_icon")->SetNativeSize();
    Label(Node("Amount", coinBar, Vec2(0), Vec2(1), Vec2(0.5f), Vec2(40, 0), Vec2(-100, 0)), "12,345", 60, Color::White());
    RectTransform* gemBar = Node("GemBar", safe, Vec2(1, 1), Vec2(1, 1), Vec2(1, 1), Vec2(-40, -30), Vec2(360, 110));
    image(gemBar, "status_bg");
    image(Node("Gem", gemBar, Vec2(0, 0.5f), Vec2(0, 0.5f), Vec2(0.5f), Vec2(50, 0), Vec2(0)), "s1")->SetNativeSize();
    Label(Node("Amount", gemBar, Vec2(0), Vec2(1), Vec2(0.5f), Vec2(40, 0), Vec2(-100, 0)), "88", 60, Color::White());

    // The reward popup.
    RectTransform* panel = Node("Popup", safe, Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(0, 60), Vec2(900, 1040));
    image(panel, "panel");
    Label(Node("Title", panel, Vec2(0, 1), Vec2(1, 1), Vec2(0.5f, 1), Vec2(0, -50), Vec2(-80, 110)), "恭喜获得", 76, kTitle);
    image(Node("Glow", panel, Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(0.5f), Vec2(0, -360), Vec2(460, 460)), "glow");
    RectTransform* bigCoin = Node("BigCoin", panel, Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(0.5f), Vec2(0, -360), Vec2(240, 240));
    image(bigCoin, "coin_icon");
    Label(Node("Reward", panel, Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(0.5f), Vec2(0, -560), Vec2(600, 110)), "+250", 90, Color::FromBytes(255, 140, 0));
    RectTransform* claim = Node("Claim", panel, Vec2(0.5f, 0), Vec2(0.5f, 0), Vec2(0.5f, 0), Vec2(-200, 60), Vec2(360, 150));
    image(claim, "btn_green");
    Label(Node("Label", claim, Vec2(0), Vec2(1), Vec2(0.5f), Vec2(0), Vec2(0)), "领取", 64, Color::White());
    RectTransform* twice = Node("Twice", panel, Vec2(0.5f, 0), Vec2(0.5f, 0), Vec2(0.5f, 0), Vec2(200, 60), Vec2(360, 150));
    image(twice, "btn_orange");
    image(Node("Video", twice, Vec2(0, 0.5f), Vec2(0, 0.5f), Vec2(0.5f), Vec2(80, 0), Vec2(80, 80)), "video");
    Label(Node("Label", twice, Vec2(0), Vec2(1), Vec2(0.5f), Vec2(40, 0), Vec2(-80, 0)), "x2", 64, Color::White());
    RectTransform* close = Node("Close", panel, Vec2(1, 1), Vec2(1, 1), Vec2(0.5f), Vec2(-20, -20), Vec2(110, 110));
    image(close, "close");

    // A row of settings marks and a switch, place badges and stars along the bottom.
    const char* marks[] = {"music_on", "sound_off", "vibrate_on", "suo", "nitro", "s2"};
    for (int i = 0; i < 6; ++i)
        image(Node(marks[i], safe, Vec2(0.5f, 0), Vec2(0.5f, 0), Vec2(0.5f), Vec2(-400 + 160 * float(i), 300), Vec2(0)), marks[i])->SetNativeSize();
    RectTransform* sw = Node("Switch", safe, Vec2(0.5f, 0), Vec2(0.5f, 0), Vec2(0.5f), Vec2(380, 440), Vec2(180, 80));
    image(sw, "switch_on");
    image(Node("Knob", sw, Vec2(1, 0.5f), Vec2(1, 0.5f), Vec2(1, 0.5f), Vec2(-6, 0), Vec2(70, 70)), "knob");
    const char* row[] = {"place_1", "place_2", "place_3", "place_4", "star", "star", "star_empty"};
    for (int i = 0; i < 7; ++i)
        image(Node(row[i], safe, Vec2(0.5f, 0), Vec2(0.5f, 0), Vec2(0.5f), Vec2(-460 + 130 * float(i), 160), Vec2(0)), row[i])->SetNativeSize();

    const Picture pic = Draw(kNotch ? "ui_game_sprites_notch.png" : "ui_game_sprites.png");
    EXPECT_LE(UiSystem::stats().batches, 6) << "one atlas and one font page";

    auto centre = [&](const RectTransform* rt, Vec2 off = Vec2(0)) {
        const Rect r = rt->ScreenRect();
        return pic.At(int(r.x + r.width * (0.5f + off.x)), int(r.y + r.height * (0.5f + off.y)));
    };
    const Color c = centre(coin, Vec2(0.25f, 0));  // beside the embossed star: gold
    EXPECT_GT(c.r, 0.85f);
    EXPECT_GT(c.g, 0.5f);
    EXPECT_LT(c.b, 0.4f);
    const Color g = centre(claim, Vec2(-0.4f, 0));
    EXPECT_GT(g.g, g.r + 0.2f) << "the claim button is green";
    const Color o = centre(twice, Vec2(0.4f, 0));
    EXPECT_GT(o.r, 0.85f);
    EXPECT_GT(o.r, o.b + 0.5f) << "the double button is orange";
    const Rect pr = panel->ScreenRect();
    const Color rim = pic.At(int(pr.x + 10 * float(kW) / 1080.0f), int(pr.y + pr.height * 0.5f));
    EXPECT_GT(rim.b, rim.r + 0.3f) << "the panel's blue rim";
    const Color face = centre(panel, Vec2(0.3f, -0.05f));
    EXPECT_GT(face.r + face.g + face.b, 2.6f) << "the panel's light face";
    EXPECT_GT(ShareNear(pic, Rect{pr.x + pr.width * 0.2f, pr.yMax() - 160 * float(kW) / 1080.0f, pr.width * 0.6f, 110 * float(kW) / 1080.0f}, kTitle, 0.2f),
              0.03f)
        << "the Chinese title";
}
#endif

}  // namespace
}  // namespace nl
