#pragma once
// A screen-space canvas: the root of a UI tree drawn over the 3D picture. The root canvas's
// rectangle covers the whole screen; its transform maps canvas units to screen pixels (origin
// bottom-left), so world positions under a canvas are screen pixels. `scaleFactor` is the number
// of pixels per canvas unit; a CanvasScaler on the same object sets it from the screen size.
// Canvases draw in increasing `sortingOrder` (ties: the order they were enabled), later ones
// over earlier ones, and pointers reach later ones first. A canvas under another canvas is
// drawn as part of its parent.

#include <vector>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"

namespace nl {

class RectTransform;

class Canvas : public Behaviour {
public:
    /// Drawing order among root canvases (higher draws later, on top).
    int sortingOrder = 0;
    /// Pixels per canvas unit (set by a CanvasScaler when there is one).
    float scaleFactor = 1;
    /// Pixels per unit of sprites at native size (sprites of 100 px per unit draw 1:1).
    float referencePixelsPerUnit = 100;

    RectTransform* rectTransform() const;
    /// True when no canvas above this one is active.
    bool isRootCanvas() const;
    /// The nearest active canvas at or above `t`, or null.
    static Canvas* Of(const Transform& t);
    /// The enabled root canvases in drawing order.
    static const std::vector<Canvas*>& RootCanvases();

    void OnEnable() override;
    void OnDisable() override;
};

NL_COMPONENT_ANCHOR(Canvas);

}  // namespace nl
