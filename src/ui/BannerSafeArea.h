#pragma once
// Keeps its rectangle out of the bottom banner advert's strip while a banner shows: every frame
// it sets its anchors to the screen above the banner (the whole screen without one), with zero
// offsets, so what is laid out under it moves up by the banner's height and back down when the
// banner goes. Like SafeArea it belongs on a full-screen child of a canvas (a view's root).

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"

namespace nl {

class BannerSafeArea : public Behaviour {
public:
    /// Pixels the banner takes at the bottom of the screen now (0 without a banner).
    static float BannerPixels();

    /// Fits the rectangle now.
    void Apply();
    void OnEnable() override { Apply(); }
    void LateUpdate() override { Apply(); }
};

NL_COMPONENT_ANCHOR(BannerSafeArea);

}  // namespace nl
