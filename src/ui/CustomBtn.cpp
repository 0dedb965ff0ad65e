/*
 * Adds a press timer to the base button: pointer down starts it, Update fires the long press when
 * the hold time is reached, and pointer up or exit stops it. my_longPressTrigger outlasts the
 * release so that the click after it can be dropped; the next pointer down clears it.
 */
#include "ui/CustomBtn.h"

#include "platform/core/Time.h"

namespace nl {

NL_REGISTER_COMPONENT(CustomBtn, "CustomBtn",
    .Field("interactable", &CustomBtn::interactable)
    .Field("transition", &CustomBtn::transition)
    .Field("targetGraphic", &CustomBtn::targetGraphic)
    .Field("my_longPressTime", &CustomBtn::my_longPressTime));

void CustomBtn::Update() {
    Button::Update();
    if (my_isStartPress && Time::time() - my_curPointDownTime >= my_longPressTime) {
        // Cleared before the event, so one hold fires it once and not again on each later frame.
        my_isStartPress = false;
        my_longPressTrigger = true;
        my_onLongPress.Invoke();
    }
}

void CustomBtn::OnPointerDown(PointerEventData& e) {
    Button::OnPointerDown(e);
    my_curPointDownTime = Time::time();
    my_longPressTrigger = false;
    my_isStartPress = true;
}

void CustomBtn::OnPointerUp(PointerEventData& e) {
    Button::OnPointerUp(e);
    my_isStartPress = false;
}

void CustomBtn::OnPointerExit(PointerEventData& e) {
    Button::OnPointerExit(e);
    my_isStartPress = false;
}

void CustomBtn::OnPointerClick(PointerEventData& e) {
    if (my_longPressTrigger) return;
    if (!IsInteractable()) return;
    // The first click of the pair has already fired the normal click by now.
    if (e.clickCount == 2) {
        my_onDoubleClick.Invoke();
        return;
    }
    Button::OnPointerClick(e);
}

}  // namespace nl
