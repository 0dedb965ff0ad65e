/*
 * Turns presses, drags and code calls into one stored value and shows it by moving the anchors of
 * the fill and handle rectangles. Pointer events go through FollowPointer to a fraction, then
 * SetNormalizedValue and SetValue, and end in Set, which cleans, stores, shows and then notifies.
 * Awake and OnEnable place the visuals again, because the registered "value" field is bound to
 * value_ itself and does not pass through Set.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/RectTransformUtility.h"

namespace nl {

float Slider::Clean(float v) const {
    // The limits may be given in reverse, and std::clamp needs the lower one first: with minValue
    // 10 and maxValue 0 the range is still 0 to 10.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

float Slider::normalizedValue() const {
    // Equal limits leave no range to divide by, so the slider stands at its start.
    if (maxValue == minValue) return 0;
    // A reversed range works too: from 10 to 0, the value 7.5 gives -2.5 / -10 = 0.25. The clamp
    // covers limits changed after the value was stored.
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f)); }

void Slider::Set(float v, bool notify) {
    // Cleaned before the comparison, so with whole numbers a drag from 3.1 to 3.4 stays at 3 and
    // no listener is called.
    v = Clean(v);
    const bool changed = v != value_;
    value_ = v;
    // Runs even for an unchanged value, since the limits or the direction may have changed, and
    // before the listeners, so they find the slider already showing the new value.
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(v);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::Awake() {
    Selectable::Awake();
    value_ = Clean(value_);
    UpdateVisuals();
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

// Anchors are fractions of the parent. At t = 0.25 the fill spans 0 to 0.25 left to right, but
// 0.75 to 1 right to left, where the handle sits at 0.75.
void Slider::UpdateVisuals() {
    const int axis = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0 : 1;
    const bool reverse = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const float t = normalizedValue();
    if (RectTransform* fill = fillRect.get()) {
        Vec2 mn(0.0f), mx(1.0f);
        if (reverse) mn[axis] = 1 - t;
        else mx[axis] = t;
        fill->SetAnchors(mn, mx);
    }
    if (RectTransform* handle = handleRect.get()) {
        Vec2 mn(0.0f), mx(1.0f);
        // Both anchors meet on the value's axis, so the handle moves without stretching there;
        // across it they stay at 0 and 1.
        mn[axis] = mx[axis] = reverse ? 1 - t : t;
        handle->SetAnchors(mn, mx);
    }
}

void Slider::FollowPointer(const PointerEventData& e) {
    // The area the value runs along: the handle's parent, else the fill's, else the slider.
    const RectTransform* area = dynamic_cast<const RectTransform*>(&transform());
    if (RectTransform* h = handleRect.get()) area = dynamic_cast<const RectTransform*>(h->parent());
    else if (RectTransform* f = fillRect.get()) area = dynamic_cast<const RectTransform*>(f->parent());
    if (!area) return;
    Vec2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, e.position, local)) return;
    const Rect r = area->rect();
    const int axis = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0 : 1;
    const float len = axis == 0 ? r.width : r.height;
    if (len <= 0) return;
    // Measured from the rectangle's own edge, which need not be 0: with x = -100 and width 200, a
    // local x of 50 gives 150 / 200 = 0.75. A pointer beyond the ends is clamped in
    // SetNormalizedValue.
    float t = ((axis == 0 ? local.x - r.x : local.y - r.y)) / len;
    if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) t = 1 - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (isActiveAndEnabled() && IsInteractable()) FollowPointer(e);
}

void Slider::OnDrag(PointerEventData& e) {
    if (isActiveAndEnabled() && IsInteractable()) FollowPointer(e);
}

bool Slider::RegisterType() {
    ComponentRegistry::Register<Slider>("Slider")
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("direction", &Slider::direction)
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("value", &Slider::value_)
        .Field("interactable", &Slider::interactable)
        .Field("transition", &Slider::transition)
        .Field("targetGraphic", &Slider::targetGraphic)
        .Field("normalColor", &Slider::normalColor)
        .Field("highlightedColor", &Slider::highlightedColor)
        .Field("pressedColor", &Slider::pressedColor)
        .Field("disabledColor", &Slider::disabledColor)
        .Field("fadeDuration", &Slider::fadeDuration);
    return true;
}

// A const at namespace scope has internal linkage unless it was declared extern first.
extern const bool nlRegistered_Slider;
const bool nlRegistered_Slider = Slider::RegisterType();

}  // namespace nl
