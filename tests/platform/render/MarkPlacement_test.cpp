// Thai and Vietnamese marks as the game's font chain draws them: every glyph's ink is composited
// from the atlas pages, and the ink of a mark must not run into the ink of the glyph it sits on.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <stb_image_write.h>

#include "platform/render/Font.h"
#include "platform/render/RichText.h"
#include "platform/render/TextLayout.h"

namespace nl {
namespace {

/// The ink of each glyph quad of a laid-out text, on a bitmap of the text's box (1 = covered).
struct Ink {
    int width = 0, height = 0;
    std::vector<std::vector<uint8_t>> glyphs;  // per quad, width × height coverage (0..255)

    static Ink Of(const TextLayoutResult& layout, const Rect& box, Font& font) {
        Ink ink;
        ink.width = int(box.width);
        ink.height = int(box.height);
        for (const GlyphQuad& q : layout.quads) {
            std::vector<uint8_t> cover(size_t(ink.width) * size_t(ink.height), 0);
            const Texture& page = *font.page(q.page);
            const int tw = page.width(), th = page.height();
            const int x0 = int(std::lround(q.rect.x)), y0 = int(std::lround(q.rect.y));
            const int w = int(std::lround(q.rect.width)), h = int(std::lround(q.rect.height));
            const int u = int(std::lround(q.u0 * float(tw))), v = int(std::lround(q.v0 * float(th)));
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const int px = x0 + x, py = y0 + y;
                    if (px < 0 || py < 0 || px >= ink.width || py >= ink.height) continue;
                    const uint8_t a = page.pixels()[(size_t(v + y) * size_t(tw) + size_t(u + x)) * size_t(page.channels()) + size_t(page.channels() - 1)];
                    cover[size_t(py) * size_t(ink.width) + size_t(px)] = a;
                }
            ink.glyphs.push_back(std::move(cover));
        }
        return ink;
    }
    /// Pixels where both glyphs are solidly inked.
    int Overlap(size_t a, size_t b) const {
        int n = 0;
        for (size_t i = 0; i < glyphs[a].size(); ++i) n += glyphs[a][i] > 128 && glyphs[b][i] > 128;
        return n;
    }
    /// The highest and lowest inked rows of a glyph (y up); {-1, -1} for none.
    std::pair<int, int> Rows(size_t g) const {
        int top = -1, bottom = -1;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (glyphs[g][size_t(y) * size_t(width) + size_t(x)] > 128) {
                    top = std::max(top, y);
                    bottom = bottom < 0 ? y : std::min(bottom, y);
                }
        return {top, bottom};
    }
    /// The whole text, black on white, top row first (for looking at it).
    void Write(const std::string& path) const {
        std::vector<uint8_t> rgb(size_t(width) * size_t(height) * 3, 255);
        for (const auto& g : glyphs)
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    uint8_t& p = rgb[(size_t(height - 1 - y) * size_t(width) + size_t(x)) * 3];
                    const uint8_t a = g[size_t(y) * size_t(width) + size_t(x)];
                    p = std::min<uint8_t>(p, uint8_t(255 - a));
                    (&p)[1] = (&p)[2] = p;
                }
        stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3);
    }
};

TextLayoutResult LayOut(const std::string& text, const Rect& box, float size, bool bold = false) {
    TextStyle st;
    st.fontSize = size;
    st.bold = bold;
    st.alignment = TextAnchor::MiddleCenter;
    st.wrap = false;
    return TextLayout::Layout(text, box, st, Font::Default());
}

TEST(MarkPlacement, ThaiMarksClearTheirBaseAndEachOther) {
    Font& font = Font::Default();
    ASSERT_TRUE(font.HasGlyph(U'ท')) << "Noto Sans Thai is part of the chain";
    const Rect box{0, 0, 200, 160};
    struct Case {
        const char* text;
        const char* what;
    };
    // Each is a base and marks; every pair of glyphs keeps its ink apart.
    const Case cases[] = {
        {"ที่", "a tone above an upper vowel"},
        {"ปี่", "an upper vowel and a tone on a tall consonant"},
        {"ฟ้", "a tone on a tall consonant"},
        {"ฎุ", "a lower vowel under a consonant with a tail"},
        {"ปู่", "a lower vowel and a tone"},
        {"น้ำ", "a tone above the nikhahit of SARA AM"},
        {"กำ", "SARA AM"},
        {"เลี้ยว", "a word with stacked marks"},
    };
    for (bool bold : {false, true}) {
        for (const Case& c : cases) {
            const Ink ink = Ink::Of(LayOut(c.text, box, 72, bold), box, font);
            for (size_t a = 0; a < ink.glyphs.size(); ++a)
                for (size_t b = a + 1; b < ink.glyphs.size(); ++b)
                    EXPECT_LE(ink.Overlap(a, b), 6) << c.what << " (" << c.text << (bold ? ", bold" : "") << "): glyphs " << a << " and " << b;
            if (const char* dir = std::getenv("NL_TEXT_PNG_DIR"))
                ink.Write(std::string(dir) + "/thai_" + std::to_string(&c - cases) + (bold ? "b" : "") + ".png");
        }
    }
    // The tone over a vowel sits above the vowel, not beside or through it.
    const Ink stacked = Ink::Of(LayOut("ที่", box, 72), box, font);
    ASSERT_EQ(stacked.glyphs.size(), 3u);
    EXPECT_GT(stacked.Rows(2).second, stacked.Rows(1).first - 2) << "the tone's lowest ink is above the vowel's top";
    // Without an upper vowel the tone sits lower, close to the consonant.
    const Ink low = Ink::Of(LayOut("ท่", box, 72), box, font);
    ASSERT_EQ(low.glyphs.size(), 2u);
    EXPECT_LT(low.Rows(1).second, stacked.Rows(2).second);
}

TEST(MarkPlacement, VietnameseStackedTonesStayClearOfTheLetter) {
    Font& font = Font::Default();
    const Rect box{0, 0, 600, 160};
    // Precomposed letters, as the game's texts are written, and the same letters decomposed into
    // a base and combining marks (as some keyboards send them): the marks stack on the font's anchors.
    const std::u32string precomposed = U"ẤẦẨẪẬỆỢỮấầẩẫậếềểễệ";
    for (char32_t cp : precomposed) EXPECT_TRUE(font.HasGlyph(cp)) << "U+" << std::hex << int(cp);
    const std::string decomposed = "E\xCC\x82\xCC\x81";  // E, circumflex, acute
    const Ink ink = Ink::Of(LayOut(decomposed, box, 72), box, font);
    ASSERT_EQ(ink.glyphs.size(), 3u);
    EXPECT_LE(ink.Overlap(0, 1), 6) << "the circumflex clears the E";
    EXPECT_LE(ink.Overlap(1, 2), 6) << "the acute clears the circumflex";
    EXPECT_GT(ink.Rows(2).second, ink.Rows(0).first) << "the acute sits above the letter";
    // A laid-out Vietnamese capital with two marks keeps its ink within a line's height of the box.
    const TextLayoutResult line = LayOut("ẪỆ", box, 72);
    float top = 0;
    for (const GlyphQuad& q : line.quads) top = std::max(top, q.rect.yMax());
    EXPECT_LE(top, box.height * 0.5f + line.height * 0.5f + 72 * 0.15f);
    if (const char* dir = std::getenv("NL_TEXT_PNG_DIR")) {
        Ink::Of(LayOut("Tiếng Việt: ẤẦẨẪẬ ỆỢỮ", box, 56), box, font).Write(std::string(dir) + "/vietnamese.png");
        ink.Write(std::string(dir) + "/vietnamese_decomposed.png");
    }
}

TEST(MarkPlacement, ZeroWidthSpaceBreaksThaiLinesAndDrawsNothing) {
    TextStyle st;
    st.fontSize = 30;
    const std::string text = "แตะค้าง\u200Bเพื่อ\u200Bเร่ง";
    const auto one = TextLayout::Layout(text, Rect{0, 0, 2000, 100}, st, Font::Default());
    EXPECT_EQ(one.lineCount, 1);
    const auto wrapped = TextLayout::Layout(text, Rect{0, 0, one.width * 0.7f, 300}, st, Font::Default());
    EXPECT_EQ(wrapped.lineCount, 2);
    // The break is at a word boundary: the same glyphs, no box drawn for the zero-width space.
    EXPECT_EQ(wrapped.quads.size(), one.quads.size());
    EXPECT_EQ(one.quads.size(), RichText::DecodeUtf8("แตะค้างเพื่อเร่ง").size());
}

}  // namespace
}  // namespace nl
