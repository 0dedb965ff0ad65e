/*
 * Takes the smaller limit, never below zero: 720 × 1280 gives 100.
 */
#include "sdk/BannerSize.h"

#include <algorithm>

namespace Nimbo {

float BannerSize::Height(float width, float height) {
    return std::max(0.0f, std::min(width * 50.0f / 360.0f, height * 0.1f));
}

}  // namespace Nimbo
