/*
 * Computes the pixels per canvas unit for a screen size, either as a fixed factor or from the
 * ratios of screen to reference resolution.
 */
#include "platform/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace nl {

float CanvasScaler::ScaleFor(int width, int height) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize || referenceResolution.x <= 0 || referenceResolution.y <= 0)
        return scaleFactor > 0 ? scaleFactor : 1.0f;
    // A screen side of 0 counts as 1 pixel, so both ratios stay above zero and their logarithms
    // finite.
    const float sx = float(std::max(1, width)) / referenceResolution.x, sy = float(std::max(1, height)) / referenceResolution.y;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand: return std::min(sx, sy);
        case ScreenMatchMode::Shrink: return std::max(sx, sy);
        case ScreenMatchMode::MatchWidthOrHeight:
        default: {
            const float t = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
            // At 2160×1920 against 1080×1920, sx is 2 and sy is 1; match 0.5 gives 2^0.5, about
            // 1.41.
            return std::exp2(std::log2(sx) * (1 - t) + std::log2(sy) * t);
        }
    }
}

NL_REGISTER_COMPONENT(CanvasScaler, "CanvasScaler",
    .Field("uiScaleMode", &CanvasScaler::uiScaleMode)
    .Field("referenceResolution", &CanvasScaler::referenceResolution)
    .Field("screenMatchMode", &CanvasScaler::screenMatchMode)
    .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
    .Field("scaleFactor", &CanvasScaler::scaleFactor)
    .Field("referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit));

}  // namespace nl
