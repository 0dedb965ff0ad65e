#include "race/DistanceCounter.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "data/MultMgr.h"
#include "frame/GameManager.h"
#include "platform/core/Transform.h"
#include "platform/device/DeviceInfo.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/UiDrawList.h"

namespace nl {

std::string DistanceCounter::Ordinal(int rank) { return MultMgr::PlaceText(rank); }

void DistanceCounter::Redraw() { text = Ordinal(rank); }

namespace {

// The labels shown now, for keeping them apart (a handful of cars: a linear scan is enough).
std::vector<DistanceCounter*>& Shown() {
    static std::vector<DistanceCounter*> shown = [] {
        std::vector<DistanceCounter*> v;
        v.reserve(16);  // a race's cars and hover racers: enabling a label never allocates
        return v;
    }();
    return shown;
}

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

}  // namespace

void DistanceCounter::OnEnable() {
    auto& shown = Shown();
    if (std::find(shown.begin(), shown.end(), this) == shown.end()) shown.push_back(this);
}

void DistanceCounter::OnDisable() {
    auto& shown = Shown();
    shown.erase(std::remove(shown.begin(), shown.end(), this), shown.end());
}

float DistanceCounter::FontSize(float depth, float h) const {
    // Larger up close, never smaller than can be read.
    return std::clamp(h * 0.05f * 12.0f / depth, h * 0.022f, h * 0.045f);
}

bool DistanceCounter::ScreenBox(const Camera& cam, float w, float h, Rect& box, float& depth) const {
    if (text.empty()) return false;
    const Vec3 p = cam.WorldToScreenPoint(transform().position(), w, h);
    if (p.z <= 0.5f || p.z > drawDistance) return false;
    const float size = FontSize(p.z, h);
    // Letters, not bytes: a localised place ("ที่ 3", "3º") is several bytes a letter in UTF-8.
    const auto letters = std::count_if(text.begin(), text.end(), [](char c) { return (uint8_t(c) & 0xC0) != 0x80; });
    const float bw = size * 0.62f * float(letters) + size * 0.4f, bh = size * 1.3f;
    box = Rect{p.x - bw * 0.5f, p.y - bh * 0.5f, bw, bh};
    depth = p.z;
    return box.y >= h * kHudBottom && box.yMax() <= h * (1 - kHudTop);
}

bool DistanceCounter::LabelBox(const Camera& cam, float w, float h, Rect& box, float& depth) const {
    if (!ScreenBox(cam, w, h, box, depth)) return false;
    // A rival's label keeps the spot over the player's own; otherwise the nearer one (at the same
    // distance, the better place).
    for (DistanceCounter* other : Shown()) {
        if (other == this || !other->isActiveAndEnabled()) continue;
        Rect ob;
        float od = 0;
        if (!other->ScreenBox(cam, w, h, ob, od) || !Overlap(box, ob)) continue;
        if (givesWay != other->givesWay) {
            if (givesWay) return false;
            continue;
        }
        if (od < depth || (od == depth && other->rank < rank)) return false;
    }
    return true;
}

void DistanceCounter::LateUpdate() {
    if (text.empty() || Renderer::isNull()) return;
    // Once the player has crossed the finish the result screen comes up over the race: the
    // rivals still driving behind it show no places through it.
    if (GameManager* gm = GameManager::InstanceIfAny(); gm && gm->currentState != IngameState::Ingame_Playing) return;
    Camera* cam = Camera::main();
    if (!cam) return;
    const float w = float(DeviceInfo::ScreenWidth()), h = float(DeviceInfo::ScreenHeight());
    Rect box;
    float depth = 0;
    if (!LabelBox(*cam, w, h, box, depth)) return;
    TextStyle style;
    style.fontSize = FontSize(depth, h);
    style.bold = true;
    style.richText = false;
    style.wrap = false;
    style.alignment = TextAnchor::MiddleCenter;
    // A dark shadow keeps it clear over the sky.
    TextStyle shadow = style;
    shadow.color = Color(0, 0, 0, 0.75f);
    const float o = std::max(1.0f, style.fontSize * 0.06f);
    UiDrawList::DrawText(text, Rect{box.x + o, box.y - o, box.width, box.height}, shadow);
    UiDrawList::DrawText(text, box, style);
}

}  // namespace nl
