/*
 * Turns the gap between a wanted and a measured value into a clamped correction, carrying the
 * error history between calls.
 */
#include "track/PIDController.h"

#include <algorithm>

#include "platform/core/Time.h"

namespace nl {

float PIDController::Seek(float seekValue, float currentValue) {
    return Seek(seekValue, currentValue, Time::fixedDeltaTime());
}

float PIDController::Seek(float seekValue, float currentValue, float h) {
    if (h <= 0) h = Time::fixedDeltaTime();  // a zero step would divide the derivative by zero
    float e = seekValue - currentValue;
    integral += e * h;
    // On a first step with the default gains, e = 1 and h = 0.02 give about 0.8 + 5, which is
    // clamped to 2.
    float value = iCoeff * integral + pCoeff * e + dCoeff * (e - lastProportional) / h;
    lastProportional = e;
    return std::clamp(value, minimum, maximum);
}

}  // namespace nl
