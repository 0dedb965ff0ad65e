/*
 * Fits a box's height to its text on request, leaving the width alone.
 */
#include "ui/AdjustTextSizeByText.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace nl {

NL_REGISTER_COMPONENT(AdjustTextSizeByText, "AdjustTextSizeByText",
    .Field("draw", &AdjustTextSizeByText::draw)
    .Field("txt", &AdjustTextSizeByText::txt));

void AdjustTextSizeByText::Awake() {
    if (!txt) txt = GetComponent<Text>();
}

Vec2 AdjustTextSizeByText::UpdateSizeByText() {
    Text* t = txt.get();
    auto* box = dynamic_cast<RectTransform*>(&transform());
    if (!t || !box) return Vec2(0);
    // Measured at the box's current width, so set the width first. A preferred height of 50 with
    // `draw` at 10 gives 96. Without a text or a RectTransform nothing is resized.
    preferredValues = t->PreferredSize(box->rect().width);
    const float height = preferredValues.y + 36 + draw;
    box->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, height);
    return Vec2(preferredValues.x, height);
}

}  // namespace nl
