// The C library's float maths, rerouted: nl_detmath links every program with `--wrap=sinf` and the
// like, so each call to sinf (std::sin(float), glm's rotations, Bullet's btSin) in our code and in
// Bullet's arrives at __wrap_sinf here and gives the same bits on every CPU. The C library's own
// versions differ between x86-64 and ARM64 in the last bit (and pick FMA code by CPU at run time).

#include "platform/detmath/DetMath.h"

using namespace nl::detmath;

extern "C" {
float __wrap_sinf(float x) { return Sin(x); }
float __wrap_cosf(float x) { return Cos(x); }
void __wrap_sincosf(float x, float* s, float* c) { SinCos(x, *s, *c); }
float __wrap_tanf(float x) { return Tan(x); }
float __wrap_asinf(float x) { return Asin(x); }
float __wrap_acosf(float x) { return Acos(x); }
float __wrap_atanf(float x) { return Atan(x); }
float __wrap_atan2f(float y, float x) { return Atan2(y, x); }
float __wrap_expf(float x) { return Exp(x); }
float __wrap_exp2f(float x) { return Exp2(x); }
float __wrap_logf(float x) { return Log(x); }
float __wrap_log2f(float x) { return Log2(x); }
float __wrap_log10f(float x) { return Log10(x); }
float __wrap_powf(float x, float y) { return Pow(x, y); }
float __wrap_hypotf(float x, float y) { return Hypot(x, y); }
}
