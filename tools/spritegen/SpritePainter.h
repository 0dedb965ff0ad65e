#pragma once
// A small painter for the game's UI art: an RGBA image drawn with anti-aliased signed-distance
// shapes (circles, rounded boxes, stars, polygons, strokes), filled with flat colours or vertical
// gradients, blended over what is there. Coordinates are pixels from the top-left, y down.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Math.h"

namespace spritegen {

using nl::Color;
using nl::Vec2;

/// A shape as a signed distance (px, negative inside) of a point.
using Shape = std::function<float(Vec2)>;
/// A paint: the colour at a point.
using Paint = std::function<Color(Vec2)>;

class SpritePainter {
public:
    SpritePainter(int width, int height);

    int width() const { return w_; }
    int height() const { return h_; }

    /// Fills `shape` with `paint`; `grow` widens the shape (px), `soft` blurs its edge (px).
    void Fill(const Shape& shape, const Paint& paint, float grow = 0, float soft = 1);
    void Fill(const Shape& shape, const Color& c, float grow = 0, float soft = 1);
    /// Paints only where the image is already opaque (shading on a body), `shape` limits it.
    void Overlay(const Shape& shape, const Color& c, float soft = 1);

    /// RGBA bytes, top row first.
    std::vector<uint8_t> Bytes() const;

    // ---- shapes ----
    static Shape Circle(Vec2 centre, float radius);
    static Shape Box(Vec2 centre, Vec2 half, float radius);
    static Shape Ellipse(Vec2 centre, Vec2 radii);
    /// A five-pointed star, points up.
    static Shape Star(Vec2 centre, float outer, float inner);
    /// A closed polygon (any winding, may be concave).
    static Shape Polygon(std::vector<Vec2> points);
    /// A line of round caps from a to b, `width` px thick.
    static Shape Segment(Vec2 a, Vec2 b, float width);
    /// Part of a ring: centre, radius, thickness, from `a0` to `a1` degrees (0 right, 90 up).
    static Shape Arc(Vec2 centre, float radius, float width, float a0, float a1);
    static Shape Union(Shape a, Shape b);
    static Shape Subtract(Shape a, Shape b);
    static Shape Intersect(Shape a, Shape b);

    // ---- paints ----
    /// From `top` at y0 to `bottom` at y1.
    static Paint Vertical(const Color& top, const Color& bottom, float y0, float y1);

private:
    int w_, h_;
    std::vector<Color> px_;  // straight alpha
    void Blend(int x, int y, const Color& c, float coverage);
};

/// "#RRGGBB" or "#RRGGBBAA"; magenta when not a colour (easy to spot).
Color Hex(const char* text);
/// Lighter (k > 0) or darker (k < 0) by a fraction.
Color Shade(const Color& c, float k);

}  // namespace spritegen
