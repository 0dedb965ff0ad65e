#pragma once
// Deterministic maths: sin, cos, tan, their inverses, exp, log and pow for float that give the same
// bits on every CPU and compiler. Each is worked out in double with IEEE +, -, *, / and sqrt only
// (the build turns contraction into fused multiply-adds off), from the classic fdlibm
// approximations, and rounded to float once at the end: the error before that rounding is below
// 2^-50 of the result, so results are the correctly rounded ones but in rare near-halfway cases,
// and never more than 1 ulp off (tests/platform/detmath checks both against a high-precision
// reference and checks a digest of the bits).
//
// Every program that links the engine gets these in place of the C library's float functions:
// nl_detmath's link options wrap sinf, cosf, sincosf, tanf, asinf, acosf, atanf, atan2f, expf,
// exp2f, logf, log2f, log10f, powf and hypotf (see DetMathWrap.cpp), so `std::sin(float)`, glm's
// rotations and Bullet's btSin/btAtan2/... all land here. Special values follow C's rules (NaN in,
// NaN out; signed zeros; infinities; pow's table).

namespace nl::detmath {

/// Sine of `x` radians.
float Sin(float x);
/// Cosine of `x` radians.
float Cos(float x);
/// Sine and cosine of `x` radians at once (the same values as Sin and Cos).
void SinCos(float x, float& s, float& c);
/// Tangent of `x` radians.
float Tan(float x);
/// Arc sine in radians, [-pi/2, pi/2]; NaN outside [-1, 1].
float Asin(float x);
/// Arc cosine in radians, [0, pi]; NaN outside [-1, 1].
float Acos(float x);
/// Arc tangent in radians, (-pi/2, pi/2).
float Atan(float x);
/// Angle of the point (x, y) in radians, [-pi, pi].
float Atan2(float y, float x);
/// e to the `x`.
float Exp(float x);
/// 2 to the `x`.
float Exp2(float x);
/// Natural logarithm; -inf at 0, NaN below.
float Log(float x);
/// Base-2 logarithm.
float Log2(float x);
/// Base-10 logarithm.
float Log10(float x);
/// `x` to the `y`, with C's special cases (pow(x, 0) = 1, negative x with whole y, ...).
float Pow(float x, float y);
/// sqrt(x^2 + y^2) without overflow.
float Hypot(float x, float y);

}  // namespace nl::detmath
