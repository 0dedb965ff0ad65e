/*
 * Shakes a transform's local position along a path of random offsets that begins and ends at zero.
 * Startup draws the whole path once, and Apply only interpolates between neighbouring points, so
 * equal progress gives the same position. The linear ease set in the constructor spaces the darts
 * evenly in time.
 */
#include "platform/tween/ShakeTweener.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "platform/core/GameObject.h"
#include "platform/tween/DOTween.h"

namespace nl {

ShakeTweener::ShakeTweener(Transform& target, float duration, const Vec3& strength, int vibrato, float randomness,
                           bool snapping, bool fadeOut)
    : Tween(duration), target_(&target), strength_(strength), vibrato_(std::max(1, vibrato)),
      randomness_(std::clamp(randomness, 0.0f, 180.0f)), snapping_(snapping), fadeOut_(fadeOut) {
    Bind(&target, &target.gameObject());
    ease_ = Ease::Linear;
}

void ShakeTweener::Startup() {
    Transform* tr = target_.get();
    if (!tr) return;
    start_ = tr->localPosition();
    // A vibrato of 10 over 0.5 s gives 5 darts and 6 points, 4 of them random. The minimum of 2
    // leaves at least one random point and keeps the fade's divisor above 0.
    int darts = std::max(2, int(float(vibrato_) * Duration(false)));
    auto& rng = DOTween::Random();
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::uniform_real_distribution<float> spread(-randomness_, randomness_);
    auto randomDir = [&] {
        for (;;) {
            Vec3 v(unit(rng), unit(rng), unit(rng));
            // Points outside the unit ball are redrawn so that directions are spread evenly; very
            // short ones are redrawn because dividing by their length would be imprecise.
            float l = glm::length(v);
            if (l > 0.05f && l <= 1) return v / l;
        }
    };
    // The start, the darts, the end.
    count_ = darts + 1;
    // offsets_ points into this object's own storage, so it would not survive a copy of the tween.
    if (size_t(count_) <= near_.size()) {
        offsets_ = near_.data();
    } else {
        far_.assign(size_t(count_), Vec3(0));
        offsets_ = far_.data();
    }
    offsets_[0] = Vec3(0);
    Vec3 dir = randomDir();
    for (int i = 0; i < darts - 1; ++i) {
        // The tiny vector keeps normalize from dividing by zero when the cross product of parallel
        // directions vanishes.
        if (i > 0) {
            // Back the way it came, turned about a random axis by up to `randomness`.
            Vec3 axis = glm::normalize(glm::cross(dir, randomDir()) + Vec3(1e-6f));
            dir = math::AngleAxis(spread(rng), axis) * -dir;
        }
        float fade = fadeOut_ ? 1.0f - float(i) / float(darts - 1) : 1.0f;
        offsets_[i + 1] = dir * strength_ * fade;
    }
    offsets_[count_ - 1] = Vec3(0);
}

void ShakeTweener::Apply(float eased, int) {
    Transform* tr = target_.get();
    if (!tr || count_ < 2) return;
    float x = std::clamp(eased, 0.0f, 1.0f) * float(count_ - 1);
    // At eased 1, x equals count_ - 1; the cap keeps i + 1 inside the path and the blend then
    // gives the last point.
    int i = std::min(int(x), count_ - 2);
    Vec3 p = start_ + math::Lerp(offsets_[i], offsets_[i + 1], x - float(i));
    if (snapping_) p = glm::round(p);
    tr->SetLocalPosition(p);
}

}  // namespace nl
