#pragma once
// The base of the widgets a player works (buttons, toggles, sliders, input fields). It follows
// the pointer (over it, pressed on it) and shows the state through its transition:
//  - ColorTint: the target graphic is tinted with the colour of the state, fading in
//    `fadeDuration` seconds (unscaled);
//  - Scale: the object shrinks to `pressedScale` of its size while pressed and springs back.
// A selectable that is not interactable (itself, or a canvas group above it says so) shows the
// disabled colour and ignores the player.

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandlers.h"

namespace nl {


enum class Transition { None = 0, ColorTint = 1, Scale = 2 };

class Selectable : public Behaviour,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler {
public:
    bool interactable = true;
    /// Keys and controllers can put the focus on it (UiFocus); off for buttons that only show.
    bool navigable = true;
    Transition transition = Transition::ColorTint;
    /// The graphic the transition tints (the object's own graphic when not set).
    ObjRef<Graphic> targetGraphic;
    Color normalColor = Color::White();
    Color highlightedColor = Color(0.96f, 0.96f, 0.96f, 1);
    Color pressedColor = Color(0.78f, 0.78f, 0.78f, 1);
    Color disabledColor = Color(0.78f, 0.78f, 0.78f, 0.5f);
    /// Seconds a colour change takes.
    float fadeDuration = 0.1f;
    /// Scale while pressed (Scale transition), a multiple of the object's scale.
    float pressedScale = 0.92f;

    /// Interactable itself and allowed by the canvas groups above.
    bool IsInteractable() const;
    bool isPointerInside() const { return pointerInside_; }
    bool isPointerDown() const { return pointerDown_; }
    /// Keys and controllers have the focus on it (UiFocus): it shows the highlighted colour.
    bool isFocused() const { return focused_; }
    void SetFocused(bool focused) { focused_ = focused; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

protected:
    /// The colour of the current state.
    Color StateColor() const;
    /// Jumps the transition to the current state (no fade).
    void SnapToState();

private:
    Color tint_ = Color::White();
    float scale_ = 1;            // current multiple of the base scale
    Vec3 baseScale_{1.0f};       // the object's scale when the press began
    bool pointerInside_ = false;
    bool pointerDown_ = false;
    bool focused_ = false;
};

}  // namespace nl
