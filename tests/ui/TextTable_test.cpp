// The game's real text table against the game's real font chain: for every region code every key
// has a text, and every character of it has a glyph (no missing-glyph boxes on any screen).

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "data/ExcelMgr.h"
#include "data/Localization_SO.h"
#include "data/MultMgr.h"
#include "platform/render/Font.h"
#include "platform/render/RichText.h"
#include "UiFixture.h"

namespace nl::test {
namespace {

using TextTableTest = UiFixture;

TEST_F(TextTableTest, EveryCodeHasEveryTextAndEveryCharacterAGlyph) {
    Font& font = Font::Default();
    ASSERT_TRUE(font.loaded());
    const auto& rows = ExcelMgr::soCore->multilingualExcelData.items;
    ASSERT_GE(rows.size(), 50u);
    for (const char* code : MultMgr::languageCountry) {
        LogCapture log;
        MultMgr::Instance().SetLanguage(code);
        EXPECT_EQ(log.Count("缺=="), 0) << code << " has a column for every row";
        std::set<char32_t> missing;
        for (const auto& row : rows) {
            const std::string text = MultMgr::GetText(row.dic_key);
            EXPECT_FALSE(text.empty()) << code << ": " << row.dic_key;
            for (char32_t cp : RichText::DecodeUtf8(RichText::StripTags(text))) {
                if (cp == U' ' || cp == U'\u200B' || cp == U'\n') continue;  // no glyph drawn
                if (!font.HasGlyph(cp) || !font.HasGlyph(cp, true)) missing.insert(cp);
            }
            // Every code's text names the same placeholders as the English one.
            EXPECT_EQ(text.find("{0}") != std::string::npos, Localization_SO::TextIn(row.dic_key, "US").find("{0}") != std::string::npos)
                << code << ": " << row.dic_key;
        }
        std::string list;
        for (char32_t cp : missing) RichText::AppendUtf8(list, cp);
        EXPECT_TRUE(missing.empty()) << code << " lacks glyphs for: " << list;
    }
}

TEST_F(TextTableTest, ThaiTextsBreakOnlyAtWordsAndUseNoFormTheFontCannotShape) {
    // Thai is written without spaces between words: the long texts carry zero-width spaces where a
    // line may break. The font's shaping here is anchors only, so the forms that need a glyph
    // substitution (YO YING and THO THAN before a lower vowel) must not appear.
    MultMgr::Instance().SetLanguage("TH");
    for (const auto& row : ExcelMgr::soCore->multilingualExcelData.items) {
        const std::u32string text = RichText::DecodeUtf8(MultMgr::GetText(row.dic_key));
        for (size_t i = 0; i + 1 < text.size(); ++i) {
            const bool noTail = text[i] == U'ญ' || text[i] == U'ฐ';
            const bool lower = text[i + 1] >= U'\u0E38' && text[i + 1] <= U'\u0E3A';
            EXPECT_FALSE(noTail && lower) << row.dic_key;
        }
        int thai = 0;
        for (char32_t cp : text) thai += cp >= 0x0E00 && cp <= 0x0E7F;
        if (thai > 16) {
            EXPECT_NE(text.find(U'\u200B'), std::u32string::npos) << row.dic_key << " is long and has no break";
        }
    }
}

}  // namespace
}  // namespace nl::test
