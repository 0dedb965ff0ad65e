#pragma once
// Keeps its rectangle out of the bottom banner advert's strip: every frame it sets its anchors to
// the screen above the strip, with zero offsets. The strip is kept free whenever banners are on
// for the run (SdkMgr::bannersOn), shown at this moment or not (the first level, a daily cap
// reached, a race that hid it), so a screen's buttons never move under the player's finger when a
// banner comes or goes. Like SafeArea it belongs on a full-screen child of a canvas (a view's root).

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"

namespace nl {

class BannerSafeArea : public Behaviour {
public:
    /// Pixels kept free for the banner at the bottom of the screen (0 while banners are off).
    static float BannerPixels();

    /// Fits the rectangle now.
    void Apply();
    void OnEnable() override { Apply(); }
    void LateUpdate() override { Apply(); }
};

NL_COMPONENT_ANCHOR(BannerSafeArea);

}  // namespace nl
