/*
 * Lays out text in screen pixels with the default font and hands the glyph quads to Graphic as a
 * mesh in canvas units. MeshInputsChanged compares the current settings with the copies that
 * RememberMeshInputs took, which decides whether the kept mesh is out of date. The preferred sizes
 * run the same layout without storing anything.
 */
#include "platform/ui/Text.h"

#include "platform/render/Font.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace nl {

TextStyle Text::StyleAt(float ppu) const {
    TextStyle s;
    // Only the size is scaled to pixels: 40 units at 1.5 pixels per unit gives 60. Line spacing is
    // a multiple and needs no scaling.
    s.fontSize = float(fontSize) * ppu;
    s.color = color;
    s.bold = fontStyle == FontStyle::Bold;
    s.richText = supportRichText;
    s.alignment = alignment;
    s.wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    s.lineSpacing = lineSpacing;
    return s;
}

const std::shared_ptr<Texture>& Text::mainTexture() const { return Font::Default().atlas(); }

// Keep in step with RememberMeshInputs: a setting missing here leaves an old mesh on screen, one
// missing there looks changed again at each check. The atlas reset count belongs to the inputs
// because the kept texture coordinates point into the atlas.
bool Text::MeshInputsChanged() {
    return Graphic::MeshInputsChanged() || text != builtText_ || fontSize != builtSize_ || fontStyle != builtStyle_ ||
           alignment != builtAlignment_ || supportRichText != builtRich_ || horizontalOverflow != builtWrap_ ||
           lineSpacing != builtLineSpacing_ || Font::Default().atlasResets() != builtAtlasResets_;
}

void Text::RememberMeshInputs() {
    Graphic::RememberMeshInputs();
    builtText_ = text;
    builtSize_ = fontSize;
    builtStyle_ = fontStyle;
    builtAlignment_ = alignment;
    builtRich_ = supportRichText;
    builtWrap_ = horizontalOverflow;
    builtLineSpacing_ = lineSpacing;
    builtAtlasResets_ = Font::Default().atlasResets();
}

void Text::PopulateMesh(std::vector<UiVertex>& out, const MeshContext& ctx) {
    // Cleared before the early return, so an empty text reports no lines instead of the previous
    // count.
    lineCount_ = 0;
    if (text.empty() || ctx.pixelsPerUnit <= 0) return;
    // At k = 2 a rectangle 300 units wide is laid out 600 pixels wide, and a glyph at pixel 120
    // returns to unit 60.
    const float k = ctx.pixelsPerUnit, inv = 1.0f / k;
    Font& font = Font::Default();
    // Laid out in screen pixels (sharp glyphs), kept in canvas units.
    const TextLayoutResult layout =
        TextLayout::Layout(text, Rect{0, 0, ctx.rect.width * k, ctx.rect.height * k}, StyleAt(k), font);
    lineCount_ = layout.lineCount;
    out.reserve(layout.quads.size() * 6);
    // Glyphs by font page (a text's glyphs do not overlap, so their order does not matter).
    for (int page = 0; page < font.pageCount(); ++page) {
        for (const GlyphQuad& q : layout.quads) {
            if (q.page != page) continue;
            // Called only once a glyph of this page is found, so pages this text does not use are
            // not named.
            UseTexture(out, font.page(page));
            const Rect r{ctx.rect.x + q.rect.x * inv, ctx.rect.y + q.rect.y * inv, q.rect.width * inv, q.rect.height * inv};
            AddQuad(out, r, Rect{q.u0, q.v0, q.u1 - q.u0, q.v1 - q.v0}, q.color);
        }
    }
}

Vec2 Text::PreferredSize(float width) const {
    const Canvas* c = canvas();
    const float k = c ? c->scaleFactor : 1.0f;
    TextStyle s = StyleAt(k);
    // The width alone decides about wrapping here, whatever horizontalOverflow says; 0 measures
    // the text unwrapped.
    s.wrap = width > 0;
    const TextLayoutResult layout = TextLayout::Layout(text, Rect{0, 0, width * k, 0}, s, Font::Default());
    return Vec2(layout.width, layout.height) / k;
}

float Text::preferredHeight() const {
    const RectTransform* rt = rectTransform();
    return PreferredSize(rt && horizontalOverflow == HorizontalWrapMode::Wrap ? rt->rect().width : 0).y;
}

NL_REGISTER_COMPONENT(Text, "Text",
    .Field("text", &Text::text)
    .Field("color", &Text::color)
    .Field("raycastTarget", &Text::raycastTarget)
    .Field("fontSize", &Text::fontSize)
    .Field("fontStyle", &Text::fontStyle)
    .Field("alignment", &Text::alignment)
    .Field("supportRichText", &Text::supportRichText)
    .Field("horizontalOverflow", &Text::horizontalOverflow)
    .Field("lineSpacing", &Text::lineSpacing));

}  // namespace nl
