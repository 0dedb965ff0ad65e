#pragma once
// A value between `minValue` and `maxValue` set by pressing or dragging along the slider: the
// fill rectangle stretches from the start to the value, the handle sits at the value (both
// inside their parents, the fill and handle areas). Whole numbers snap. `onValueChanged` hears
// every change of the value, from the player or from code (SetValue).

#include "platform/content/ComponentRegistry.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace nl {

enum class SliderDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

class Slider : public Selectable, public IDragHandler {
public:
    ObjRef<RectTransform> fillRect;
    ObjRef<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    UiEvent<float> onValueChanged;

    float value() const { return value_; }
    /// Sets the value (clamped, snapped), shows it and tells the listeners when it changed.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    /// The value as a fraction 0..1 of the range.
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    void Awake() override;
    void OnEnable() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;

    static bool RegisterType();

private:
    float Clean(float v) const;
    void Set(float v, bool notify);
    void UpdateVisuals();
    void FollowPointer(const PointerEventData& e);
    float value_ = 0;
};

NL_COMPONENT_ANCHOR(Slider);

}  // namespace nl
