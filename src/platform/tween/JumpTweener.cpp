/*
 * Moves a transform along a straight line with parabolic hops added to its height. Startup reads
 * the start position and turns a relative end into an absolute one, and Apply then computes the
 * whole position anew from those two points. The line follows the eased value while the hops
 * follow linear time, so an ease does not distort their rhythm.
 */
#include "platform/tween/JumpTweener.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"

namespace nl {

JumpTweener::JumpTweener(Transform& target, const Vec3& endValue, float jumpPower, int numJumps, float duration,
                         bool snapping, bool local)
    : Tween(duration), target_(&target), end_(endValue), power_(jumpPower), jumps_(std::max(1, numJumps)),
      snapping_(snapping), local_(local) {
    Bind(&target, &target.gameObject());
}

void JumpTweener::Startup() {
    Transform* tr = target_.get();
    if (!tr) return;
    start_ = local_ ? tr->localPosition() : tr->position();
    if (relative_) end_ += start_;
}

void JumpTweener::Apply(float eased, int loop) {
    Transform* tr = target_.get();
    if (!tr) return;
    Vec3 diff = end_ - start_;
    // Whole loops add whole distances: loop 1 at eased 0.5 lands at start + 1.5 * diff.
    Vec3 p = start_ + diff * (float(loop) + eased);
    // The hops follow the tween's linear time: hop k covers [k / n, (k + 1) / n).
    float linear = Duration(false) > 0 ? std::clamp(Elapsed(false) / Duration(false), 0.0f, 1.0f) : 1.0f;
    float phase = linear * jumps_;
    phase -= std::floor(phase);
    if (linear >= 1) phase = 0;
    // The parabola is 0 at both ends of a hop and peaks at power_ for phase 0.5. With 2 hops and
    // linear 0.625, phase is 0.25 and the height 0.75 * power_.
    p.y += power_ * 4 * phase * (1 - phase);
    if (snapping_) p = glm::round(p);
    if (local_) tr->SetLocalPosition(p);
    else tr->SetPosition(p);
}

}  // namespace nl
