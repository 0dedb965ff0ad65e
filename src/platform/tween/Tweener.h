#pragma once
// A tween of one value reached through a getter and a setter: floats, 2/3/4-vectors (positions,
// scales, sizes), colours (per component, alpha included) and rotations (spherical interpolation). The UI builds its fades,
// colours, anchored moves and sizes on this with DOTween::To.

#include <functional>
#include <type_traits>

#include "platform/core/Color.h"
#include "platform/core/Math.h"
#include "platform/tween/Tween.h"

namespace nl {

template <class T>
class Tweener : public Tween {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;

    Tweener(Getter getter, Setter setter, const T& endValue, float duration)
        : Tween(duration), getter_(std::move(getter)), setter_(std::move(setter)), end_(endValue) {}

    /// Plays from `endValue` (given at creation; with `relative`, current + endValue) to the
    /// current value. The start is applied at once.
    TweenPtr From(bool relative = false) override {
        if (!started()) {
            T current = getter_();
            start_ = relative ? Add(current, end_) : end_;
            end_ = current;
            fromSet_ = true;
            relative_ = false;
            setter_(start_);
        }
        return shared_from_this();
    }

    /// Value the tween started from (valid once started).
    const T& startValue() const { return start_; }
    const T& endValue() const { return end_; }

protected:
    void Startup() override {
        if (fromSet_) return;
        start_ = getter_();
        if (relative_) end_ = Add(start_, end_);
    }

    void Apply(float eased, int loop) override {
        if constexpr (std::is_same_v<T, Quat>) {
            setter_(math::SlerpUnclamped(start_, end_, eased));
            (void)loop;
        } else if constexpr (std::is_same_v<T, Color>) {
            glm::vec4 a = start_.ToVec4(), diff = end_.ToVec4() - a;
            setter_(Color(a + diff * (float(loop) + eased)));
        } else {
            T diff = end_ - start_;
            T base = start_ + diff * float(loop);
            setter_(base + diff * eased);
        }
    }

private:
    static T Add(const T& a, const T& b) {
        if constexpr (std::is_same_v<T, Quat>) return b * a;
        else if constexpr (std::is_same_v<T, Color>) return Color(a.ToVec4() + b.ToVec4());
        else return a + b;
    }

    Getter getter_;
    Setter setter_;
    T start_{};
    T end_;
    bool fromSet_ = false;
};

}  // namespace nl
