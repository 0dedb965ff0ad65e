#pragma once
// A clamped PID regulator, sought once per physics step.

namespace nl {

class PIDController {
public:
    /// Proportional, integral and derivative gains.
    float pCoeff = 0.8f;
    float iCoeff = 0.0002f;
    float dCoeff = 0.1f;
    /// Output range.
    float minimum = -1;
    float maximum = 2;
    /// Sum of error × step time so far.
    float integral = 0;
    /// Error of the previous step.
    float lastProportional = 0;

    /// Control output toward `seekValue` from `currentValue`, for one physics step (Time's fixed step).
    float Seek(float seekValue, float currentValue);
    /// Same with an explicit step time `h` in seconds (> 0).
    float Seek(float seekValue, float currentValue, float h);
};

}  // namespace nl
