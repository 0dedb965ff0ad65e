#include "race/DistanceCounter.h"

#include <algorithm>

#include "data/MultMgr.h"
#include "platform/core/Transform.h"
#include "platform/device/DeviceInfo.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/UiDrawList.h"

namespace nl {

std::string DistanceCounter::Ordinal(int rank) { return MultMgr::PlaceText(rank); }

void DistanceCounter::Redraw() { text = Ordinal(rank); }

void DistanceCounter::LateUpdate() {
    if (text.empty() || Renderer::isNull()) return;
    Camera* cam = Camera::main();
    if (!cam) return;
    const float w = float(DeviceInfo::ScreenWidth()), h = float(DeviceInfo::ScreenHeight());
    const Vec3 p = cam->WorldToScreenPoint(transform().position(), w, h);
    if (p.z <= 0.5f || p.z > drawDistance) return;
    // Larger up close, never smaller than can be read; a dark shadow keeps it clear over the sky.
    TextStyle style;
    style.fontSize = std::clamp(h * 0.05f * 12.0f / p.z, h * 0.022f, h * 0.045f);
    style.bold = true;
    style.richText = false;
    style.wrap = false;
    style.alignment = TextAnchor::MiddleCenter;
    const float bw = style.fontSize * 4, bh = style.fontSize * 1.5f;
    const Rect box{p.x - bw * 0.5f, p.y - bh * 0.5f, bw, bh};
    TextStyle shadow = style;
    shadow.color = Color(0, 0, 0, 0.75f);
    const float o = std::max(1.0f, style.fontSize * 0.06f);
    UiDrawList::DrawText(text, Rect{box.x + o, box.y - o, bw, bh}, shadow);
    UiDrawList::DrawText(text, box, style);
}

}  // namespace nl
