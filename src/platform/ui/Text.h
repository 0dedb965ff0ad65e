#pragma once
// A text drawn in the object's rectangle: plain, or rich with the tags <size=N>, <color=#RRGGBB>
// (also #RRGGBBAA and colour names), <b> and their closing tags; Chinese and Japanese from the
// fallback face. Sizes are canvas units; glyphs are rasterised at the screen's pixel size, so a
// text stays sharp on every screen.
//
// A text that fits its box (`resizeTextForBestFit`) is drawn at the largest size from `fontSize`
// down to `resizeTextMinSize` at which it fits on its lines; when none does it wraps at the box's
// width, again at the largest size that fits the box's height. A text too long even so is drawn at
// the smallest size, wrapped.
//
// The glyph quads are laid out once and kept: they are laid out again only when the text, the
// size, the colour, the style, the alignment or the rectangle changes (or the screen's pixels per
// unit, or the font's atlas started afresh). Scaling, moving or fading the object reuses them.

#include <string>

#include "platform/content/ComponentRegistry.h"
#include "platform/render/TextLayout.h"
#include "platform/ui/Graphic.h"

namespace nl {

enum class FontStyle { Normal = 0, Bold = 1 };
/// What a line longer than the rectangle does.
enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };

class Text : public Graphic {
public:
    std::string text;
    /// Em size, canvas units.
    int fontSize = 40;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool supportRichText = true;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    /// Multiple of the natural line height.
    float lineSpacing = 1;
    /// Shrink the text (then wrap it) so that it fits the rectangle.
    bool resizeTextForBestFit = false;
    /// The smallest size best fit goes down to, canvas units; 0: 60 % of fontSize.
    int resizeTextMinSize = 0;

    /// How the text is drawn in a box of `box` canvas units.
    struct Fit {
        int fontSize = 0;    ///< canvas units
        bool wrap = false;   ///< lines broken at the box's width
        Vec2 extent{0};      ///< width and height of the laid-out lines, canvas units
        bool fits = false;   ///< the extent lies within the box
    };
    /// The size and wrapping best fit chooses for `box` (without best fit: the text as it is set).
    Fit FitInto(Vec2 box) const;
    /// FitInto for the current rectangle.
    Fit CurrentFit() const;

    /// Width and height the whole text needs, canvas units: unwrapped, or wrapped at `width`.
    Vec2 PreferredSize(float width = 0) const;
    float preferredWidth() const { return PreferredSize().x; }
    /// Height when wrapped at the rectangle's width.
    float preferredHeight() const;
    /// Lines of the last layout.
    int lineCount() const { return lineCount_; }

    const std::shared_ptr<Texture>& mainTexture() const override;

protected:
    void PopulateMesh(std::vector<UiVertex>& out, const MeshContext& context) override;
    bool MeshInputsChanged() override;
    void RememberMeshInputs() override;

private:
    TextStyle StyleAt(float pixelsPerUnit) const;
    Fit FitAt(Vec2 box, float pixelsPerUnit) const;
    std::string builtText_;
    int builtSize_ = 0;
    FontStyle builtStyle_ = FontStyle::Normal;
    TextAnchor builtAlignment_ = TextAnchor::UpperLeft;
    bool builtRich_ = true;
    HorizontalWrapMode builtWrap_ = HorizontalWrapMode::Wrap;
    float builtLineSpacing_ = 1;
    bool builtBestFit_ = false;
    int builtMinSize_ = 0;
    int builtAtlasResets_ = 0;
    int lineCount_ = 0;
};

NL_COMPONENT_ANCHOR(Text);

}  // namespace nl
