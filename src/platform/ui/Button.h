#pragma once
// A button: `onClick` runs when the player presses and releases on it (see EventSystem for what
// counts as a click) while it is interactable.

#include "platform/content/ComponentRegistry.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace nl {

class Button : public Selectable, public IPointerClickHandler {
public:
    UiEvent<> onClick;

    /// Runs the click as if the player had clicked (when interactable).
    void Press();
    void OnPointerClick(PointerEventData& e) override;
};

NL_COMPONENT_ANCHOR(Button);

}  // namespace nl
