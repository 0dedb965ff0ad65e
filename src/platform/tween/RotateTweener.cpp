/*
 * Rotates a transform by blending quaternions, blending Euler angles or adding a growing turn to
 * the start rotation. Startup captures the start and prepares the end that the mode needs, and
 * Apply builds each rotation from those stored values, so errors do not pile up between frames.
 */
#include "platform/tween/RotateTweener.h"

#include "platform/core/GameObject.h"

namespace nl {

RotateTweener::RotateTweener(Transform& target, const Vec3& endValue, float duration, RotateMode mode, bool local)
    : Tween(duration), target_(&target), end_(endValue), mode_(mode), local_(local) {
    Bind(&target, &target.gameObject());
}

void RotateTweener::Startup() {
    Transform* tr = target_.get();
    if (!tr) return;
    startQ_ = local_ ? tr->localRotation() : tr->rotation();
    startEuler_ = math::EulerAngles(startQ_);
    switch (mode_) {
    case RotateMode::Fast:
        endQ_ = relative_ ? startQ_ * math::Euler(end_) : math::Euler(end_);
        // q and -q are the same rotation; flipping the sign puts both ends on the same side, so
        // the slerp takes the shorter arc.
        if (glm::dot(startQ_, endQ_) < 0) endQ_ = -endQ_;
        break;
    case RotateMode::FastBeyond360:
        endEuler_ = relative_ ? startEuler_ + end_ : end_;
        break;
    case RotateMode::WorldAxisAdd:
    case RotateMode::LocalAxisAdd:
        break;
    }
}

void RotateTweener::Apply(float eased, int loop) {
    Transform* tr = target_.get();
    if (!tr) return;
    float k = float(loop) + eased;
    Quat q;
    switch (mode_) {
    // Uses eased alone, so the loop number has no effect in this mode. The others use k: 90
    // degrees at loop 1, eased 0.5, becomes 135.
    case RotateMode::Fast: q = math::SlerpUnclamped(startQ_, endQ_, eased); break;
    case RotateMode::FastBeyond360: q = math::Euler(startEuler_ + (endEuler_ - startEuler_) * k); break;
    // Multiplying on the left turns about the fixed axes, on the right about the object's own.
    case RotateMode::WorldAxisAdd: q = math::Euler(end_ * k) * startQ_; break;
    case RotateMode::LocalAxisAdd: q = startQ_ * math::Euler(end_ * k); break;
    }
    if (local_) tr->SetLocalRotation(q);
    else tr->SetRotation(q);
}

}  // namespace nl
