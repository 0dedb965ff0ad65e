#pragma once
// Tweens of a transform, named as game code knows them. Each plays at once, is keyed to the
// transform (DOTween::KillTarget(&transform)) and dies with its object.

#include "platform/core/Math.h"
#include "platform/core/Transform.h"
#include "platform/tween/RotateTweener.h"
#include "platform/tween/Tween.h"

namespace nl {

/// World position to `endValue` (metres) in `duration` seconds.
TweenPtr DOMove(Transform& target, const Vec3& endValue, float duration, bool snapping = false);
TweenPtr DOMoveX(Transform& target, float endValue, float duration, bool snapping = false);
TweenPtr DOMoveY(Transform& target, float endValue, float duration, bool snapping = false);
TweenPtr DOMoveZ(Transform& target, float endValue, float duration, bool snapping = false);
/// Local position (relative to the parent).
TweenPtr DOLocalMove(Transform& target, const Vec3& endValue, float duration, bool snapping = false);
TweenPtr DOLocalMoveX(Transform& target, float endValue, float duration, bool snapping = false);
TweenPtr DOLocalMoveY(Transform& target, float endValue, float duration, bool snapping = false);
TweenPtr DOLocalMoveZ(Transform& target, float endValue, float duration, bool snapping = false);
/// Local scale.
TweenPtr DOScale(Transform& target, const Vec3& endValue, float duration);
TweenPtr DOScale(Transform& target, float endValue, float duration);
TweenPtr DOScaleX(Transform& target, float endValue, float duration);
TweenPtr DOScaleY(Transform& target, float endValue, float duration);
TweenPtr DOScaleZ(Transform& target, float endValue, float duration);
/// World rotation to Euler angles in degrees.
TweenPtr DORotate(Transform& target, const Vec3& endValue, float duration, RotateMode mode = RotateMode::Fast);
/// Local rotation to Euler angles in degrees.
TweenPtr DOLocalRotate(Transform& target, const Vec3& endValue, float duration, RotateMode mode = RotateMode::Fast);
/// World / local rotation to a quaternion (shortest way).
TweenPtr DORotateQuaternion(Transform& target, const Quat& endValue, float duration);
TweenPtr DOLocalRotateQuaternion(Transform& target, const Quat& endValue, float duration);
/// Jumps to `endValue` (world / local) with `numJumps` hops of `jumpPower` metres.
TweenPtr DOJump(Transform& target, const Vec3& endValue, float jumpPower, int numJumps, float duration,
                bool snapping = false);
TweenPtr DOLocalJump(Transform& target, const Vec3& endValue, float jumpPower, int numJumps, float duration,
                     bool snapping = false);
/// Shakes the local position: `strength` metres (per axis), `vibrato` darts per second,
/// `randomness` degrees (0..180), rounding to whole metres with `snapping`, shrinking with `fadeOut`.
TweenPtr DOShakePosition(Transform& target, float duration, const Vec3& strength, int vibrato = 10,
                         float randomness = 90, bool snapping = false, bool fadeOut = true);
TweenPtr DOShakePosition(Transform& target, float duration, float strength = 1, int vibrato = 10,
                         float randomness = 90, bool snapping = false, bool fadeOut = true);

}  // namespace nl
