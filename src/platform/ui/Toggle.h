#pragma once
// An on/off switch: a click flips `isOn` (while interactable), shows or hides its `graphic` (the
// check mark or the "on" picture) and tells `onValueChanged`. In a ToggleGroup only one toggle is
// on at a time.

#include "platform/content/ComponentRegistry.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace nl {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    /// Shown while on, hidden while off.
    ObjRef<Graphic> graphic;
    /// The group this toggle belongs to, or none.
    ObjRef<ToggleGroup> group;
    UiEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    /// Sets the state, shows it and tells the listeners when it changed.
    void SetIsOn(bool on);
    /// Sets the state and shows it without telling anyone.
    void SetIsOnWithoutNotify(bool on);

    void Awake() override;
    void OnEnable() override;
    void OnPointerClick(PointerEventData& e) override;

    static bool RegisterType();

private:
    void Set(bool on, bool notify);
    void Show();
    bool isOn_ = true;
};

NL_COMPONENT_ANCHOR(Toggle);

}  // namespace nl
