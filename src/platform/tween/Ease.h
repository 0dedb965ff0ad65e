#pragma once
// Easing curves: map a tween's linear progress 0..1 to the eased progress (which may overshoot
// for Back and Elastic). Unset means "the engine's default", DOTween::defaultEaseType.

namespace nl {

enum class Ease {
    Unset,
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
};

/// Eased value of `t` (0..1). `overshoot` is the Back ease's overshoot (1.70158 is the usual) and
/// the Elastic ease's amplitude; `period` is the Elastic period (0: the usual 0.3).
float EaseValue(Ease ease, float t, float overshoot = 1.70158f, float period = 0.0f);

}  // namespace nl
