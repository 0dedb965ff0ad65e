/*
 * Turns distance functions into anti-aliased pixels. The shape builders return closures that hold
 * their parameters by value, so shapes can be nested and outlive the call that made them. Fill and
 * Overlay evaluate a shape at each pixel centre and turn the distance into coverage; Fill then
 * goes through Blend, while Overlay mixes the colour itself and leaves alpha alone. Later calls
 * paint over earlier ones, so call order is layer order.
 */
#include "SpritePainter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace spritegen {

SpritePainter::SpritePainter(int width, int height) : w_(width), h_(height), px_(size_t(width) * size_t(height), Color(0, 0, 0, 0)) {}

// Source-over on straight alpha: colours are weighted by alpha, then divided by the new alpha.
// Opaque white at coverage 0.5 on a clear pixel gives out 0.5 and red 0.5 / 0.5 = 1, so the edge
// stays white instead of darkening.
void SpritePainter::Blend(int x, int y, const Color& c, float coverage) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    const float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
    if (a <= 0) return;
    Color& d = px_[size_t(y) * size_t(w_) + size_t(x)];
    const float out = a + d.a * (1 - a);
    if (out <= 0) return;
    d.r = (c.r * a + d.r * d.a * (1 - a)) / out;
    d.g = (c.g * a + d.g * d.a * (1 - a)) / out;
    d.b = (c.b * a + d.b * d.a * (1 - a)) / out;
    d.a = out;
}

void SpritePainter::Fill(const Shape& shape, const Paint& paint, float grow, float soft) {
    // The floor keeps the division by s valid when `soft` is 0.
    const float s = std::max(0.5f, soft);
    for (int y = 0; y < h_; ++y) {
        for (int x = 0; x < w_; ++x) {
            const Vec2 p(float(x) + 0.5f, float(y) + 0.5f);
            const float d = shape(p) - grow;
            // With s = 1 coverage falls from 1 at 0.5 px inside the edge to 0 at 0.5 px outside; s
            // = 4 stretches the ramp to 2 px each way.
            const float cov = std::clamp(0.5f - d / s, 0.0f, 1.0f);
            if (cov > 0) Blend(x, y, paint(p), cov);
        }
    }
}

void SpritePainter::Fill(const Shape& shape, const Color& c, float grow, float soft) {
    Fill(shape, [c](Vec2) { return c; }, grow, soft);
}

void SpritePainter::Overlay(const Shape& shape, const Color& c, float soft) {
    const float s = std::max(0.5f, soft);
    for (int y = 0; y < h_; ++y) {
        for (int x = 0; x < w_; ++x) {
            const Vec2 p(float(x) + 0.5f, float(y) + 0.5f);
            const float cov = std::clamp(0.5f - shape(p) / s, 0.0f, 1.0f);
            const float under = px_[size_t(y) * size_t(w_) + size_t(x)].a;
            if (cov > 0 && under > 0) {
                // Keep the body's own alpha: shading never grows the silhouette.
                Color& d = px_[size_t(y) * size_t(w_) + size_t(x)];
                const float a = std::clamp(c.a * cov, 0.0f, 1.0f);
                d.r = c.r * a + d.r * (1 - a);
                d.g = c.g * a + d.g * (1 - a);
                d.b = c.b * a + d.b * (1 - a);
            }
        }
    }
}

std::vector<uint8_t> SpritePainter::Bytes() const {
    std::vector<uint8_t> out(px_.size() * 4);
    for (size_t i = 0; i < px_.size(); ++i) {
        const Color& c = px_[i];
        const float v[4] = {c.r, c.g, c.b, c.a};
        // Clamped before the cast, as a channel above 1 would wrap in a byte. 0.5 gives 127.5,
        // which rounds to 128.
        for (int k = 0; k < 4; ++k) out[i * 4 + size_t(k)] = uint8_t(std::lround(std::clamp(v[k], 0.0f, 1.0f) * 255.0f));
    }
    return out;
}

Shape SpritePainter::Circle(Vec2 c, float r) {
    return [c, r](Vec2 p) { return glm::length(p - c) - r; };
}

Shape SpritePainter::Box(Vec2 c, Vec2 half, float r) {
    return [c, half, r](Vec2 p) {
        // Measures from the box shrunk by r, then takes r off again, which rounds the corners.
        // With half (10, 6) and r 2, a point 12 px right of the centre has q = (4, -4), so the
        // distance is 4 - 2 = 2.
        const Vec2 q = glm::abs(p - c) - (half - Vec2(r));
        return glm::length(glm::max(q, Vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
    };
}

Shape SpritePainter::Ellipse(Vec2 c, Vec2 radii) {
    return [c, radii](Vec2 p) {
        const Vec2 q = (p - c) / radii;
        // Exact only for a circle. With radii (20, 10), a point 5 px past the long end gives 0.25
        // * 10 = 2.5, so soft edges spread wider there.
        return (glm::length(q) - 1) * std::min(radii.x, radii.y);
    };
}

Shape SpritePainter::Polygon(std::vector<Vec2> pts) {
    return [pts](Vec2 p) {
        float d = 1e9f;
        bool inside = false;
        // j starts at the last point, so the closing edge is included.
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            const Vec2 a = pts[j], b = pts[i];
            const Vec2 e = b - a, w = p - a;
            const float t = std::clamp(glm::dot(w, e) / std::max(1e-6f, glm::dot(e, e)), 0.0f, 1.0f);
            d = std::min(d, glm::length(w - e * t));
            // Each edge crossed by a ray to the right flips the side. The uneven `>` test counts a
            // shared corner once and skips level edges, so b.y - a.y is never 0 in the division.
            if (((a.y > p.y) != (b.y > p.y)) && (p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)) inside = !inside;
        }
        return inside ? -d : d;
    };
}

Shape SpritePainter::Star(Vec2 c, float outer, float inner) {
    std::vector<Vec2> pts;
    for (int i = 0; i < 10; ++i) {
        const float a = glm::radians(-90.0f + 36.0f * float(i));
        const float r = i % 2 ? inner : outer;
        pts.emplace_back(c.x + std::cos(a) * r, c.y + std::sin(a) * r);
    }
    return Polygon(pts);
}

Shape SpritePainter::Segment(Vec2 a, Vec2 b, float width) {
    return [a, b, width](Vec2 p) {
        const Vec2 e = b - a;
        const float t = std::clamp(glm::dot(p - a, e) / std::max(1e-6f, glm::dot(e, e)), 0.0f, 1.0f);
        return glm::length(p - a - e * t) - width * 0.5f;
    };
}

Shape SpritePainter::Arc(Vec2 c, float r, float width, float a0, float a1) {
    return [c, r, width, a0, a1](Vec2 p) {
        const Vec2 d = p - c;
        float ang = glm::degrees(std::atan2(-d.y, d.x));  // y down: up is negative y
        auto inRange = [&](float a) {
            // Brings the angle into the turn that starts at a0, so a range may pass 360: for 300
            // to 420, an angle of 30 becomes 390 and is inside.
            float lo = a0, hi = a1;
            while (a < lo) a += 360;
            while (a > lo + 360) a -= 360;
            return a <= hi;
        };
        if (inRange(ang)) return std::abs(glm::length(d) - r) - width * 0.5f;
        // Past the ends: the distance to the nearer round cap.
        const Vec2 e0 = c + Vec2(std::cos(glm::radians(a0)), -std::sin(glm::radians(a0))) * r;
        const Vec2 e1 = c + Vec2(std::cos(glm::radians(a1)), -std::sin(glm::radians(a1))) * r;
        return std::min(glm::length(p - e0), glm::length(p - e1)) - width * 0.5f;
    };
}

Shape SpritePainter::Union(Shape a, Shape b) {
    return [a, b](Vec2 p) { return std::min(a(p), b(p)); };
}
Shape SpritePainter::Subtract(Shape a, Shape b) {
    // Negating b swaps its inside and outside, so only points in a and out of b stay negative.
    return [a, b](Vec2 p) { return std::max(a(p), -b(p)); };
}
Shape SpritePainter::Intersect(Shape a, Shape b) {
    return [a, b](Vec2 p) { return std::max(a(p), b(p)); };
}

Paint SpritePainter::Vertical(const Color& top, const Color& bottom, float y0, float y1) {
    return [top, bottom, y0, y1](Vec2 p) {
        // Colours hold flat beyond y0 and y1; the floor avoids dividing by zero when both are
        // equal.
        const float t = std::clamp((p.y - y0) / std::max(1e-3f, y1 - y0), 0.0f, 1.0f);
        return Color(top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t, top.b + (bottom.b - top.b) * t,
                     top.a + (bottom.a - top.a) * t);
    };
}

Color Hex(const char* text) {
    unsigned v = 0;
    const std::string s = text ? text : "";
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#' || std::sscanf(s.c_str() + 1, "%x", &v) != 1) return Color(1, 0, 1, 1);
    // Six digits get an opaque alpha byte appended, so both forms unpack alike: FF8000 becomes
    // FF8000FF.
    if (s.size() == 7) v = (v << 8) | 0xFF;
    return Color::FromBytes(int(v >> 24), int((v >> 16) & 0xFF), int((v >> 8) & 0xFF), int(v & 0xFF));
}

// Moves each channel towards white or black and keeps alpha: 0.4 becomes 0.7 at k = 0.5 and 0.2 at
// k = -0.5.
Color Shade(const Color& c, float k) {
    if (k >= 0) return Color(c.r + (1 - c.r) * k, c.g + (1 - c.g) * k, c.b + (1 - c.b) * k, c.a);
    return Color(c.r * (1 + k), c.g * (1 + k), c.b * (1 + k), c.a);
}

}  // namespace spritegen
