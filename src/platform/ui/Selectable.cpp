/*
 * Turns pointer and focus flags into a visible state. The handlers mostly record flags; Update
 * reads them each frame and moves the tint or the scale towards what they ask for. OnEnable skips
 * the fade, and OnDisable clears the pointer flags and puts the neutral look back.
 */
#include "platform/ui/Selectable.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

namespace nl {
namespace {
Color Lerp(const Color& a, const Color& b, float t) {
    return Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t);
}
}  // namespace

bool Selectable::IsInteractable() const { return interactable && CanvasGroup::AllowsInteraction(transform()); }

// The order of the tests is the priority: disabled beats pressed, and pressed beats hovered or
// focused.
Color Selectable::StateColor() const {
    if (!IsInteractable()) return disabledColor;
    if (pointerDown_) return pressedColor;
    if (pointerInside_ || focused_) return highlightedColor;
    return normalColor;
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() { SnapToState(); }

void Selectable::OnDisable() {
    pointerDown_ = pointerInside_ = false;
    // baseScale_ holds the object's scale only after a press, so an unpressed object must not be
    // given it.
    if (transition == Transition::Scale && scale_ != 1) {
        transform().SetLocalScale(baseScale_);
        scale_ = 1;
    }
    if (Graphic* g = targetGraphic.get()) g->SetTint(Color::White());
}

void Selectable::SnapToState() {
    if (transition == Transition::ColorTint) {
        tint_ = StateColor();
        if (Graphic* g = targetGraphic.get()) g->SetTint(tint_);
    }
}

void Selectable::Update() {
    const float dt = Time::unscaledDeltaTime();
    if (transition == Transition::ColorTint) {
        const Color want = StateColor();
        if (!(tint_ == want)) {
            // A share of the remaining gap, so the tint eases out: 0.02 s of a 0.1 s fade covers a
            // fifth.
            const float t = fadeDuration > 0 ? std::min(1.0f, dt / fadeDuration) : 1.0f;
            tint_ = Lerp(tint_, want, t);
            // Close enough: land exactly, so a resting widget stops changing.
            if (std::abs(tint_.r - want.r) + std::abs(tint_.g - want.g) + std::abs(tint_.b - want.b) + std::abs(tint_.a - want.a) < 0.01f)
                tint_ = want;
        }
        if (Graphic* g = targetGraphic.get(); g && !(g->tint() == tint_)) g->SetTint(tint_);
    } else if (transition == Transition::Scale) {
        const float want = pointerDown_ && IsInteractable() ? pressedScale : 1.0f;
        if (scale_ != want) {
            const float speed = fadeDuration > 0 ? dt / fadeDuration : 1.0f;
            // The min and max stop exactly on the target, so scale_ returns to exactly 1 after a
            // release.
            scale_ = want < scale_ ? std::max(want, scale_ - (1 - pressedScale) * speed) : std::min(want, scale_ + (1 - pressedScale) * speed);
            transform().SetLocalScale(baseScale_ * scale_);
        }
    }
}

void Selectable::OnPointerEnter(PointerEventData&) { pointerInside_ = true; }
void Selectable::OnPointerExit(PointerEventData&) { pointerInside_ = false; }

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    // Taken only at rest; a press during the spring back would otherwise store a shrunken scale as
    // the base.
    if (transition == Transition::Scale && scale_ == 1) baseScale_ = transform().localScale();
    pointerDown_ = true;
}

// Not gated by IsInteractable, so a widget disabled in mid-press still gets released.
void Selectable::OnPointerUp(PointerEventData&) { pointerDown_ = false; }

}  // namespace nl
