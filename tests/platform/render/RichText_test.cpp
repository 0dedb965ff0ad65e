/*
 * Checks how marked-up text turns into styled runs, from the raw string down to single bytes and
 * colours. Parse is tested for the size, colour and weight each run carries, StripTags for what
 * remains visible when tags are broken, and DecodeUtf8 and ParseColor on their own. The tests
 * share no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include "platform/render/RichText.h"

namespace nl {
namespace {

TEST(RichTextTest, TagsNestAndClose) {
    const auto runs = RichText::Parse("a<size=40>b<color=#FF0000><b>c</b></color></size>d", 20, Color::White(), false);
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0].text, U"a");
    EXPECT_FLOAT_EQ(runs[0].size, 20);
    EXPECT_EQ(runs[1].text, U"b");
    EXPECT_FLOAT_EQ(runs[1].size, 40);
    EXPECT_EQ(runs[2].text, U"c");
    EXPECT_TRUE(runs[2].bold);
    EXPECT_EQ(runs[2].color, Color(1, 0, 0));
    // Once both outer tags have closed, the style falls back to the base size 20 and white given
    // to Parse.
    EXPECT_EQ(runs[3].text, U"d");
    EXPECT_FLOAT_EQ(runs[3].size, 20);
    EXPECT_EQ(runs[3].color, Color::White());
}

TEST(RichTextTest, UnknownOrBrokenTagsStayVisible) {
    struct Case {
        const char* in;
        const char* shown;
    } cases[] = {
        {"1 < 2", "1 < 2"},                           // a lone "<"
        {"<i>x</i>", "<i>x</i>"},                     // tags we do not draw
        {"<size=abc>x", "<size=abc>x"},               // bad size
        {"<color=#12>x", "<color=#12>x"},             // bad colour
        {"<color=red><b>Error ► </b></color>", "Error ► "},  // the maker's log prefix
        {"</b>stray", "stray"},                       // closing without opening is dropped
        {"<size=30", "<size=30"},                     // unterminated
    };
    for (const auto& c : cases) EXPECT_EQ(RichText::StripTags(c.in), c.shown) << c.in;
}

TEST(RichTextTest, Utf8AndColours) {
    EXPECT_EQ(RichText::DecodeUtf8("加载中"), U"加载中");
    // The literal is split because b is a hex digit and would otherwise join the \xFF escape.
    EXPECT_EQ(RichText::DecodeUtf8("a\xFF" "b"), U"a\uFFFDb");
    Color c;
    ASSERT_TRUE(RichText::ParseColor("#0099bc", c));
    EXPECT_EQ(c, Color::FromBytes(0x00, 0x99, 0xbc));
    ASSERT_TRUE(RichText::ParseColor("#FFFE0080", c));
    EXPECT_EQ(c, Color::FromBytes(0xFF, 0xFE, 0x00, 0x80));
    EXPECT_FALSE(RichText::ParseColor("#GG0000", c));
}

}  // namespace
}  // namespace nl
