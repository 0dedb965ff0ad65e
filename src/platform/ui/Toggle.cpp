/*
 * Holds an on/off state and keeps its graphic, its group and its listeners in step with it. Clicks
 * and code calls end in Set; Awake and OnEnable only show the state, as the registered "isOn"
 * field is bound to isOn_ directly.
 */
#include "platform/ui/Toggle.h"

#include "platform/core/GameObject.h"
#include "platform/ui/ToggleGroup.h"

namespace nl {

void Toggle::Awake() {
    Selectable::Awake();
    Show();
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    Show();
}

void Toggle::Show() {
    if (Graphic* g = graphic.get()) g->SetEnabled(isOn_);
}

void Toggle::Set(bool on, bool notify) {
    // Repeating the current state does nothing, so no listener hears it and the group is not told.
    if (on == isOn_) return;
    isOn_ = on;
    // The group switches the others off before this toggle's own listeners run. It does so even
    // when `notify` is false, and the others' listeners do hear their change.
    if (on)
        if (ToggleGroup* g = group.get()) g->NotifyToggleOn(*this);
    Show();
    if (notify) onValueChanged.Invoke(on);
}

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    // Holds back clicks only: SetIsOn(false) from code can still leave the group with nothing on.
    if (isOn_ && group && !group->allowSwitchOff) return;
    SetIsOn(!isOn_);
}

bool Toggle::RegisterType() {
    ComponentRegistry::Register<Toggle>("Toggle")
        .Field("isOn", &Toggle::isOn_)
        .Field("graphic", &Toggle::graphic)
        .Field("group", &Toggle::group)
        .Field("interactable", &Toggle::interactable)
        .Field("transition", &Toggle::transition)
        .Field("targetGraphic", &Toggle::targetGraphic)
        .Field("normalColor", &Toggle::normalColor)
        .Field("highlightedColor", &Toggle::highlightedColor)
        .Field("pressedColor", &Toggle::pressedColor)
        .Field("disabledColor", &Toggle::disabledColor)
        .Field("fadeDuration", &Toggle::fadeDuration)
        .Field("pressedScale", &Toggle::pressedScale);
    return true;
}

extern const bool nlRegistered_Toggle;
const bool nlRegistered_Toggle = Toggle::RegisterType();

}  // namespace nl
