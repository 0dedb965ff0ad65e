#pragma once
// What the screen picture tests share: the two phones they draw on (540×960, and 1080×2340 with
// a notch and a home bar), the frame read back as pixels, and pixel tests.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <vector>

#include "platform/core/Color.h"
#include "platform/device/DeviceInfo.h"
#include "platform/render/Rect.h"

namespace nl::test {

struct Phone {
    const char* name;
    int width, height;
    DeviceInfo::Area safe;  // the tall one: a notch of 100 px at the top and a 60 px home bar
};
inline void PrintTo(const Phone& p, std::ostream* os) { *os << p.name; }
inline const Phone kPhones[] = {
    {"540x960", 540, 960, {0, 0, 540, 960}},
    {"1080x2340", 1080, 2340, {0, 60, 1080, 2180}},
};

struct Picture {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;  // top row first
    Color At(int x, int y) const {  // y up from the bottom, like the screen
        x = std::clamp(x, 0, w - 1);
        y = std::clamp(y, 0, h - 1);
        const size_t i = (size_t(h - 1 - y) * size_t(w) + size_t(x)) * 4;
        return Color::FromBytes(rgba[i], rgba[i + 1], rgba[i + 2]);
    }
    /// Share of the pixels of `r` (px, origin bottom-left) that pass `pred`.
    template <class P>
    float Share(const Rect& r, P pred) const {
        int n = 0, hit = 0;
        for (int y = int(r.y); y < int(r.yMax()); y += 2)
            for (int x = int(r.x); x < int(r.xMax()); x += 2) {
                ++n;
                hit += pred(At(x, y)) ? 1 : 0;
            }
        return n ? float(hit) / float(n) : 0;
    }
};

inline bool Near(const Color& a, const Color& b, float tol) {
    return std::abs(a.r - b.r) < tol && std::abs(a.g - b.g) < tol && std::abs(a.b - b.b) < tol;
}
inline bool White(const Color& c) { return c.r > 0.85f && c.g > 0.85f && c.b > 0.85f; }
inline bool Green(const Color& c) { return c.g > 0.55f && c.g > c.r + 0.2f && c.g > c.b + 0.15f; }

}  // namespace nl::test
