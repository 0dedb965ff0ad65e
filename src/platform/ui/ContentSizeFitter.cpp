/*
 * Sets the width, the height or both of its rectangle to the preferred size, each frame in
 * LateUpdate unless an enabled layout group is there to call Fit instead.
 */
#include "platform/ui/ContentSizeFitter.h"

#include "platform/core/GameObject.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"

namespace nl {

void ContentSizeFitter::Fit() {
    auto* rt = dynamic_cast<RectTransform*>(&transform());
    if (!rt) return;
    // Width goes before height, so a height that depends on the width is measured after the width
    // is set.
    for (int axis = 0; axis < 2; ++axis) {
        const FitMode mode = axis == 0 ? horizontalFit : verticalFit;
        if (mode != FitMode::PreferredSize) continue;
        rt->SetSizeWithCurrentAnchors(RectTransform::Axis(axis), LayoutElement::PreferredSize(*rt, axis));
    }
}

void ContentSizeFitter::LateUpdate() {
    // With a layout group the group fits first, in the UI pass.
    if (auto* g = GetComponent<LayoutGroup>(); g && g->enabled()) return;
    Fit();
}

NL_REGISTER_COMPONENT(ContentSizeFitter, "ContentSizeFitter",
    .Field("horizontalFit", &ContentSizeFitter::horizontalFit)
    .Field("verticalFit", &ContentSizeFitter::verticalFit));

}  // namespace nl
