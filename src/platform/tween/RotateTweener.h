#pragma once
// Rotation of a transform (world or local) toward Euler angles, in one of four modes.

#include "platform/core/Math.h"
#include "platform/core/ObjRef.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"

namespace nl {

enum class RotateMode {
    Fast,           ///< shortest way to the end rotation (never more than 180°)
    FastBeyond360,  ///< Euler angles interpolated as numbers: 0 → 360 is a full turn
    WorldAxisAdd,   ///< adds the angles about the world axes
    LocalAxisAdd,   ///< adds the angles about the object's own axes
};

class RotateTweener : public Tween {
public:
    /// `endValue` in degrees; `local` tweens the local rotation.
    RotateTweener(Transform& target, const Vec3& endValue, float duration, RotateMode mode, bool local);

protected:
    void Startup() override;
    void Apply(float eased, int loop) override;

private:
    ObjRef<Transform> target_;
    Vec3 end_;
    RotateMode mode_;
    bool local_;
    Quat startQ_ = math::Identity(), endQ_ = math::Identity();
    Vec3 startEuler_{0}, endEuler_{0};
};

}  // namespace nl
