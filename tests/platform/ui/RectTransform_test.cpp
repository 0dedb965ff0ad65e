// Rectangles from anchors, pivot, anchored position and size; the canvas scaler; the safe area.

#include <cmath>

#include "platform/ui/SafeArea.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/UiFixture.h"

namespace nl {
namespace {

using RectTransformTest = UiFixture;

void ExpectRect(const Rect& r, float x, float y, float w, float hgt) {
    EXPECT_NEAR(r.x, x, 0.01f);
    EXPECT_NEAR(r.y, y, 0.01f);
    EXPECT_NEAR(r.width, w, 0.01f);
    EXPECT_NEAR(r.height, hgt, 0.01f);
}

TEST(CanvasScalerTest, MatchesWidthOrHeightFromTheReferenceResolution) {
    CanvasScaler s;  // 1080×1920
    struct Case {
        int w, h;
        float match, scale;
    } cases[] = {
        {540, 960, 0, 0.5f},          // half the reference either way
        {1080, 2340, 0, 1.0f},        // a tall phone keeps the reference width
        {1080, 2340, 1, 2340.0f / 1920.0f},  // ...or the height
        {1080, 2160, 0.5f, std::sqrt(1.0f * 2160.0f / 1920.0f)},  // halfway between, in log space
    };
    for (const auto& c : cases) {
        s.matchWidthOrHeight = c.match;
        EXPECT_NEAR(s.ScaleFor(c.w, c.h), c.scale, 1e-4f) << c.w << "x" << c.h << " match " << c.match;
    }
    s.uiScaleMode = ScaleMode::ConstantPixelSize;
    s.scaleFactor = 2;
    EXPECT_EQ(s.ScaleFor(540, 960), 2);
}

TEST_F(RectTransformTest, CanvasCoversTheScreenInReferenceUnits) {
    Pass();
    EXPECT_FLOAT_EQ(canvas->scaleFactor, 0.5f);
    ExpectRect(root->rect(), -540, -960, 1080, 1920);
    ExpectRect(root->ScreenRect(), 0, 0, 540, 960);
    DeviceInfo::SetScreenSize(1080, 2340);
    Pass();
    ExpectRect(root->rect(), -540, -1170, 1080, 2340);
    ExpectRect(root->ScreenRect(), 0, 0, 1080, 2340);
}

TEST_F(RectTransformTest, AnchorsPivotAndOffsetsPlaceTheRectangle) {
    Pass();
    // A 200×100 box pinned to the upper-right corner, 20 units in, pivot at its upper-right.
    RectTransform* box = Make("Box", Vec2(-20, -20), Vec2(200, 100));
    box->SetAnchors(Vec2(1, 1), Vec2(1, 1));
    box->SetPivot(Vec2(1, 1));
    ExpectRect(box->ScreenRect(), 540 - 10 - 100, 960 - 10 - 50, 100, 50);
    // A bar stretched across the bottom with 40 units of margin on each side, 120 high.
    RectTransform* bar = Make("Bar", Vec2(0, 0), Vec2(0, 0));
    bar->SetAnchors(Vec2(0, 0), Vec2(1, 0));
    bar->SetPivot(Vec2(0.5f, 0));
    bar->SetOffsetMin(Vec2(40, 30));
    bar->SetOffsetMax(Vec2(-40, 150));
    ExpectRect(bar->ScreenRect(), 20, 15, 500, 60);
    EXPECT_EQ(bar->sizeDelta(), Vec2(-80, 120));
    EXPECT_EQ(bar->offsetMin(), Vec2(40, 30));
    EXPECT_EQ(bar->offsetMax(), Vec2(-40, 150));

    // A taller screen: the corner box keeps its distance from the corner, the bar its margins.
    DeviceInfo::SetScreenSize(1080, 2340);
    Pass();
    ExpectRect(box->ScreenRect(), 1080 - 20 - 200, 2340 - 20 - 100, 200, 100);
    ExpectRect(bar->ScreenRect(), 40, 30, 1000, 120);
}

TEST_F(RectTransformTest, MovingTheTransformMovesTheAnchoredPosition) {
    RectTransform* a = Make("A", Vec2(100, 50), Vec2(10, 10));
    Pass();
    a->SetLocalPosition(a->localPosition() + Vec3(30, -20, 0));  // what a tween of the transform does
    EXPECT_EQ(a->anchoredPosition(), Vec2(130, 30));
    a->SetPosition(Vec3(270, 480, 0));  // the screen's middle in px
    EXPECT_NEAR(a->anchoredPosition().x, 0, 1e-3f);
    EXPECT_NEAR(a->anchoredPosition().y, 0, 1e-3f);

    // A new parent keeps the world position when asked to, and the anchored position follows.
    RectTransform* holder = Make("Holder", Vec2(-200, 0), Vec2(100, 100));
    a->SetAnchoredPosition(Vec2(50, 0));
    a->SetParent(holder, true);
    EXPECT_NEAR(a->anchoredPosition().x, 250, 1e-3f);
    Vec2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*holder, Vec2(270 + 25, 480), local));
    EXPECT_NEAR(local.x, 250, 1e-3f);
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*a, Vec2(270 + 25, 480)));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*a, Vec2(270, 480)));
}

TEST_F(RectTransformTest, SafeAreaKeepsContentOutOfTheNotch) {
    DeviceInfo::SetScreenSize(1080, 2340);
    DeviceInfo::SetSafeArea(DeviceInfo::Area{0, 60, 1080, 2340 - 60 - 130});  // a notch on top, a bar below
    RectTransform* safe = Make("Safe", Vec2(0), Vec2(0));
    safe->gameObject().AddComponent<SafeArea>();
    RectTransform* top = Make("TopBar", Vec2(0, 0), Vec2(0, 100), safe);
    top->SetAnchors(Vec2(0, 1), Vec2(1, 1));
    top->SetPivot(Vec2(0.5f, 1));
    Frame();
    Pass();
    ExpectRect(safe->ScreenRect(), 0, 60, 1080, 2150);
    ExpectRect(top->ScreenRect(), 0, 2340 - 130 - 100, 1080, 100);
}

}  // namespace
}  // namespace nl
