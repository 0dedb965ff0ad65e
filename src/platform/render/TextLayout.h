#pragma once
// Lays out a UI text: rich-text runs → lines (breaking at "\n", and at spaces, zero-width spaces
// or between CJK characters when a wrap width is given) → positioned glyph quads, aligned inside a
// box. Combining marks sit where the font's anchors put them on the glyph before them; Thai's
// SARA AM is split into its two parts so a tone mark can stack above the nikhahit. A zero-width
// space (U+200B) draws nothing and marks where a Thai line may break.

#include <string_view>
#include <vector>

#include "platform/core/Color.h"
#include "platform/render/Font.h"
#include "platform/render/Rect.h"

namespace nl {

/// Where a text block sits inside its box.
enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

/// How a text is drawn.
struct TextStyle {
    float fontSize = 32;           ///< px
    Color color = Color::White();
    bool bold = false;
    bool richText = true;          ///< understand <size>, <color>, <b>
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;              ///< break lines at the box width
    float lineSpacing = 1.0f;      ///< multiple of the natural line height
    float tagScale = 1.0f;         ///< px per unit of a <size=N> tag
};

/// A glyph placed on the screen.
struct GlyphQuad {
    Rect rect;        ///< px
    float u0, v0, u1, v1;
    Color color;
    int page = 0;     ///< the font's atlas page
};

/// A laid-out text.
struct TextLayoutResult {
    std::vector<GlyphQuad> quads;
    float width = 0;   ///< widest line, px
    float height = 0;  ///< all lines, px
    int lineCount = 0;
};

class TextLayout {
public:
    /// Lays `text` out in `box` with `style` (glyphs come from `font`).
    static TextLayoutResult Layout(std::string_view text, const Rect& box, const TextStyle& style, Font& font);
    /// The size `text` needs (no quads, nothing rasterised): unwrapped, or wrapped at `wrapWidth` px.
    static TextLayoutResult Measure(std::string_view text, float wrapWidth, const TextStyle& style, Font& font);

private:
    static TextLayoutResult Run(std::string_view text, const Rect& box, const TextStyle& style, Font& font, bool place);
};

}  // namespace nl
