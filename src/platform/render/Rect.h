#pragma once
// An axis-aligned rectangle in pixels (origin bottom-left, y up), as the UI and the screen use.

#include <algorithm>

namespace nl {

struct Rect {
    float x = 0;       ///< left edge, px
    float y = 0;       ///< bottom edge, px
    float width = 0;   ///< px
    float height = 0;  ///< px

    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    bool Contains(float px, float py) const { return px >= x && px < x + width && py >= y && py < y + height; }
    /// The overlap of two rectangles (zero size when they do not overlap).
    static Rect Intersect(const Rect& a, const Rect& b) {
        const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
        const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
        return Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    bool operator==(const Rect&) const = default;
};

}  // namespace nl
