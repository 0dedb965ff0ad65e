/*
 * Turns slip into grip along two straight segments and a flat tail, using the slip's magnitude.
 */
#include "platform/physics/WheelFrictionCurve.h"

#include <algorithm>
#include <cmath>

namespace nl {

float WheelFrictionCurve::Evaluate(float slip) const {
    float s = std::abs(slip);
    float v;
    if (s <= extremumSlip) {
        v = extremumSlip > 0 ? extremumValue * (s / extremumSlip) : extremumValue;
    } else if (s < asymptoteSlip) {
        float t = (s - extremumSlip) / (asymptoteSlip - extremumSlip);
        // With the default curve, slip 0.6 gives t = 0.5 and grip 0.75.
        v = extremumValue + (asymptoteValue - extremumValue) * t;
    } else {
        v = asymptoteValue;
    }
    return std::max(0.0f, v * stiffness);
}

}  // namespace nl
