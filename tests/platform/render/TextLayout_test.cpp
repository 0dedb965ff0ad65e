/*
 * Follows text from glyph lookup through line breaking and alignment to the batches handed to the
 * renderer. The layout tests measure against the default font, so their bounds are loose ranges
 * instead of exact pixels. The draw list is static and shared, so its test clears it before and
 * after use.
 */
#include <gtest/gtest.h>

#include "platform/render/Font.h"
#include "platform/render/TextLayout.h"
#include "platform/render/UiDrawList.h"

namespace nl {
namespace {

TEST(TextLayoutTest, DefaultFontHasLatinAndChineseGlyphs) {
    Font& f = Font::Default();
    ASSERT_TRUE(f.loaded());
    EXPECT_TRUE(f.GetGlyph(U'A', 32, false).found);
    EXPECT_TRUE(f.GetGlyph(U'A', 32, true).found);
    const Glyph& zh = f.GetGlyph(U'加', 32, false);  // from the CJK fallback face
    EXPECT_TRUE(zh.found);
    EXPECT_GT(zh.advance, 20.0f);
    EXPECT_GT(f.GetGlyph(U'W', 32, true).advance, f.GetGlyph(U'W', 32, false).advance * 0.99f);
}

TEST(TextLayoutTest, WrapsAtSpacesAndBetweenChineseCharacters) {
    TextStyle st;
    st.fontSize = 20;
    const auto one = TextLayout::Layout("hello world again", Rect{0, 0, 1000, 100}, st, Font::Default());
    EXPECT_EQ(one.lineCount, 1);
    // Three quarters of the measured one-line width forces exactly one break, whatever the font's
    // real advances are.
    const auto wrapped = TextLayout::Layout("hello world again", Rect{0, 0, one.width * 0.75f, 100}, st, Font::Default());
    EXPECT_EQ(wrapped.lineCount, 2);
    EXPECT_LE(wrapped.width, one.width * 0.75f + 0.5f);
    // There are no spaces here, so a second line can only come from a break between two
    // characters.
    const auto zh = TextLayout::Layout("金币不足金币不足", Rect{0, 0, 90, 100}, st, Font::Default());
    EXPECT_GE(zh.lineCount, 2);
    const auto lines = TextLayout::Layout("a\nb\nc", Rect{0, 0, 100, 100}, st, Font::Default());
    EXPECT_EQ(lines.lineCount, 3);
}

TEST(TextLayoutTest, AlignmentPlacesTheBlockInItsBox) {
    TextStyle st;
    st.fontSize = 24;
    const Rect box{100, 100, 400, 200};
    auto bounds = [&](TextAnchor a) {
        st.alignment = a;
        const auto r = TextLayout::Layout("Go", box, st, Font::Default());
        Rect b = r.quads.front().rect;
        // Only the lowest x and y are gathered; width and height stay zero and must not be read.
        for (const auto& q : r.quads) b = Rect{std::min(b.x, q.rect.x), std::min(b.y, q.rect.y), 0, 0};
        return b;
    };
    EXPECT_NEAR(bounds(TextAnchor::UpperLeft).x, 100, 4);
    // y grows upwards: the box spans 100 to 300, so text at the top starts above 250.
    EXPECT_GT(bounds(TextAnchor::UpperLeft).y, 250);
    EXPECT_NEAR(bounds(TextAnchor::MiddleCenter).x, 300 - 15, 15);
    EXPECT_LT(bounds(TextAnchor::LowerRight).y, 110);
    EXPECT_GT(bounds(TextAnchor::LowerRight).x, 450);
}

TEST(UiDrawListTest, BatchesByTextureAndClip) {
    UiDrawList::Clear();
    UiDrawList::DrawRect(Rect{0, 0, 10, 10}, Color::Red());
    UiDrawList::DrawRect(Rect{10, 0, 10, 10}, Color::Green());
    UiDrawList::PushClipRect(Rect{0, 0, 50, 50});
    // Nested clips intersect: 0 to 50 and 25 to 125 leave 25 to 50 on both axes, hence the 25 by
    // 25 clip expected below.
    UiDrawList::PushClipRect(Rect{25, 25, 100, 100});
    UiDrawList::DrawRect(Rect{0, 0, 100, 100}, Color::Blue());
    UiDrawList::PopClipRect();
    UiDrawList::DrawRect(Rect{0, 0, 100, 100}, Color(1, 1, 1, 0));  // fully transparent: skipped
    UiDrawList::PopClipRect();
    UiDrawList::PopClipRect();  // one too many: ignored
    UiDrawList::DrawText("Hi", Rect{0, 0, 100, 50}, TextStyle{});
    const auto& b = UiDrawList::batches();
    ASSERT_EQ(b.size(), 3u);
    // The first two rectangles share texture and clip, so they merge into one batch of two quads
    // at six vertices each.
    EXPECT_EQ(b[0].vertexCount, 12);
    EXPECT_TRUE(b[1].clipped);
    EXPECT_EQ(b[1].clip, (Rect{25, 25, 25, 25}));
    EXPECT_EQ(b[2].texture, Font::Default().atlas());
    EXPECT_EQ(b[2].vertexCount, 12);
    UiDrawList::Clear();
    EXPECT_TRUE(UiDrawList::vertices().empty());
}

}  // namespace
}  // namespace nl
