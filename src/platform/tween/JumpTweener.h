#pragma once
// A jump of a transform to an end position: the position moves there eased while `numJumps`
// parabolic hops of `jumpPower` metres rise above the straight way (each hop a free-fall arc).

#include "platform/core/Math.h"
#include "platform/core/ObjRef.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"

namespace nl {

class JumpTweener : public Tween {
public:
    JumpTweener(Transform& target, const Vec3& endValue, float jumpPower, int numJumps, float duration,
                bool snapping, bool local);

protected:
    void Startup() override;
    void Apply(float eased, int loop) override;

private:
    ObjRef<Transform> target_;
    Vec3 start_{0}, end_;
    float power_;
    int jumps_;
    bool snapping_, local_;
};

}  // namespace nl
