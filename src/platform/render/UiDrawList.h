#pragma once
// The screen-space UI drawing backend. UI code submits coloured and textured quads, texts and
// nested clip rectangles during the frame (in pixels, origin bottom-left); the renderer draws
// them on top of the 3D picture in submission order and empties the list. Consecutive quads with
// the same texture and clip are drawn as one batch. The list holds one frame: the first
// submission of a frame drops whatever an earlier frame left undrawn.

#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Math.h"
#include "platform/render/Rect.h"
#include "platform/render/TextLayout.h"
#include "platform/render/Texture.h"

namespace nl {

/// A UI vertex (px, texture coordinate, colour with alpha).
struct UiVertex {
    Vec2 position;
    Vec2 uv;
    Color color;
};

class UiDrawList {
public:
    /// A run of triangles drawn with one texture and one clip.
    struct Batch {
        std::shared_ptr<Texture> texture;  ///< nullptr: plain colour
        bool clipped = false;
        Rect clip;                         ///< px, when clipped
        int firstVertex = 0;
        int vertexCount = 0;               ///< multiple of 3 (whole triangles)
    };

    /// A filled rectangle.
    static void DrawRect(const Rect& rect, const Color& color);
    /// A textured rectangle tinted by `color`; `uv` selects part of the texture (sprites of an atlas).
    static void DrawImage(const Rect& rect, const std::shared_ptr<Texture>& texture, const Color& color = Color::White(),
                          const Rect& uv = Rect{0, 0, 1, 1});
    /// A quad with free corners (rotated or skewed images), counter-clockwise from bottom-left.
    static void DrawQuad(const Vec2 corners[4], const Vec2 uvs[4], const Color& color,
                         const std::shared_ptr<Texture>& texture = nullptr);
    /// Ready triangles (3 vertices each) drawn with `texture`, clipped to `clip` (px) when given;
    /// the clip stack does not apply to them. They join the last batch when texture and clip match.
    static void AddTriangles(const UiVertex* vertices, int count, const std::shared_ptr<Texture>& texture,
                             const Rect* clip = nullptr);
    /// A text laid out inside `box`; returns its layout (size, line count).
    static TextLayoutResult DrawText(std::string_view utf8, const Rect& box, const TextStyle& style);
    /// Size a text would take (px) without drawing it.
    static Vec2 MeasureText(std::string_view utf8, const TextStyle& style, float wrapWidth = 0);

    /// Clips what follows to `rect` (intersected with the clip in force) until PopClipRect.
    static void PushClipRect(const Rect& rect);
    static void PopClipRect();

    /// The submitted geometry of this frame.
    static const std::vector<UiVertex>& vertices();
    static const std::vector<Batch>& batches();
    /// Forgets this frame's submissions (the renderer does it after drawing).
    static void Clear();

private:
    static void Append(const Vec2 corners[4], const Vec2 uvs[4], const Color& color, const std::shared_ptr<Texture>& texture);
};

}  // namespace nl
