#pragma once
// Vector and rotation helpers in the engine's conventions: Y up, Z forward, X right,
// angles in degrees at the API, quaternions underneath (glm).

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace nl {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

namespace math {

inline constexpr float kEpsilon = 1e-5f;
inline constexpr float kDeg2Rad = 0.017453292519943295f;
inline constexpr float kRad2Deg = 57.29577951308232f;

inline const Vec3 kForward{0, 0, 1};
inline const Vec3 kUp{0, 1, 0};
inline const Vec3 kRight{1, 0, 0};

/// The identity rotation.
inline Quat Identity() { return Quat(1, 0, 0, 0); }
/// Rotation of `degrees` about `axis` (positive Y turns forward toward right).
Quat AngleAxis(float degrees, const Vec3& axis);
/// Rotation from Euler angles in degrees, applied Z, then X, then Y.
Quat Euler(const Vec3& degrees);
inline Quat Euler(float x, float y, float z) { return Euler(Vec3(x, y, z)); }
/// Euler angles in degrees, each in [0, 360), inverse of Euler().
Vec3 EulerAngles(const Quat& q);
/// Rotation whose forward is `forward` and whose up is as close to `up` as possible.
/// A zero forward gives the identity.
Quat LookRotation(const Vec3& forward, const Vec3& up = kUp);
/// Rotation turning direction `from` into direction `to`.
Quat FromToRotation(const Vec3& from, const Vec3& to);
/// Rotates `from` toward `to` by at most `maxDegrees`.
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
/// Angle between two rotations in degrees.
float Angle(const Quat& a, const Quat& b);
/// Spherical interpolation with t clamped to [0, 1].
Quat Slerp(const Quat& a, const Quat& b, float t);
/// Unclamped spherical interpolation.
Quat SlerpUnclamped(const Quat& a, const Quat& b, float t);

/// Linear interpolation with t clamped to [0, 1].
float Lerp(float a, float b, float t);
Vec3 Lerp(const Vec3& a, const Vec3& b, float t);
float LerpUnclamped(float a, float b, float t);
/// Where `value` lies between a and b, clamped to [0, 1].
float InverseLerp(float a, float b, float value);
float Clamp(float v, float lo, float hi);
float Clamp01(float v);
/// Moves `current` toward `target` by at most `maxDelta`.
float MoveTowards(float current, float target, float maxDelta);
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta);
/// Shortest signed difference between two angles in degrees, in (-180, 180].
float DeltaAngle(float current, float target);
/// Unsigned angle between two vectors in degrees.
float Angle(const Vec3& from, const Vec3& to);
/// Signed angle from `from` to `to` about `axis`, degrees.
float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis);
/// `v` without its component along `planeNormal`.
Vec3 ProjectOnPlane(const Vec3& v, const Vec3& planeNormal);
/// The component of `v` along `onNormal`.
Vec3 Project(const Vec3& v, const Vec3& onNormal);
/// Unit vector, or zero for a (near) zero vector.
Vec3 SafeNormalize(const Vec3& v);
/// Length (magnitude) of a vector.
inline float Length(const Vec3& v) { return glm::length(v); }
inline float Distance(const Vec3& a, const Vec3& b) { return glm::length(a - b); }
/// Critically damped spring toward `target`; `velocity` is kept between calls.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt,
                 float maxSpeed = 1e30f);
Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float dt,
                float maxSpeed = 1e30f);

}  // namespace math
}  // namespace nl
