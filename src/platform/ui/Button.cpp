/*
 * Sends pointer clicks and direct Press calls through one state check before onClick runs, and
 * registers the button's fields by name.
 */
#include "platform/ui/Button.h"

namespace nl {

void Button::Press() {
    // A press while inactive, disabled or not interactable is dropped, not kept for later.
    if (isActiveAndEnabled() && IsInteractable()) onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData&) { Press(); }

// onClick is not among the registered fields.
NL_REGISTER_COMPONENT(Button, "Button",
    .Field("interactable", &Button::interactable)
    .Field("navigable", &Button::navigable)
    .Field("transition", &Button::transition)
    .Field("targetGraphic", &Button::targetGraphic)
    .Field("normalColor", &Button::normalColor)
    .Field("highlightedColor", &Button::highlightedColor)
    .Field("pressedColor", &Button::pressedColor)
    .Field("disabledColor", &Button::disabledColor)
    .Field("fadeDuration", &Button::fadeDuration)
    .Field("pressedScale", &Button::pressedScale));

}  // namespace nl
