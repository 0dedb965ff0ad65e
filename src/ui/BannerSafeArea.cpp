/*
 * Turns the banner's height in pixels into a fraction of the screen height and makes that the
 * rectangle's bottom anchor: 200 of 2000 pixels gives 0.1.
 */
#include "ui/BannerSafeArea.h"

#include <algorithm>

#include "platform/device/DeviceInfo.h"
#include "platform/ui/RectTransform.h"
#include "sdk/BannerSize.h"
#include "services/SdkMgr.h"

namespace nl {

float BannerSafeArea::BannerPixels() {
    const SdkMgr* sdk = SdkMgr::InstanceIfAny();
    if (!sdk || !sdk->bannersOn()) return 0;
    return Nimbo::BannerSize::Height(float(DeviceInfo::ScreenWidth()), float(DeviceInfo::ScreenHeight()));
}

void BannerSafeArea::Apply() {
    auto* rt = dynamic_cast<RectTransform*>(&transform());
    if (!rt) return;
    // At least 1, so the division below holds even if the screen height is reported as 0.
    const float h = float(std::max(1, DeviceInfo::ScreenHeight()));
    rt->SetAnchors(Vec2(0.0f, std::clamp(BannerPixels() / h, 0.0f, 1.0f)), Vec2(1.0f));
    rt->SetSizeDelta(Vec2(0.0f));
    rt->SetAnchoredPosition(Vec2(0.0f));
}

NL_REGISTER_COMPONENT(BannerSafeArea, "BannerSafeArea");

}  // namespace nl
