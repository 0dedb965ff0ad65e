#include "sdk/ToastGUI.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/device/DeviceInfo.h"

namespace Nimbo {

ToastGUI* ToastGUI::Instance() {
    if (ToastGUI* t = instance_.get()) return t;
    nl::GameObject* go = nl::GameObject::Create("NIMBO_TOAST_GUI");
    nl::DontDestroyOnLoad(go);
    ToastGUI* made = go->AddComponent<ToastGUI>();
    instance_ = nl::ObjRef<ToastGUI>(made);
    return made;
}

void ToastGUI::OnDestroy() {
    if (instance_.get() == this) instance_.reset();
}

int ToastGUI::ShowToast(const std::string& content, float duration) {
    TxtContent = content;
    // Text box: about half a line height per byte-pair, centred in the lower third of the screen.
    float w = static_cast<float>(nl::DeviceInfo::ScreenWidth());
    float h = static_cast<float>(nl::DeviceInfo::ScreenHeight());
    float lineHeight = std::max(24.0f, h / 30.0f);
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
    PlayingTime += nl::Time::unscaledDeltaTime();
    if (PlayingTime > Duration) IsPlaying = false;
}

}  // namespace Nimbo
