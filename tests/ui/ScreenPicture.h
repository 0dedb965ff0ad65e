#pragma once
// What the screen picture tests share: the two phones they draw on (540×960, and 1080×2340 with
// a notch and a home bar), and pixel tests (the frame read back: support/DisplayTest.h).

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <vector>

#include "platform/core/Color.h"
#include "platform/device/DeviceInfo.h"
#include "platform/render/Rect.h"
#include "support/DisplayTest.h"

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

using test::Picture;

inline bool White(const Color& c) { return c.r > 0.85f && c.g > 0.85f && c.b > 0.85f; }
inline bool Green(const Color& c) { return c.g > 0.55f && c.g > c.r + 0.2f && c.g > c.b + 0.15f; }

}  // namespace nl::test
