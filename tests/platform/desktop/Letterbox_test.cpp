#include <gtest/gtest.h>

#include "platform/desktop/Letterbox.h"

namespace nl {
namespace {

TEST(LetterboxTest, PortraitPictureFitsEveryWindowShape) {
    struct Case {
        int w, h;
        Letterbox want;
    };
    const Case cases[] = {
        {540, 960, {0, 0, 540, 960}},       // the window it opened with: no bars
        {1080, 1920, {0, 0, 1080, 1920}},   // same shape, larger
        {1280, 960, {370, 0, 540, 960}},    // wider: bars left and right
        {1920, 1080, {656, 0, 608, 1080}},  // fullscreen on a landscape monitor
        {540, 1200, {0, 120, 540, 960}},    // taller: bars above and below
        {541, 960, {0, 0, 540, 960}},       // a pixel too wide: no half-pixel bars
        {300, 100, {122, 0, 56, 100}},
        {0, 960, {0, 0, 0, 0}},             // minimised
    };
    for (const Case& c : cases) {
        const Letterbox got = Letterbox::Fit(c.w, c.h, 540, 960);
        EXPECT_EQ(got, c.want) << c.w << "x" << c.h << " -> " << got.x << "," << got.y << " " << got.width << "x" << got.height;
    }
}

TEST(LetterboxTest, WindowPositionsMapIntoThePicture) {
    const Letterbox box = Letterbox::Fit(1280, 960, 540, 960);
    EXPECT_EQ(box.ToView(Vec2(370, 0)), Vec2(0, 0));
    EXPECT_EQ(box.ToView(Vec2(640, 480)), Vec2(270, 480));
    EXPECT_TRUE(box.Contains(Vec2(370, 0)));
    EXPECT_TRUE(box.Contains(Vec2(909.5f, 959.5f)));
    EXPECT_FALSE(box.Contains(Vec2(369.5f, 10)));  // the left bar
    EXPECT_FALSE(box.Contains(Vec2(910, 10)));     // the right bar
    // A drag that runs into a bar keeps going, outside the picture's range.
    EXPECT_LT(box.ToView(Vec2(100, 10)).x, 0.0f);
}

}  // namespace
}  // namespace nl
