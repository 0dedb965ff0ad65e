#pragma once
// Tells layout groups how big a child wants to be. A value below 0 means "not set": the group
// then takes the child's own preference (a text's preferred size, an image's sprite size) or its
// current size. `ignoreLayout` leaves the child where it is.

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace nl {

class RectTransform;

class LayoutElement : public Behaviour {
public:
    bool ignoreLayout = false;
    float preferredWidth = -1;   ///< canvas units
    float preferredHeight = -1;  ///< canvas units
    /// Share of the free space the child takes when its group expands children (< 0: 1 when the
    /// group forces expansion, else 0).
    float flexibleWidth = -1;
    float flexibleHeight = -1;

    /// The preferred size of a child along axis 0 (width) or 1 (height), canvas units.
    static float PreferredSize(const RectTransform& child, int axis);
    /// The flexible weight of a child along an axis (`fallback` when not set).
    static float FlexibleSize(const RectTransform& child, int axis, float fallback);
    /// True when the child takes part in its parent's layout (active, not ignoring layout).
    static bool TakesPart(const RectTransform& child);
};

NL_COMPONENT_ANCHOR(LayoutElement);

}  // namespace nl
