/*
 * Builds ready-made tweens for a transform's position, scale and rotation. Moves, scales and
 * quaternion rotations become a getter and setter pair passed to DOTween::To, then tied to the
 * transform by Bind. Euler rotations, jumps and shakes need state of their own, so they are made
 * as tweener objects and handed to DOTween::Add. The public functions mostly just choose the
 * space, the axis and the helper.
 */
#include "platform/tween/TransformTweens.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/tween/DOTween.h"
#include "platform/tween/JumpTweener.h"
#include "platform/tween/ShakeTweener.h"

namespace nl {

namespace {

// Keys the tween to the transform and ties its life to the object.
TweenPtr Bind(Transform& target, TweenPtr t) {
    t->SetTarget(&target);
    t->SetLink(&target.gameObject());
    return t;
}

Vec3 Snap(const Vec3& v, bool snapping) { return snapping ? glm::round(v) : v; }

// Selects which components a setter writes; the rest are left to whatever else moves them.
enum class Axis { All, X, Y, Z };

// Shared by the world and local moves. The lambdas hold an ObjRef and test it on each call, so
// once the transform is gone the getter returns zero and the setter does nothing.
TweenPtr Position(Transform& target, Vec3 end, float duration, bool local, Axis axis, bool snapping) {
    ObjRef<Transform> ref(&target);
    auto get = [ref, local]() -> Vec3 {
        Transform* t = ref.get();
        return !t ? Vec3(0) : local ? t->localPosition() : t->position();
    };
    auto set = [ref, local, axis, snapping](const Vec3& v) {
        Transform* t = ref.get();
        if (!t) return;
        // The position is read afresh on each write and only the chosen axis replaced, so an X
        // tween and a Y tween can run on one transform together.
        Vec3 p = local ? t->localPosition() : t->position();
        switch (axis) {
        case Axis::All: p = v; break;
        case Axis::X: p.x = v.x; break;
        case Axis::Y: p.y = v.y; break;
        case Axis::Z: p.z = v.z; break;
        }
        p = Snap(p, snapping);
        if (local) t->SetLocalPosition(p);
        else t->SetPosition(p);
    };
    // The unused components of end arrive as 0 and are filled in from the position at creation.
    // With the object at (1, 2, 3), a move of X to 5 gets the end (5, 2, 3).
    if (axis != Axis::All) {
        // Only one axis moves: the others keep their current values (read by the setter).
        Vec3 cur = get();
        Vec3 full = cur;
        if (axis == Axis::X) full.x = end.x;
        if (axis == Axis::Y) full.y = end.y;
        if (axis == Axis::Z) full.z = end.z;
        end = full;
    }
    return Bind(target, DOTween::To<Vec3>(get, set, end, duration));
}

// Works like Position but on the local scale, with a getter that falls back to 1, the neutral
// scale, when the transform is gone.
TweenPtr Scale(Transform& target, Vec3 end, float duration, Axis axis) {
    ObjRef<Transform> ref(&target);
    auto get = [ref]() -> Vec3 { Transform* t = ref.get(); return t ? t->localScale() : Vec3(1); };
    auto set = [ref, axis](const Vec3& v) {
        Transform* t = ref.get();
        if (!t) return;
        // As with positions, the other axes are read back on each write, so tweens of separate
        // axes do not overwrite one another.
        Vec3 s = t->localScale();
        switch (axis) {
        case Axis::All: s = v; break;
        case Axis::X: s.x = v.x; break;
        case Axis::Y: s.y = v.y; break;
        case Axis::Z: s.z = v.z; break;
        }
        t->SetLocalScale(s);
    };
    if (axis != Axis::All) {
        Vec3 full = get();
        if (axis == Axis::X) full.x = end.x;
        if (axis == Axis::Y) full.y = end.y;
        if (axis == Axis::Z) full.z = end.z;
        end = full;
    }
    return Bind(target, DOTween::To<Vec3>(get, set, end, duration));
}

// Tweens between quaternions directly, with no Euler angles involved, in world or local space.
TweenPtr RotationQ(Transform& target, const Quat& end, float duration, bool local) {
    ObjRef<Transform> ref(&target);
    auto get = [ref, local]() -> Quat {
        Transform* t = ref.get();
        return !t ? math::Identity() : local ? t->localRotation() : t->rotation();
    };
    auto set = [ref, local](const Quat& q) {
        Transform* t = ref.get();
        if (!t) return;
        // Normalized on each write, because a blended quaternion can drift from unit length and
        // would then no longer be a pure rotation.
        if (local) t->SetLocalRotation(glm::normalize(q));
        else t->SetRotation(glm::normalize(q));
    };
    Quat e = end;
    // Both signs mean the same rotation, and the one nearer the current rotation is chosen when
    // the tween is created. From no rotation, a 350 degree turn has w of about -0.996; negated, it
    // becomes a 10 degree turn the other way.
    if (glm::dot(get(), e) < 0) e = -e;
    return Bind(target, DOTween::To<Quat>(get, set, e, duration));
}

}  // namespace

TweenPtr DOMove(Transform& t, const Vec3& e, float d, bool s) { return Position(t, e, d, false, Axis::All, s); }
// The zeros only fill the vector; Position replaces them with the current coordinates.
TweenPtr DOMoveX(Transform& t, float e, float d, bool s) { return Position(t, Vec3(e, 0, 0), d, false, Axis::X, s); }
TweenPtr DOMoveY(Transform& t, float e, float d, bool s) { return Position(t, Vec3(0, e, 0), d, false, Axis::Y, s); }
TweenPtr DOMoveZ(Transform& t, float e, float d, bool s) { return Position(t, Vec3(0, 0, e), d, false, Axis::Z, s); }
TweenPtr DOLocalMove(Transform& t, const Vec3& e, float d, bool s) { return Position(t, e, d, true, Axis::All, s); }
TweenPtr DOLocalMoveX(Transform& t, float e, float d, bool s) { return Position(t, Vec3(e, 0, 0), d, true, Axis::X, s); }
TweenPtr DOLocalMoveY(Transform& t, float e, float d, bool s) { return Position(t, Vec3(0, e, 0), d, true, Axis::Y, s); }
TweenPtr DOLocalMoveZ(Transform& t, float e, float d, bool s) { return Position(t, Vec3(0, 0, e), d, true, Axis::Z, s); }

TweenPtr DOScale(Transform& t, const Vec3& e, float d) { return Scale(t, e, d, Axis::All); }
// One number scales all three axes alike.
TweenPtr DOScale(Transform& t, float e, float d) { return Scale(t, Vec3(e), d, Axis::All); }
TweenPtr DOScaleX(Transform& t, float e, float d) { return Scale(t, Vec3(e, 0, 0), d, Axis::X); }
TweenPtr DOScaleY(Transform& t, float e, float d) { return Scale(t, Vec3(0, e, 0), d, Axis::Y); }
TweenPtr DOScaleZ(Transform& t, float e, float d) { return Scale(t, Vec3(0, 0, e), d, Axis::Z); }

// Bind is not called here because the RotateTweener constructor already ties the tween to the
// transform and its object; the jump and shake tweeners do the same.
TweenPtr DORotate(Transform& t, const Vec3& e, float d, RotateMode m) {
    return DOTween::Add(DOTween::Make<RotateTweener>(t, e, d, m, false));
}
TweenPtr DOLocalRotate(Transform& t, const Vec3& e, float d, RotateMode m) {
    return DOTween::Add(DOTween::Make<RotateTweener>(t, e, d, m, true));
}
TweenPtr DORotateQuaternion(Transform& t, const Quat& e, float d) { return RotationQ(t, e, d, false); }
TweenPtr DOLocalRotateQuaternion(Transform& t, const Quat& e, float d) { return RotationQ(t, e, d, true); }

// The last argument picks the space: false moves the world position, true the local one.
TweenPtr DOJump(Transform& t, const Vec3& e, float power, int jumps, float d, bool s) {
    return DOTween::Add(DOTween::Make<JumpTweener>(t, e, power, jumps, d, s, false));
}
TweenPtr DOLocalJump(Transform& t, const Vec3& e, float power, int jumps, float d, bool s) {
    return DOTween::Add(DOTween::Make<JumpTweener>(t, e, power, jumps, d, s, true));
}

TweenPtr DOShakePosition(Transform& t, float d, const Vec3& strength, int vibrato, float randomness, bool s,
                         bool fadeOut) {
    return DOTween::Add(DOTween::Make<ShakeTweener>(t, d, strength, vibrato, randomness, s, fadeOut));
}
// Spreads one strength over the three axes, so 0.5 becomes (0.5, 0.5, 0.5), and forwards to the
// per-axis overload.
TweenPtr DOShakePosition(Transform& t, float d, float strength, int vibrato, float randomness, bool s, bool fadeOut) {
    return DOShakePosition(t, d, Vec3(strength), vibrato, randomness, s, fadeOut);
}

}  // namespace nl
