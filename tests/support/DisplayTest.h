#pragma once
// What the tests that draw share: the frame read back as pixels, pixel tests, the folder their
// pictures go to (support/Artifacts.h), and the leak suppressions for the display libraries under
// the sanitizer build.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/core/Color.h"
#include "platform/render/Rect.h"
#include "support/Artifacts.h"

// The sanitizer build runs the display tests too: the X, D-Bus and Mesa libraries keep a few
// allocations for the process lifetime, which are not ours to free. Use once per test program.
#define NL_DISPLAY_TEST_LSAN_SUPPRESSIONS()                                                               \
    extern "C" const char* __lsan_default_suppressions() {                                             \
        return "leak:libdbus-1.so\nleak:libX11.so\nleak:libGLX_mesa.so\nleak:swrast_dri.so\nleak:libgallium\n" \
               "leak:libLLVM\nleak:libEGL_mesa.so\nleak:libGLdispatch.so\n";                           \
    }

namespace nl::test {

/// A frame read back from the renderer.
struct Picture {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;  // top row first
    /// The pixel at (x, y), y up from the bottom like the screen; clamped to the frame.
    Color At(int x, int y) const { return AtFromTop(x, h - 1 - std::clamp(y, 0, h - 1)); }
    /// The pixel at (x, y), y down from the top like the picture file; clamped to the frame.
    Color AtFromTop(int x, int y) const {
        x = std::clamp(x, 0, w - 1);
        y = std::clamp(y, 0, h - 1);
        const size_t i = (size_t(y) * size_t(w) + size_t(x)) * 4;
        return Color::FromBytes(rgba[i], rgba[i + 1], rgba[i + 2]);
    }
    /// Share of the pixels of `r` (px, origin bottom-left) that pass `pred`, every other pixel.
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
    /// Pixels within `r` px of (cx, cy) (y up) inside the frame that pass `pred`.
    template <class P>
    int Count(float cx, float cy, int r, P pred) const {
        int n = 0;
        for (int y = int(cy) - r; y <= int(cy) + r; ++y)
            for (int x = int(cx) - r; x <= int(cx) + r; ++x)
                if (x >= 0 && y >= 0 && x < w && y < h && pred(At(x, y))) ++n;
        return n;
    }
};

inline bool Near(const Color& a, const Color& b, float tol) {
    return std::abs(a.r - b.r) < tol && std::abs(a.g - b.g) < tol && std::abs(a.b - b.b) < tol;
}

}  // namespace nl::test
