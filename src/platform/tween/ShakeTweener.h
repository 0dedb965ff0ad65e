#pragma once
// A shake of a transform's local position: the object darts between random offsets around its
// start, `vibrato` darts per second, each turned away from the last by up to `randomness`
// degrees from straight back, shrinking to nothing when fading out; it ends at the start.

#include <array>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/ObjRef.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"

namespace nl {

class ShakeTweener : public Tween {
public:
    /// `strength` in metres per axis.
    ShakeTweener(Transform& target, float duration, const Vec3& strength, int vibrato, float randomness,
                 bool snapping, bool fadeOut);

protected:
    void Startup() override;
    void Apply(float eased, int loop) override;

private:
    ObjRef<Transform> target_;
    Vec3 strength_;
    int vibrato_;
    float randomness_;
    bool snapping_, fadeOut_;
    Vec3 start_{0};
    // The offsets: 0, the darts, 0. A short shake (a crash's) keeps them in the tween itself.
    std::array<Vec3, 24> near_{};
    std::vector<Vec3> far_;
    Vec3* offsets_ = nullptr;
    int count_ = 0;
};

}  // namespace nl
