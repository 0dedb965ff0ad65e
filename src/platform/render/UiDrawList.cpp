/*
 * Collects a frame's UI geometry into one process-wide list of vertices, cut into batches that
 * each name a range of it. Rectangles, images, free quads and laid-out glyphs all end in Append,
 * which applies the innermost clip and turns a quad into two triangles; ready triangles bypass the
 * clip stack. Submitting or pushing a clip goes through ForSubmission, so the frame check comes
 * before anything is added. The reading accessors, PopClipRect and Clear use the state directly,
 * without that check.
 */
#include "platform/render/UiDrawList.h"

#include "platform/core/Time.h"
#include "platform/render/Font.h"

namespace nl {
namespace {
struct State {
    std::vector<UiVertex> vertices;
    std::vector<UiDrawList::Batch> batches;
    std::vector<Rect> clips;
    int frame = -1;  // the frame whose submissions the list holds
};
State& S() {
    static State s;
    return s;
}
// The list for a submission: what an earlier frame left in it was never drawn (no renderer ran,
// or it skipped that frame) and goes, so a frame's picture never shows another frame's UI (a
// moving label would leave a trail of its old places).
State& ForSubmission() {
    State& s = S();
    if (s.frame != Time::frameCount()) {
        s.vertices.clear();
        s.batches.clear();
        s.clips.clear();
        s.frame = Time::frameCount();
    }
    return s;
}
}  // namespace

void UiDrawList::Append(const Vec2 c[4], const Vec2 uv[4], const Color& color, const std::shared_ptr<Texture>& texture) {
    if (color.a <= 0.0f) return;
    State& s = ForSubmission();
    const bool clipped = !s.clips.empty();
    // The top of the stack is enough, because PushClipRect has already intersected it with the
    // clips around it.
    const Rect clip = clipped ? s.clips.back() : Rect{};
    if (clipped && (clip.width <= 0 || clip.height <= 0)) return;
    // Only the last batch is compared, which keeps the paint order: quads with textures A, B, A
    // make three batches, not two.
    if (s.batches.empty() || s.batches.back().texture != texture || s.batches.back().clipped != clipped ||
        (clipped && !(s.batches.back().clip == clip))) {
        s.batches.push_back(Batch{texture, clipped, clip, int(s.vertices.size()), 0});
    }
    // Both triangles share the diagonal from corner 0 to corner 2, so four corners become six
    // vertices; three quads in one batch give a vertexCount of 18.
    static const int order[6] = {0, 1, 2, 0, 2, 3};
    for (int i : order) s.vertices.push_back({c[i], uv[i], color});
    s.batches.back().vertexCount += 6;
}

void UiDrawList::AddTriangles(const UiVertex* v, int count, const std::shared_ptr<Texture>& texture, const Rect* clip) {
    if (count <= 0) return;
    State& s = ForSubmission();
    const bool clipped = clip != nullptr;
    const Rect c = clipped ? *clip : Rect{};
    if (clipped && (c.width <= 0 || c.height <= 0)) return;
    if (s.batches.empty() || s.batches.back().texture != texture || s.batches.back().clipped != clipped ||
        (clipped && !(s.batches.back().clip == c))) {
        s.batches.push_back(Batch{texture, clipped, c, int(s.vertices.size()), 0});
    }
    s.vertices.insert(s.vertices.end(), v, v + count);
    // The count is added unchecked, so callers must pass a multiple of 3 to keep the batch in
    // whole triangles.
    s.batches.back().vertexCount += count;
}

void UiDrawList::DrawRect(const Rect& r, const Color& color) { DrawImage(r, nullptr, color); }

void UiDrawList::DrawImage(const Rect& r, const std::shared_ptr<Texture>& texture, const Color& color, const Rect& uv) {
    const Vec2 c[4] = {{r.x, r.y}, {r.xMax(), r.y}, {r.xMax(), r.yMax()}, {r.x, r.yMax()}};
    const Vec2 t[4] = {{uv.x, uv.y}, {uv.xMax(), uv.y}, {uv.xMax(), uv.yMax()}, {uv.x, uv.yMax()}};
    Append(c, t, color, texture);
}

void UiDrawList::DrawQuad(const Vec2 corners[4], const Vec2 uvs[4], const Color& color, const std::shared_ptr<Texture>& texture) {
    Append(corners, uvs, color, texture);
}

TextLayoutResult UiDrawList::DrawText(std::string_view utf8, const Rect& box, const TextStyle& style) {
    Font& font = Font::Default();
    TextLayoutResult layout = TextLayout::Layout(utf8, box, style, font);
    // The glyph's texture corners become an origin and a size, as DrawImage expects: u0 0.25 and
    // u1 0.75 give a width of 0.5.
    for (const auto& q : layout.quads) DrawImage(q.rect, font.page(q.page), q.color, Rect{q.u0, q.v0, q.u1 - q.u0, q.v1 - q.v0});
    return layout;
}

Vec2 UiDrawList::MeasureText(std::string_view utf8, const TextStyle& style, float wrapWidth) {
    TextStyle s = style;
    // The width alone decides wrapping here, overriding the style's own flag; zero or less
    // measures the text unwrapped.
    s.wrap = wrapWidth > 0;
    const TextLayoutResult layout = TextLayout::Layout(utf8, Rect{0, 0, wrapWidth, 0}, s, Font::Default());
    return Vec2(layout.width, layout.height);
}

void UiDrawList::PushClipRect(const Rect& rect) {
    State& s = ForSubmission();
    s.clips.push_back(s.clips.empty() ? rect : Rect::Intersect(s.clips.back(), rect));
}

void UiDrawList::PopClipRect() {
    // A pop on an empty stack is ignored.
    if (!S().clips.empty()) S().clips.pop_back();
}

const std::vector<UiVertex>& UiDrawList::vertices() { return S().vertices; }
const std::vector<UiDrawList::Batch>& UiDrawList::batches() { return S().batches; }

void UiDrawList::Clear() {
    S().vertices.clear();
    S().batches.clear();
    S().clips.clear();
}

}  // namespace nl
