#pragma once
// Rich-text markup of UI texts: <size=N>, <color=#RRGGBB> (also #RRGGBBAA and the names red,
// green, blue, white, black, yellow, orange, grey), <b>, and their closing tags. A tag that is not
// understood (or a lone "<") stays as plain text, so players see what was written.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Color.h"

namespace nl {

/// A piece of text with one style.
struct TextRun {
    std::u32string text;  ///< code points
    float size = 0;       ///< px
    Color color;
    bool bold = false;
};

class RichText {
public:
    /// Splits UTF-8 `text` into styled runs; with `rich` false the whole text is one run. A
    /// `<size=N>` run is N × `sizeScale` px (the pixels per unit of the text's canvas).
    static std::vector<TextRun> Parse(std::string_view text, float baseSize, const Color& baseColor, bool baseBold,
                                      bool rich = true, float sizeScale = 1);
    /// Decodes UTF-8 (invalid bytes become U+FFFD).
    static std::u32string DecodeUtf8(std::string_view text);
    /// Appends the UTF-8 bytes of one code point.
    static void AppendUtf8(std::string& out, char32_t cp);
    /// "#RRGGBB", "#RRGGBBAA" or a colour name; false when not a colour.
    static bool ParseColor(std::string_view value, Color& out);
    /// The text without any understood tag.
    static std::string StripTags(std::string_view text);
};

}  // namespace nl
