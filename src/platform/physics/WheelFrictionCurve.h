#pragma once

namespace nl {

/// Tyre grip against slip: rises from 0 to `extremumValue` at `extremumSlip`, then falls to
/// `asymptoteValue` at `asymptoteSlip` and stays there. Values are multiples of the wheel's load;
/// `stiffness` scales the whole curve. Forward slip is the ratio (wheel surface speed − ground
/// speed) / ground speed; sideways slip is the slip angle in radians.
struct WheelFrictionCurve {
    /// Slip at the curve's peak.
    float extremumSlip = 0.4f;
    /// Grip at the peak (× load).
    float extremumValue = 1.0f;
    /// Slip from which grip stays at the asymptote.
    float asymptoteSlip = 0.8f;
    /// Grip when sliding (× load).
    float asymptoteValue = 0.5f;
    /// Multiplier of the whole curve.
    float stiffness = 1.0f;

    /// Grip (× load) at a slip value (its sign is ignored).
    float Evaluate(float slip) const;
};

}  // namespace nl
