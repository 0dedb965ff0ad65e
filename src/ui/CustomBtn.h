#pragma once
// A button that also knows long presses and double clicks. Held for `my_longPressTime` seconds
// (scaled time) it fires OnLongPress and the release clicks nothing; otherwise a single click
// fires the normal click and a quick second click fires OnDoubleClick.

#include "platform/content/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiEvent.h"

namespace nl {

class CustomBtn : public Button {
public:
    UiEvent<> my_onLongPress;
    UiEvent<> my_onDoubleClick;
    /// A press is under way.
    bool my_isStartPress = false;
    /// Scaled time the press began, s.
    float my_curPointDownTime = 0;
    /// Hold time of a long press, s.
    float my_longPressTime = 0.6f;
    /// The press became a long press (its release clicks nothing).
    bool my_longPressTrigger = false;

    UiEvent<>& OnLongPress() { return my_onLongPress; }
    UiEvent<>& OnDoubleClick() { return my_onDoubleClick; }

    void Update() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;
};
NL_COMPONENT_ANCHOR(CustomBtn);

}  // namespace nl
