/*
 * Turns a string into glyph quads: style, optional best fit, layout, then quads grouped by font
 * page so that those sharing a texture follow each other. Measuring and layout happen in screen
 * pixels, and results are divided by the pixels per unit to return to canvas units.
 * MeshInputsChanged compares the current settings with the copy RememberMeshInputs took, which
 * decides whether kept quads are still valid.
 */
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/render/Font.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace nl {

// Only the sizes are multiplied by `ppu`; lineSpacing is a ratio and stays as it is.
TextStyle Text::StyleAt(float ppu) const {
    TextStyle s;
    s.fontSize = float(fontSize) * ppu;
    s.color = color;
    s.bold = fontStyle == FontStyle::Bold;
    s.richText = supportRichText;
    s.alignment = alignment;
    s.wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    s.lineSpacing = lineSpacing;
    s.tagScale = ppu;
    return s;
}

// Measures candidate sizes without building quads; PopulateMesh then lays the text out with the
// size and wrapping chosen here.
Text::Fit Text::FitAt(Vec2 box, float ppu) const {
    Font& font = Font::Default();
    const bool canWrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    auto measure = [&](int size, bool wrap) {
        TextStyle s = StyleAt(ppu);
        s.fontSize = float(size) * ppu;
        // Sizes given in tags shrink in proportion: with fontSize 40 and a candidate of 20 they
        // are halved too.
        if (fontSize > 0) s.tagScale = ppu * float(size) / float(fontSize);
        const TextLayoutResult r = TextLayout::Measure(text, wrap ? box.x * ppu : 0.0f, s, font);
        Fit f{size, wrap, Vec2(r.width, r.height) / ppu, false};
        // Half a pixel of slack: the layout's widths are sums of rounded advances.
        f.fits = f.extent.x <= box.x + 0.5f / ppu && f.extent.y <= box.y + 0.5f / ppu;
        return f;
    };
    if (!resizeTextForBestFit || text.empty()) return measure(fontSize, canWrap);
    // The default minimum is 60 % rounded up: 40 gives 124 / 5 = 24, 41 gives 127 / 5 = 25. A
    // minimum above fontSize is lowered to it, and max(1, ...) keeps the clamp's bounds in order
    // when fontSize is below 1.
    const int smallest = std::clamp(resizeTextMinSize > 0 ? resizeTextMinSize : (fontSize * 3 + 4) / 5, 1, std::max(1, fontSize));
    // The largest size in [smallest, fontSize] that fits, by halving (a smaller size never needs more room).
    auto largest = [&](bool wrap) -> std::optional<Fit> {
        if (Fit whole = measure(fontSize, wrap); whole.fits) return whole;  // the usual case: one measure
        Fit best = measure(smallest, wrap);
        if (!best.fits) return std::nullopt;
        int lo = smallest, hi = fontSize;
        // `lo` is always a size that fits and `best` is its measurement.
        while (lo < hi) {
            // Rounded up so that the range shrinks each time: with 24 and 25 left it tries 25,
            // where rounding down would try 24 forever. From 24 to 40 the first try is 32.
            const int mid = (lo + hi + 1) / 2;
            const Fit f = measure(mid, wrap);
            if (f.fits) {
                lo = mid;
                best = f;
            } else {
                hi = mid - 1;
            }
        }
        return best;
    };
    // Shrinking in the text's own wrap mode comes first; wrapping an Overflow text is the second
    // resort. The last return has `fits` false, so callers can tell that the text is too long.
    if (auto f = largest(canWrap)) return *f;
    if (!canWrap)
        if (auto f = largest(true)) return *f;
    return measure(smallest, true);
}

Text::Fit Text::FitInto(Vec2 box) const {
    const Canvas* c = canvas();
    // Falls back to 1 without a canvas or with a scale of zero, because FitAt divides by this
    // value.
    return FitAt(box, c && c->scaleFactor > 0 ? c->scaleFactor : 1.0f);
}

Text::Fit Text::CurrentFit() const {
    const RectTransform* rt = rectTransform();
    return FitInto(rt ? Vec2(rt->rect().width, rt->rect().height) : Vec2(0));
}

const std::shared_ptr<Texture>& Text::mainTexture() const { return Font::Default().atlas(); }

// Any new setting that affects the layout belongs both here and in RememberMeshInputs, or old
// quads stay on screen. The atlas reset count is included because kept quads hold texture
// coordinates into the atlas.
bool Text::MeshInputsChanged() {
    return Graphic::MeshInputsChanged() || text != builtText_ || fontSize != builtSize_ || fontStyle != builtStyle_ ||
           alignment != builtAlignment_ || supportRichText != builtRich_ || horizontalOverflow != builtWrap_ ||
           lineSpacing != builtLineSpacing_ || resizeTextForBestFit != builtBestFit_ || resizeTextMinSize != builtMinSize_ ||
           Font::Default().atlasResets() != builtAtlasResets_;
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
    builtBestFit_ = resizeTextForBestFit;
    builtMinSize_ = resizeTextMinSize;
    builtAtlasResets_ = Font::Default().atlasResets();
}

void Text::PopulateMesh(std::vector<UiVertex>& out, const MeshContext& ctx) {
    // Cleared before the early return, so an empty text reports no lines.
    lineCount_ = 0;
    if (text.empty() || ctx.pixelsPerUnit <= 0) return;
    const float k = ctx.pixelsPerUnit, inv = 1.0f / k;
    Font& font = Font::Default();
    // Laid out in screen pixels (sharp glyphs), kept in canvas units.
    TextStyle style = StyleAt(k);
    if (resizeTextForBestFit) {
        const Fit fit = FitAt(Vec2(ctx.rect.width, ctx.rect.height), k);
        style.fontSize = float(fit.fontSize) * k;
        if (fontSize > 0) style.tagScale = k * float(fit.fontSize) / float(fontSize);
        // May turn wrapping on for an Overflow text that fits no other way.
        style.wrap = fit.wrap;
    }
    const TextLayoutResult layout = TextLayout::Layout(text, Rect{0, 0, ctx.rect.width * k, ctx.rect.height * k}, style, font);
    lineCount_ = layout.lineCount;
    out.reserve(layout.quads.size() * 6);
    // Glyphs by font page (a text's glyphs do not overlap, so their order does not matter).
    for (int page = 0; page < font.pageCount(); ++page) {
        for (const GlyphQuad& q : layout.quads) {
            if (q.page != page) continue;
            UseTexture(out, font.page(page));
            // The layout starts at 0,0, so the rectangle's corner is added after scaling: with k =
            // 2 and a corner at x = -50, a glyph at 30 px lands at -50 + 15 = -35.
            const Rect r{ctx.rect.x + q.rect.x * inv, ctx.rect.y + q.rect.y * inv, q.rect.width * inv, q.rect.height * inv};
            AddQuad(out, r, Rect{q.u0, q.v0, q.u1 - q.u0, q.v1 - q.v0}, q.color);
        }
    }
}

// Measures at the full fontSize, ignoring best fit, and `width` alone decides the wrapping,
// whatever horizontalOverflow says. A width of 300 at scale 2 is laid out in 600 px and the result
// halved.
Vec2 Text::PreferredSize(float width) const {
    const Canvas* c = canvas();
    const float k = c ? c->scaleFactor : 1.0f;
    TextStyle s = StyleAt(k);
    s.wrap = width > 0;
    const TextLayoutResult layout = TextLayout::Layout(text, Rect{0, 0, width * k, 0}, s, Font::Default());
    return Vec2(layout.width, layout.height) / k;
}

float Text::preferredHeight() const {
    const RectTransform* rt = rectTransform();
    // Overflow passes 0, which asks for the unwrapped height.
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
    .Field("lineSpacing", &Text::lineSpacing)
    .Field("resizeTextForBestFit", &Text::resizeTextForBestFit)
    .Field("resizeTextMinSize", &Text::resizeTextMinSize));

}  // namespace nl
