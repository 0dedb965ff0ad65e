/*
 * Builds, converts and blends rotations, and supplies the scalar and vector helpers they rest on.
 * The functions keep no state; SmoothDamp leaves its velocity with the caller. Degenerate input is
 * mostly caught early: SafeNormalize turns a near-zero direction into exact zero, which the
 * rotation builders test for and answer with the identity. Angles are converted to radians only
 * around the trigonometric calls.
 */
#include "platform/core/Math.h"

#include <algorithm>
#include <cmath>

namespace nl::math {

Quat AngleAxis(float degrees, const Vec3& axis) {
    Vec3 n = SafeNormalize(axis);
    if (n == Vec3(0)) return Identity();
    return glm::angleAxis(degrees * kDeg2Rad, n);
}

Quat Euler(const Vec3& d) {
    return AngleAxis(d.y, kUp) * AngleAxis(d.x, kRight) * AngleAxis(d.z, kForward);
}

Vec3 EulerAngles(const Quat& qIn) {
    Quat q = glm::normalize(qIn);
    glm::mat3 m = glm::mat3_cast(q);
    // m[col][row]; for R = Ry * Rx * Rz, row 1 col 2 = -sin(x).
    float sx = -m[2][1];
    // Rounding can push the sine just past 1, where asin would give NaN.
    sx = Clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    // Beyond about 89.2 degrees of pitch cos(x) is nearly zero, and so are both arguments of each
    // atan2 below, leaving y and z ill-defined.
    if (std::fabs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: put everything in y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    auto wrap = [](float deg) {
        deg = std::fmod(deg, 360.0f);
        if (deg < 0) deg += 360.0f;
        // A tiny negative angle such as -1e-9 rounds to exactly 360 when 360 is added; this brings
        // it back to 0 and keeps the range half-open.
        if (deg >= 360.0f) deg -= 360.0f;
        return deg;
    };
    return Vec3(wrap(x * kRad2Deg), wrap(y * kRad2Deg), wrap(z * kRad2Deg));
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    Vec3 f = SafeNormalize(forward);
    if (f == Vec3(0)) return Identity();
    // The order of the cross products fixes the handedness: up (0,1,0) x forward (0,0,1) gives
    // right (1,0,0). Swapping the operands would mirror the basis, and quat_cast needs a proper
    // rotation.
    Vec3 r = glm::cross(up, f);
    if (glm::dot(r, r) < 1e-10f) {
        // Up parallel to forward: pick any perpendicular right.
        r = glm::cross(std::fabs(f.y) < 0.99f ? kUp : kForward, f);
    }
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

Quat FromToRotation(const Vec3& from, const Vec3& to) {
    Vec3 a = SafeNormalize(from), b = SafeNormalize(to);
    if (a == Vec3(0) || b == Vec3(0)) return Identity();
    float d = glm::dot(a, b);
    if (d >= 1.0f - 1e-6f) return Identity();
    if (d <= -1.0f + 1e-6f) {
        // Opposite directions: half a turn about any perpendicular axis.
        Vec3 axis = glm::cross(kRight, a);
        // `a` lies along the X axis, so the first cross product vanished; Y is then perpendicular
        // to it.
        if (glm::dot(axis, axis) < 1e-6f) axis = glm::cross(kUp, a);
        return glm::angleAxis(3.14159265358979f, glm::normalize(axis));
    }
    Vec3 c = glm::cross(a, b);
    // With t the angle between a and b, s = 2cos(t/2), so s/2 is the quaternion's w and c/s is the
    // axis times sin(t/2). At 90 degrees d = 0, s = 1.414, and w and the length of c/s are both
    // 0.707. Near d = -1 s tends to zero, so opposite directions must be handled before this.
    float s = std::sqrt((1 + d) * 2);
    return glm::normalize(Quat(s * 0.5f, c.x / s, c.y / s, c.z / s));
}

float Angle(const Quat& a, const Quat& b) {
    // q and -q are the same rotation, so the sign of the dot product is dropped.
    float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
    d = std::min(d, 1.0f);
    // Rotations closer than about 0.16 degrees count as equal, and RotateTowards then returns its
    // target exactly.
    return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * kRad2Deg;
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    // The fraction of the arc to cover: 30 of 90 degrees gives t = 1/3. The cap at 1 prevents
    // overshoot, and the zero test above prevents a division by zero.
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

Quat Slerp(const Quat& a, const Quat& b, float t) { return SlerpUnclamped(a, b, Clamp01(t)); }

Quat SlerpUnclamped(const Quat& a, const Quat& b, float t) {
    // Negating b keeps its rotation but makes the blend take the shorter arc.
    Quat bb = glm::dot(a, b) < 0 ? -b : b;
    return glm::normalize(glm::slerp(a, bb, t));
}

float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * Clamp01(t); }
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// The range may run downwards: a = 10, b = 0, value = 2.5 gives -7.5 / -10 = 0.75.
float InverseLerp(float a, float b, float value) { return a == b ? 0.0f : Clamp01((value - a) / (b - a)); }
float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }

float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
    Vec3 d = target - current;
    float len = glm::length(d);
    // The zero test matters when maxDelta is negative: the first test then fails and d / len would
    // be 0 / 0.
    if (len <= maxDelta || len == 0.0f) return target;
    return current + d / len * maxDelta;
}

float DeltaAngle(float current, float target) {
    // fmod keeps the sign of its input. From 350 to 10 it gives -340, which becomes 20; from 10 to
    // 350 it gives 340, which becomes -20.
    float d = std::fmod(target - current, 360.0f);
    if (d < 0) d += 360.0f;
    if (d > 180.0f) d -= 360.0f;
    return d;
}

float Angle(const Vec3& from, const Vec3& to) {
    float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denom < 1e-15f) return 0.0f;
    return std::acos(Clamp(glm::dot(from, to) / denom, -1.0f, 1.0f)) * kRad2Deg;
}

float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis) {
    float a = Angle(from, to);
    return glm::dot(axis, glm::cross(from, to)) < 0 ? -a : a;
}

Vec3 ProjectOnPlane(const Vec3& v, const Vec3& n) {
    float sq = glm::dot(n, n);
    if (sq < 1e-15f) return v;
    // Dividing by the squared length lets n have a length other than 1: v = (1,2,3) with n =
    // (0,2,0) gives (1,0,3).
    return v - n * (glm::dot(v, n) / sq);
}

Vec3 Project(const Vec3& v, const Vec3& n) {
    float sq = glm::dot(n, n);
    if (sq < 1e-15f) return Vec3(0);
    return n * (glm::dot(v, n) / sq);
}

Vec3 SafeNormalize(const Vec3& v) {
    float len = glm::length(v);
    return len > kEpsilon ? v / len : Vec3(0);
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt, float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float maxChange = maxSpeed * smoothTime;
    change = Clamp(change, -maxChange, maxChange);
    // The goal moves along with the clamped change, so a distant target is approached as if it
    // were only maxChange away.
    float to = current - change;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = to + (change + temp) * e;
    // True once the result has passed the target: going from 0 to 10, only when out > 10. The
    // value then lands on the target with no velocity left.
    if ((target - current > 0.0f) == (out > target)) {
        out = target;
        velocity = dt > 0 ? (out - target) / dt : 0;
    }
    return out;
}

Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float dt, float maxSpeed) {
    Vec3 out;
    // Each axis is damped separately, so maxSpeed bounds each component and not the length of the
    // velocity.
    for (int i = 0; i < 3; ++i) out[i] = SmoothDamp(current[i], target[i], velocity[i], smoothTime, dt, maxSpeed);
    return out;
}

}  // namespace nl::math
