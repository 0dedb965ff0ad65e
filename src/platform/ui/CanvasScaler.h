#pragma once
// Sets its canvas's scale factor from the screen size. The game's canvas scales with the screen
// size from a reference resolution of 1080×1920 (portrait) and matches width or height:
// scale = 2^lerp(log2(W / refW), log2(H / refH), match), so match 0 keeps the reference width
// across the screen and match 1 the reference height.

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace nl {

enum class ScaleMode {
    ConstantPixelSize = 0,    ///< `scaleFactor` as given
    ScaleWithScreenSize = 1,  ///< from the reference resolution
};

enum class ScreenMatchMode {
    MatchWidthOrHeight = 0,  ///< blend width and height by `matchWidthOrHeight`
    Expand = 1,              ///< the whole reference area fits on the screen
    Shrink = 2,              ///< the reference area covers the whole screen
};

class CanvasScaler : public Behaviour {
public:
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    /// Canvas units of the layout's design screen.
    Vec2 referenceResolution{1080.0f, 1920.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    /// 0: match the width, 1: match the height, in between: a blend.
    float matchWidthOrHeight = 0;
    /// Pixels per canvas unit in ConstantPixelSize mode.
    float scaleFactor = 1;
    /// Pixels per unit of sprites at native size.
    float referencePixelsPerUnit = 100;

    /// Pixels per canvas unit on a screen of `width`×`height` px.
    float ScaleFor(int width, int height) const;
};

NL_COMPONENT_ANCHOR(CanvasScaler);

}  // namespace nl
