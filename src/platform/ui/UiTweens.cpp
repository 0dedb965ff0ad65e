/*
 * Animates single properties of UI components. Each public function supplies a getter and a
 * setter, ValueTween wraps them so that they check on each step that the component still exists,
 * and Bind attaches the tween to the component and its object. The anchored position variants
 * share AnchorPos, which can write one axis and leave the other alone.
 */
#include "platform/ui/UiTweens.h"

#include <cmath>
#include <functional>

#include "platform/core/GameObject.h"
#include "platform/tween/DOTween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace nl {
namespace {

// Keys the tween to its target and ties its life to the target's object.
TweenPtr Bind(Component& target, TweenPtr t) {
    t->SetTarget(&target);
    t->SetLink(&target.gameObject());
    return t;
}

// A tween of one value of a component read and written through `get` / `set`.
template <class T, class C>
TweenPtr ValueTween(C& target, std::function<T(C&)> get, std::function<void(C&, const T&)> set, const T& end, float duration) {
    // The lambdas outlive this call, so they hold an ObjRef instead of the raw reference and look
    // the component up again on each read and write.
    ObjRef<C> ref(&target);
    return Bind(target, DOTween::To<T>(
                            [ref, get]() -> T {
                                C* c = ref.get();
                                // With the component gone the getter still has to return
                                // something: a default T, which the setter below then never
                                // writes.
                                return c ? get(*c) : T{};
                            },
                            [ref, set](const T& v) {
                                if (C* c = ref.get()) set(*c, v);
                            },
                            end, duration));
}

enum class Axis { Both, X, Y };

TweenPtr AnchorPos(RectTransform& target, Vec2 end, float duration, Axis axis, bool snapping) {
    return ValueTween<Vec2, RectTransform>(
        target, [](RectTransform& r) { return r.anchoredPosition(); },
        [axis, snapping](RectTransform& r, const Vec2& v) {
            // The position is read afresh on each write, so an X tween and a Y tween can run on
            // one target together: each keeps the axis the other has just set.
            Vec2 p = r.anchoredPosition();
            // Snapping rounds what is written, not the tween's own value: 12.6 is stored as 13
            // while the tween goes on from 12.6.
            const Vec2 s = snapping ? glm::round(v) : v;
            if (axis != Axis::Y) p.x = s.x;
            if (axis != Axis::X) p.y = s.y;
            r.SetAnchoredPosition(p);
        },
        end, duration);
}

}  // namespace

TweenPtr DOAnchorPos(RectTransform& target, const Vec2& endValue, float duration, bool snapping) {
    return AnchorPos(target, endValue, duration, Axis::Both, snapping);
}
TweenPtr DOAnchorPosX(RectTransform& target, float endValue, float duration, bool snapping) {
    // The 0 is a filler: with Axis::X the y of the tweened value is never written.
    return AnchorPos(target, Vec2(endValue, 0), duration, Axis::X, snapping);
}
TweenPtr DOAnchorPosY(RectTransform& target, float endValue, float duration, bool snapping) {
    return AnchorPos(target, Vec2(0, endValue), duration, Axis::Y, snapping);
}

TweenPtr DOSizeDelta(RectTransform& target, const Vec2& endValue, float duration) {
    return ValueTween<Vec2, RectTransform>(
        target, [](RectTransform& r) { return r.sizeDelta(); }, [](RectTransform& r, const Vec2& v) { r.SetSizeDelta(v); }, endValue,
        duration);
}

TweenPtr DOFade(Graphic& target, float endValue, float duration) {
    return ValueTween<float, Graphic>(
        target, [](Graphic& g) { return g.color.a; }, [](Graphic& g, const float& a) { g.color.a = a; }, endValue, duration);
}

TweenPtr DOColor(Graphic& target, const Color& endValue, float duration) {
    // Writes all four channels, alpha included, so a DOFade running on the same graphic competes
    // with it for the alpha.
    return ValueTween<Color, Graphic>(
        target, [](Graphic& g) { return g.color; }, [](Graphic& g, const Color& c) { g.color = c; }, endValue, duration);
}

TweenPtr DOFade(CanvasGroup& target, float endValue, float duration) {
    return ValueTween<float, CanvasGroup>(
        target, [](CanvasGroup& g) { return g.alpha; }, [](CanvasGroup& g, const float& a) { g.alpha = a; }, endValue, duration);
}

TweenPtr DOFillAmount(Image& target, float endValue, float duration) {
    return ValueTween<float, Image>(
        target, [](Image& i) { return i.fillAmount; }, [](Image& i, const float& f) { i.fillAmount = f; }, endValue, duration);
}

}  // namespace nl
