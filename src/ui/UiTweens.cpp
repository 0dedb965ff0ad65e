/*
 * Builds each tween from a getter and a setter over one UI property, then passes it through Keyed
 * for its target and lifetime. The getter supplies the start value, so a tween sets off from
 * wherever the property stands, and the setter receives the interpolated values.
 */
#include "ui/UiTweens.h"

#include "platform/core/GameObject.h"
#include "platform/tween/DOTween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace nl {
namespace {

// The target is the transform, not the component, so one kill by transform also catches canvas
// group and graphic fades on that object. The link ends the tween with the game object, which
// matters because the lambdas hold bare pointers into it.
TweenPtr Keyed(const TweenPtr& tween, Component& on) {
    tween->SetTarget(&on.transform());
    tween->SetLink(&on.gameObject());
    return tween;
}

}  // namespace

TweenPtr DOAnchorPos(RectTransform& target, const Vec2& endValue, float duration) {
    RectTransform* t = &target;
    return Keyed(DOTween::To<Vec2>([t] { return t->anchoredPosition(); }, [t](const Vec2& v) { t->SetAnchoredPosition(v); },
                                   endValue, duration),
                 target);
}

TweenPtr DOAnchorPosX(RectTransform& target, float endValue, float duration) {
    RectTransform* t = &target;
    // y is read afresh on each step, so an X and a Y tween can run together without undoing each
    // other.
    return Keyed(DOTween::To<float>([t] { return t->anchoredPosition().x; },
                                    [t](const float& x) { t->SetAnchoredPosition(Vec2(x, t->anchoredPosition().y)); },
                                    endValue, duration),
                 target);
}

TweenPtr DOAnchorPosY(RectTransform& target, float endValue, float duration) {
    RectTransform* t = &target;
    return Keyed(DOTween::To<float>([t] { return t->anchoredPosition().y; },
                                    [t](const float& y) { t->SetAnchoredPosition(Vec2(t->anchoredPosition().x, y)); },
                                    endValue, duration),
                 target);
}

TweenPtr DOSizeDelta(RectTransform& target, const Vec2& endValue, float duration) {
    RectTransform* t = &target;
    return Keyed(DOTween::To<Vec2>([t] { return t->sizeDelta(); }, [t](const Vec2& v) { t->SetSizeDelta(v); }, endValue,
                                   duration),
                 target);
}

TweenPtr DOFade(CanvasGroup& target, float endValue, float duration) {
    CanvasGroup* g = &target;
    return Keyed(DOTween::To<float>([g] { return g->alpha; }, [g](const float& a) { g->alpha = a; }, endValue, duration),
                 target);
}

TweenPtr DOFade(Graphic& target, float endValue, float duration) {
    Graphic* g = &target;
    // Writes alpha alone, leaving red, green and blue to other code.
    return Keyed(DOTween::To<float>([g] { return g->color.a; }, [g](const float& a) { g->color.a = a; }, endValue, duration),
                 target);
}

TweenPtr DOColor(Graphic& target, const Color& endValue, float duration) {
    Graphic* g = &target;
    // Writes all four channels, so it competes with a DOFade running on the same graphic.
    return Keyed(DOTween::To<Color>([g] { return g->color; }, [g](const Color& c) { g->color = c; }, endValue, duration),
                 target);
}

}  // namespace nl
