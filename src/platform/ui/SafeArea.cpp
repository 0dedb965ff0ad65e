/*
 * Turns the safe area's pixels into anchor fractions of the screen, so the canvas scale does not
 * matter; an edge that is switched off stays at the full screen's edge.
 */
#include "platform/ui/SafeArea.h"

#include <algorithm>

#include "platform/device/DeviceInfo.h"
#include "platform/ui/RectTransform.h"

namespace nl {

void SafeArea::Apply() {
    auto* rt = dynamic_cast<RectTransform*>(&transform());
    if (!rt) return;
    // At least 1, so that a zero screen size never becomes a divisor.
    const float w = float(std::max(1, DeviceInfo::ScreenWidth())), h = float(std::max(1, DeviceInfo::ScreenHeight()));
    const DeviceInfo::Area a = DeviceInfo::SafeArea();
    // A safe area from y 100 to 1900 on a screen 2000 high gives anchors 0.05 and 0.95.
    const Vec2 min(left ? std::clamp(a.x / w, 0.0f, 1.0f) : 0.0f, bottom ? std::clamp(a.y / h, 0.0f, 1.0f) : 0.0f);
    const Vec2 max(right ? std::clamp((a.x + a.width) / w, 0.0f, 1.0f) : 1.0f, top ? std::clamp((a.y + a.height) / h, 0.0f, 1.0f) : 1.0f);
    rt->SetAnchors(min, max);
    rt->SetSizeDelta(Vec2(0.0f));
    rt->SetAnchoredPosition(Vec2(0.0f));
}

NL_REGISTER_COMPONENT(SafeArea, "SafeArea",
    .Field("left", &SafeArea::left)
    .Field("right", &SafeArea::right)
    .Field("top", &SafeArea::top)
    .Field("bottom", &SafeArea::bottom));

}  // namespace nl
