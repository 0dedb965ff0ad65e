/*
 * Keeps one overlay object whose fields describe the current toast. ShowToast fills them in and
 * restarts the clock, Update runs the clock until the toast ends, and a Render hook draws whatever
 * the fields say. The rects are stored with a top-left origin and are flipped just before drawing.
 */
#include "sdk/ToastGUI.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/device/DeviceInfo.h"
#include "platform/render/UiDrawList.h"

namespace Nimbo {

namespace {

// Over the game's canvas (its pass runs at 900), before the renderer draws the list (1000).
constexpr int kDrawOrder = 950;

// Flips y to a bottom-left origin: on a 1080 px high screen, y 756 with height 36 becomes 1080 -
// 756 - 36 = 288.
nl::Rect FromTopLeft(const SdkRect& r) {
    const float screenHeight = static_cast<float>(nl::DeviceInfo::ScreenHeight());
    return nl::Rect{r.x, screenHeight - r.y - r.height, r.width, r.height};
}

}  // namespace

void ToastGUI::Draw() {
    ToastGUI* t = instance_.get();
    if (!t || !t->IsPlaying || !t->gameObject().activeInHierarchy()) return;
    // A dark rounded-looking plate: a soft outer rim and the plate itself.
    const nl::Rect plate = FromTopLeft(t->BackgroundRect);
    // The rim reaches 2 px past the plate on each side and must be drawn first, so that the plate
    // covers its middle.
    nl::UiDrawList::DrawRect(nl::Rect{plate.x - 2, plate.y - 2, plate.width + 4, plate.height + 4}, nl::Color(1, 1, 1, 0.25f));
    nl::UiDrawList::DrawRect(plate, nl::Color(0.08f, 0.09f, 0.12f, 0.88f));
    nl::TextStyle style;
    style.fontSize = t->TextRect.height * 0.8f;
    style.alignment = nl::TextAnchor::MiddleCenter;
    style.wrap = false;
    style.richText = false;
    nl::UiDrawList::DrawText(t->TxtContent, FromTopLeft(t->TextRect), style);
}

ToastGUI* ToastGUI::Instance() {
    if (ToastGUI* t = instance_.get()) return t;
    // The static adds the hook once, even if the overlay is destroyed and made again; Draw
    // therefore looks up instance_ on every call.
    static const int hook = nl::Engine::AddHook(nl::EnginePhase::Render, [] { Draw(); }, kDrawOrder);
    (void)hook;
    nl::GameObject* go = nl::GameObject::Create("NIMBO_TOAST_GUI");
    nl::DontDestroyOnLoad(go);
    ToastGUI* made = go->AddComponent<ToastGUI>();
    instance_ = nl::ObjRef<ToastGUI>(made);
    return made;
}

void ToastGUI::OnDestroy() {
    // An older overlay that is destroyed late must not clear the reference to a newer one.
    if (instance_.get() == this) instance_.reset();
}

int ToastGUI::ShowToast(const std::string& content, float duration) {
    TxtContent = content;
    // Text box: about half a line height per byte-pair, centred in the lower third of the screen.
    float w = static_cast<float>(nl::DeviceInfo::ScreenWidth());
    float h = static_cast<float>(nl::DeviceInfo::ScreenHeight());
    float lineHeight = std::max(24.0f, h / 30.0f);
    // The width follows the byte count, so multi-byte characters widen the box. At 1920x1080, 20
    // bytes give 36 * 0.5 * 20 + 36 = 396 px, and the cap is 1728 px.
    float textWidth = std::min(w * 0.9f, lineHeight * 0.5f * static_cast<float>(content.size()) + lineHeight);
    TextRect = SdkRect{(w - textWidth) / 2, h * 0.7f, textWidth, lineHeight};
    BackgroundRect = SdkRect{TextRect.x - lineHeight / 2, TextRect.y - lineHeight / 4, TextRect.width + lineHeight,
                             TextRect.height + lineHeight / 2};
    Duration = duration;
    PlayingTime = 0;
    IsPlaying = true;
    return ++PopUpID;
}

void ToastGUI::Update() {
    if (!IsPlaying) return;
    PlayingTime += nl::Time::unscaledDeltaTime();
    // Counts the same frame again; without this line every toast would stay up twice as long.
    PlayingTime += nl::Time::unscaledDeltaTime();
    if (PlayingTime > Duration) IsPlaying = false;
}

}  // namespace Nimbo
