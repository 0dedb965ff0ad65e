#pragma once
// Tweens of UI properties the views use: anchored moves, sizes, fades of canvas groups and
// graphics. Each is keyed to the object's transform (DOTween::Kill(&rect) kills them together
// with the transform's own tweens) and dies with the object.

#include "platform/core/Color.h"
#include "platform/core/Math.h"
#include "platform/tween/Tween.h"

namespace nl {

class CanvasGroup;
class Graphic;
class RectTransform;

/// Moves the anchored position to `endValue` in `duration` s.
TweenPtr DOAnchorPos(RectTransform& target, const Vec2& endValue, float duration);
TweenPtr DOAnchorPosX(RectTransform& target, float endValue, float duration);
TweenPtr DOAnchorPosY(RectTransform& target, float endValue, float duration);
/// Grows or shrinks the size delta to `endValue`.
TweenPtr DOSizeDelta(RectTransform& target, const Vec2& endValue, float duration);
/// Fades a canvas group's alpha to `endValue`.
TweenPtr DOFade(CanvasGroup& target, float endValue, float duration);
/// Fades a graphic's colour alpha to `endValue`.
TweenPtr DOFade(Graphic& target, float endValue, float duration);
/// Turns a graphic's colour to `endValue`.
TweenPtr DOColor(Graphic& target, const Color& endValue, float duration);

}  // namespace nl
