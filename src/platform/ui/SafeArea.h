#pragma once
// Keeps its rectangle inside the device's safe area (the screen without notches, rounded corners
// and system bars): every frame it sets its anchors to the safe area's share of the screen, with
// zero offsets. Put it on a full-screen child of the canvas and lay the screen's content out under
// it.

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"

namespace nl {

class SafeArea : public Behaviour {
public:
    /// Which edges keep out of the unsafe parts (all by default).
    bool left = true, right = true, top = true, bottom = true;

    /// Fits the rectangle now.
    void Apply();
    void OnEnable() override { Apply(); }
    void LateUpdate() override { Apply(); }
};

NL_COMPONENT_ANCHOR(SafeArea);

}  // namespace nl
