/*
 * Maps linear progress to eased progress with one formula per curve and keeps no state between
 * calls. EaseValue picks the formula, and Bounce and Elastic go through helpers that each hold one
 * direction. Their opposite direction is the same curve mirrored, 1 - f(1 - t), and their InOut
 * forms squeeze one direction into each half of the range. Nothing clamps t on entry, so callers
 * pass 0..1.
 */
#include "platform/tween/Ease.h"

#include <cmath>

namespace nl {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kHalfPi = kPi / 2;

// Four parabolas share the factor 7.5625 = 2.75 * 2.75, so each one reaches 1 where it ends. The
// added constants are the low points between impacts: t = 0.5 shifts to -0.04545 and gives
// 0.015625 + 0.75 = 0.765625.
float BounceOut(float t) {
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

float ElasticIn(float t, float amplitude, float period) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    if (period <= 0) period = 0.3f;
    float s;
    // asin needs 1 / amplitude to be at most 1, so smaller amplitudes are raised to 1, where the
    // other branch's formula also comes to period / 4. This shift makes the wave arrive at 1 as t
    // reaches 1.
    if (amplitude < 1) {
        amplitude = 1;
        s = period / 4;
    } else {
        s = period / (2 * kPi) * std::asin(1 / amplitude);
    }
    t -= 1;
    return -(amplitude * std::pow(2.0f, 10 * t) * std::sin((t - s) * (2 * kPi) / period));
}

}  // namespace

float EaseValue(Ease ease, float t, float overshoot, float period) {
    switch (ease) {
    case Ease::Unset:
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * kHalfPi);
    case Ease::OutSine: return std::sin(t * kHalfPi);
    case Ease::InOutSine: return -0.5f * (std::cos(kPi * t) - 1);
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return -t * (t - 2);
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: { float u = t - 1; return u * u * u + 1; }
    case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 + 4 * (t - 1) * (t - 1) * (t - 1);
    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: { float u = t - 1; return 1 - u * u * u * u; }
    case Ease::InOutQuart: { if (t < 0.5f) return 8 * t * t * t * t; float u = t - 1; return 1 - 8 * u * u * u * u; }
    case Ease::InQuint: return t * t * t * t * t;
    case Ease::OutQuint: { float u = t - 1; return 1 + u * u * u * u * u; }
    case Ease::InOutQuint: { if (t < 0.5f) return 16 * t * t * t * t * t; float u = t - 1; return 1 + 16 * u * u * u * u * u; }
    // Without the guard, t = 0 would give 2^-10, about 0.001, instead of exactly 0.
    case Ease::InExpo: return t <= 0 ? 0 : std::pow(2.0f, 10 * (t - 1));
    case Ease::OutExpo: return t >= 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo:
        if (t <= 0) return 0;
        if (t >= 1) return 1;
        return t < 0.5f ? 0.5f * std::pow(2.0f, 20 * t - 10) : 1 - 0.5f * std::pow(2.0f, -20 * t + 10);
    case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc: { float u = t - 1; return std::sqrt(1 - u * u); }
    case Ease::InOutCirc:
        return t < 0.5f ? 0.5f * (1 - std::sqrt(1 - 4 * t * t)) : 0.5f * (std::sqrt(1 - (2 * t - 2) * (2 * t - 2)) + 1);
    case Ease::InElastic: return ElasticIn(t, overshoot, period);
    case Ease::OutElastic: return 1 - ElasticIn(1 - t, overshoot, period);
    case Ease::InOutElastic:
        return t < 0.5f ? 0.5f * ElasticIn(2 * t, overshoot, period) : 0.5f + 0.5f * (1 - ElasticIn(2 - 2 * t, overshoot, period));
    // Dips below 0 before rising: overshoot 1.70158 at t = 0.5 gives 0.25 * (1.35079 - 1.70158),
    // about -0.088.
    case Ease::InBack: return t * t * ((overshoot + 1) * t - overshoot);
    case Ease::OutBack: { float u = t - 1; return u * u * ((overshoot + 1) * u + overshoot) + 1; }
    case Ease::InOutBack: {
        float s = overshoot * 1.525f;
        if (t < 0.5f) { float u = 2 * t; return 0.5f * (u * u * ((s + 1) * u - s)); }
        float u = 2 * t - 2;
        return 0.5f * (u * u * ((s + 1) * u + s) + 2);
    }
    case Ease::InBounce: return 1 - BounceOut(1 - t);
    case Ease::OutBounce: return BounceOut(t);
    case Ease::InOutBounce: return t < 0.5f ? 0.5f * (1 - BounceOut(1 - 2 * t)) : 0.5f * BounceOut(2 * t - 1) + 0.5f;
    }
    return t;
}

}  // namespace nl
