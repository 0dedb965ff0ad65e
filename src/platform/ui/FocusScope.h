#pragma once
// A screen that keys and controllers can work: the buttons under this object take the focus
// (UiFocus), the first shown of `defaultFocus` has it when the screen comes up, and the back
// keys (Escape, a controller's B) press `cancelButton` when it is shown, or run `onCancel`.
// Of the scopes shown, the one drawn last (highest canvas, then latest in its canvas's tree)
// takes the keys; the screens under it wait. A scope with no button shown still holds the keys
// (a loading screen, a result screen before its buttons appear).

#include <vector>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/ObjRef.h"
#include "platform/ui/UiEvent.h"

namespace nl {

class Button;

class FocusScope : public Behaviour {
public:
    /// The buttons that take the focus when the screen comes up, in order of preference: the
    /// first one shown and interactable wins (else the top-left button of the screen).
    std::vector<ObjRef<Button>> defaultFocus;
    /// Pressed by the back keys while shown and interactable (the screen's close or back button).
    ObjRef<Button> cancelButton;
    /// Run by the back keys when there is no cancel button to press (set by code).
    UiEvent<> onCancel;

    /// The button that had the focus when this scope was last on top (kept across covers).
    ObjRef<Button> lastFocused;

    /// Scopes shown now, in the order they were enabled.
    static const std::vector<FocusScope*>& Enabled();

    void OnEnable() override;
    void OnDisable() override;
};

NL_COMPONENT_ANCHOR(FocusScope);

}  // namespace nl
