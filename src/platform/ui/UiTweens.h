#pragma once
// Tweens of UI values, named as game code knows them: anchored position, size, the alpha and
// colour of a graphic, the alpha of a canvas group, a text counting up or an image filling. Each
// plays at once, is keyed to its target (DOTween::KillTarget(&rectTransform) and so on) and dies
// with the target's object.

#include "platform/core/Color.h"
#include "platform/core/Math.h"
#include "platform/tween/Tween.h"

namespace nl {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;

/// Anchored position to `endValue` (canvas units).
TweenPtr DOAnchorPos(RectTransform& target, const Vec2& endValue, float duration, bool snapping = false);
TweenPtr DOAnchorPosX(RectTransform& target, float endValue, float duration, bool snapping = false);
TweenPtr DOAnchorPosY(RectTransform& target, float endValue, float duration, bool snapping = false);
/// Size delta to `endValue` (canvas units).
TweenPtr DOSizeDelta(RectTransform& target, const Vec2& endValue, float duration);
/// The graphic's colour alpha to `endValue` (0..1).
TweenPtr DOFade(Graphic& target, float endValue, float duration);
/// The graphic's colour to `endValue`.
TweenPtr DOColor(Graphic& target, const Color& endValue, float duration);
/// The group's alpha to `endValue` (0..1).
TweenPtr DOFade(CanvasGroup& target, float endValue, float duration);
/// The image's fill amount to `endValue` (0..1).
TweenPtr DOFillAmount(Image& target, float endValue, float duration);

}  // namespace nl
