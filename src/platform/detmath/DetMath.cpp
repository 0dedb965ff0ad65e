#include "platform/detmath/DetMath.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

// Everything below is plain IEEE double arithmetic in a fixed order: no library call but sqrt
// (correctly rounded everywhere) and no contraction (the build passes -ffp-contract=off), so every
// CPU and compiler computes the same bits. The approximations are fdlibm's (Sun Microsystems, 1993)
// double-precision kernels; a float argument is exact in double, and the float result is the
// double result rounded once.

namespace nl::detmath {

namespace {

using u128 = unsigned __int128;
using i128 = __int128;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

constexpr double kPi = 0x1.921fb54442d18p+1;
constexpr double kPiLo = 0x1.1a62633145c07p-53;  // pi - kPi
constexpr double kPiO2 = 0x1.921fb54442d18p+0;
constexpr double kPiO4 = 0x1.921fb54442d18p-1;

// Rounds to the nearest integer (ties to even) for |v| < 2^51, in the default rounding mode.
double RoundToInt(double v) {
    constexpr double kShift = 0x1.8p52;
    return (v + kShift) - kShift;
}

// v * 2^k for a normal double result, k in [-1022, 1023] (exact).
double TimesPow2(double v, int k) { return v * std::bit_cast<double>(uint64_t(1023 + k) << 52); }

// --- sine and cosine ---------------------------------------------------------------------------

// sin(r) and cos(r) for |r| <= pi/4 (+ a little), relative error below 2^-52.
double SinKernel(double r) {
    constexpr double S1 = -1.66666666666666324348e-01, S2 = 8.33333333332248946124e-03,
                     S3 = -1.98412698298579493134e-04, S4 = 2.75573137070700676789e-06,
                     S5 = -2.50507602534068634195e-08, S6 = 1.58969099521155010221e-10;
    const double z = r * r;
    return r + (z * r) * (S1 + z * (S2 + z * (S3 + z * (S4 + z * (S5 + z * S6)))));
}

double CosKernel(double r) {
    constexpr double C1 = 4.16666666666666019037e-02, C2 = -1.38888888888741095749e-03,
                     C3 = 2.48015872894767294178e-05, C4 = -2.75573143513906633035e-07,
                     C5 = 2.08757232129817482790e-09, C6 = -1.13596475577881948265e-11;
    const double z = r * r;
    return (1.0 - 0.5 * z) + (z * z) * (C1 + z * (C2 + z * (C3 + z * (C4 + z * (C5 + z * C6)))));
}

// Bits of 2/pi after the binary point, 32 to a word (enough for the largest float exponent).
constexpr uint32_t kTwoOverPi[8] = {0xA2F9836E, 0x4E441529, 0xFC2757D1, 0xF534DDC0,
                                    0xDB629599, 0x3C439041, 0xFE5163AB, 0xDEBBC561};

// x = q * pi/2 + r with |r| <= pi/4 (about), for a finite float x >= 0; returns r, sets q mod 4.
double ReduceHalfPi(float x, int& q) {
    const double xd = x;
    if (x < 0x1p19f) {
        // Cody and Waite: pi/2 in two parts; n * kP1 is exact for n < 2^20.
        constexpr double kInvPiO2 = 0x1.45f306dc9c883p-1;
        constexpr double kP1 = 0x1.921fb54400000p+0, kP1Tail = 0x1.0b4611a626331p-34;
        const double n = RoundToInt(xd * kInvPiO2);
        q = int(n) & 3;
        return (xd - n * kP1) - n * kP1Tail;
    }
    // Payne and Hanek: x = m * 2^e with a 24-bit m; the 96 bits of 2/pi from bit s = e - 2 on,
    // times m, give x * 2/pi mod 4 with 94 bits after the point (the bits before s only add
    // multiples of 4).
    const uint32_t bits = std::bit_cast<uint32_t>(x);
    const int e = int(bits >> 23) - 150;
    const uint64_t m = (bits & 0x7fffff) | 0x800000;
    const int s = e - 2;  // >= -6 here
    u128 window;
    if (s < 0) {
        window = ((u128(kTwoOverPi[0]) << 64) | (u128(kTwoOverPi[1]) << 32) | kTwoOverPi[2]) >> (-s);
    } else {
        const int w = s / 32, b = s % 32;
        const u128 four = (u128(kTwoOverPi[w]) << 96) | (u128(kTwoOverPi[w + 1]) << 64) |
                          (u128(kTwoOverPi[w + 2]) << 32) | kTwoOverPi[w + 3];
        window = (four << b) >> 32;
    }
    const u128 mask96 = (u128(1) << 96) - 1;
    const u128 p = (u128(m) * (window & mask96)) & mask96;
    q = int(p >> 94);
    i128 frac = i128(p & ((u128(1) << 94) - 1));  // fraction of a quarter turn, 94 bits
    if (frac >= (i128(1) << 93)) {
        frac -= i128(1) << 94;
        q = (q + 1) & 3;
    }
    // The top 62 bits are plenty for a double.
    const double f = double(int64_t(frac >> 32)) * 0x1p-62;
    return f * kPiO2;
}

double SinQuadrant(double r, int q) {
    switch (q & 3) {
        case 0: return SinKernel(r);
        case 1: return CosKernel(r);
        case 2: return -SinKernel(r);
        default: return -CosKernel(r);
    }
}

// --- arc tangent -------------------------------------------------------------------------------

// atan(x) for a double x, relative error below 2^-52 (fdlibm s_atan.c).
double AtanD(double x) {
    constexpr double atanhi[] = {4.63647609000806093515e-01, 7.85398163397448278999e-01,
                                 9.82793723247329054082e-01, 1.57079632679489655800e+00};
    constexpr double atanlo[] = {2.26987774529616870924e-17, 3.06161699786838301793e-17,
                                 1.39033110312309984516e-17, 6.12323399573676603587e-17};
    constexpr double aT[] = {3.33333333333329318027e-01,  -1.99999999998764832476e-01,
                             1.42857142725034663711e-01,  -1.11111104054623557880e-01,
                             9.09088713343650656196e-02,  -7.69187620504482999495e-02,
                             6.66107313738753120669e-02,  -5.83357013379057348645e-02,
                             4.97687799461593236017e-02,  -3.65315727442169155270e-02,
                             1.62858201153657823623e-02};
    if (x != x) return x;
    const bool negative = std::signbit(x);
    double a = negative ? -x : x;
    if (a >= 0x1p66) return negative ? -(atanhi[3] + atanlo[3]) : atanhi[3] + atanlo[3];
    int id;
    if (a < 0.4375) {
        if (a < 0x1p-27) return x;
        id = -1;
    } else if (a < 0.6875) {
        id = 0;
        a = (2.0 * a - 1.0) / (2.0 + a);
    } else if (a < 1.1875) {
        id = 1;
        a = (a - 1.0) / (a + 1.0);
    } else if (a < 2.4375) {
        id = 2;
        a = (a - 1.5) / (1.0 + 1.5 * a);
    } else {
        id = 3;
        a = -1.0 / a;
    }
    const double z = a * a, w = z * z;
    const double s1 = z * (aT[0] + w * (aT[2] + w * (aT[4] + w * (aT[6] + w * (aT[8] + w * aT[10])))));
    const double s2 = w * (aT[1] + w * (aT[3] + w * (aT[5] + w * (aT[7] + w * aT[9]))));
    if (id < 0) {
        const double r = a - a * (s1 + s2);
        return negative ? -r : r;
    }
    const double r = atanhi[id] - ((a * (s1 + s2) - atanlo[id]) - a);
    return negative ? -r : r;
}

// atan2 for doubles whose quotient neither overflows nor underflows (true for float inputs).
double Atan2D(double y, double x) {
    if (x != x || y != y) return x + y;
    if (y == 0) {
        if (std::signbit(x)) return std::signbit(y) ? -kPi : kPi;
        return y;  // +-0
    }
    if (x == 0) return std::signbit(y) ? -kPiO2 : kPiO2;
    const bool yInf = std::isinf(y), xInf = std::isinf(x);
    if (xInf) {
        double r;
        if (yInf) r = x > 0 ? kPiO4 : 3.0 * kPiO4;
        else r = x > 0 ? 0.0 : kPi;
        return std::signbit(y) ? -r : r;
    }
    if (yInf) return std::signbit(y) ? -kPiO2 : kPiO2;
    const double a = AtanD(std::fabs(y / x));
    const double r = x > 0 ? a : (kPi - a) + kPiLo;
    return std::signbit(y) ? -r : r;
}

// --- exponential and logarithm -----------------------------------------------------------------

constexpr double kLn2Hi = 6.93147180369123816490e-01, kLn2Lo = 1.90821492927058770002e-10;
constexpr double kInvLn2 = 1.44269504088896338700e+00;

// e^r (1 + its correction) for |r| <= ln2/2 as hi - lo, fdlibm's rational form.
double ExpReduced(double hi, double lo) {
    constexpr double P1 = 1.66666666666666019037e-01, P2 = -2.77777777770155933842e-03,
                     P3 = 6.61375632143793436117e-05, P4 = -1.65339022054652515390e-06,
                     P5 = 4.13813679705723846039e-08;
    const double r = hi - lo;
    const double t = r * r;
    const double c = r - t * (P1 + t * (P2 + t * (P3 + t * (P4 + t * P5))));
    return 1.0 - ((lo - (r * c) / (2.0 - c)) - hi);
}

// e^x for a double x in [-110, 100] (results stay normal doubles).
double ExpD(double x) {
    const double k = RoundToInt(x * kInvLn2);
    const double hi = x - k * kLn2Hi;  // exact: k has at most 8 bits, kLn2Hi 32
    const double lo = k * kLn2Lo;
    return TimesPow2(ExpReduced(hi, lo), int(k));
}

// 2^t for a double t in [-200, 200].
double Exp2D(double t) {
    const double k = RoundToInt(t);
    const double f = t - k;  // exact, |f| <= 1/2
    const double hi = f * kLn2Hi, lo = -(f * kLn2Lo);
    // f * ln2 split like ExpD's: hi - lo, f * kLn2Hi rounded once (f has at most 53 bits).
    return TimesPow2(ExpReduced(hi, lo), int(k));
}

// ln(x) for a finite double x > 0 (fdlibm e_log.c), error below 1 ulp of double.
double LogD(double x) {
    constexpr double Lg1 = 6.666666666666735130e-01, Lg2 = 3.999999999940941908e-01,
                     Lg3 = 2.857142874366239149e-01, Lg4 = 2.222219843214978396e-01,
                     Lg5 = 1.818357216161805012e-01, Lg6 = 1.531383769920937332e-01,
                     Lg7 = 1.479819860511658591e-01;
    uint64_t bits = std::bit_cast<uint64_t>(x);
    int k = int(bits >> 52) - 1023;  // float arguments are normal doubles
    bits = (bits & 0x000fffffffffffffull) | 0x3ff0000000000000ull;
    double m = std::bit_cast<double>(bits);  // [1, 2)
    if (m > 0x1.6a09e667f3bcdp+0) {  // sqrt(2)
        m *= 0.5;
        ++k;
    }
    const double f = m - 1.0;  // exact
    const double dk = k;
    if (f == 0) return dk * kLn2Hi + dk * kLn2Lo;
    const double hfsq = 0.5 * f * f;
    const double s = f / (2.0 + f);
    const double z = s * s, w = z * z;
    const double t1 = w * (Lg2 + w * (Lg4 + w * Lg6));
    const double t2 = z * (Lg1 + w * (Lg3 + w * (Lg5 + w * Lg7)));
    const double R = t2 + t1;
    return dk * kLn2Hi - ((hfsq - (s * (hfsq + R) + dk * kLn2Lo)) - f);
}

// Whether a finite float is a whole number, and if so whether it is odd.
bool IsInteger(float y) { return std::truncf(y) == y; }
bool IsOddInteger(float y) {
    if (!IsInteger(y) || std::fabs(y) >= 0x1p24f) return false;
    return (int32_t(y) & 1) != 0;
}

}  // namespace

float Sin(float x) {
    if (!std::isfinite(x)) return x - x;
    const float a = std::fabs(x);
    if (x == 0) return x;  // keeps the sign of zero
    if (a < 0.78539816f) return float(SinKernel(double(x)));
    int q;
    const double r = ReduceHalfPi(a, q);
    const double v = SinQuadrant(r, q);
    return float(x < 0 ? -v : v);
}

float Cos(float x) {
    if (!std::isfinite(x)) return x - x;
    const float a = std::fabs(x);
    if (a < 0.78539816f) return float(CosKernel(double(a)));
    int q;
    const double r = ReduceHalfPi(a, q);
    return float(SinQuadrant(r, q + 1));
}

void SinCos(float x, float& s, float& c) {
    s = Sin(x);
    c = Cos(x);
}

float Tan(float x) {
    if (!std::isfinite(x)) return x - x;
    const float a = std::fabs(x);
    if (x == 0) return x;
    int q = 0;
    const double r = a < 0.78539816f ? double(a) : ReduceHalfPi(a, q);
    const double v = (q & 1) ? -CosKernel(r) / SinKernel(r) : SinKernel(r) / CosKernel(r);
    return float(x < 0 ? -v : v);
}

float Asin(float x) {
    if (x != x) return x;
    if (std::fabs(x) > 1) return float(kNaN);
    const double xd = x;
    return float(Atan2D(xd, std::sqrt((1.0 - xd) * (1.0 + xd))));
}

float Acos(float x) {
    if (x != x) return x;
    if (std::fabs(x) > 1) return float(kNaN);
    const double xd = x;
    return float(Atan2D(std::sqrt((1.0 - xd) * (1.0 + xd)), xd));
}

float Atan(float x) { return float(AtanD(double(x))); }

float Atan2(float y, float x) { return float(Atan2D(double(y), double(x))); }

float Exp(float x) {
    if (x != x) return x;
    if (x > 89.0f) return float(kInf);
    if (x < -104.0f) return 0.0f;
    return float(ExpD(double(x)));
}

float Exp2(float x) {
    if (x != x) return x;
    if (x > 129.0f) return float(kInf);
    if (x < -151.0f) return 0.0f;
    return float(Exp2D(double(x)));
}

float Log(float x) {
    if (x != x || x == float(kInf)) return x;
    if (x == 0) return -float(kInf);
    if (x < 0) return float(kNaN);
    return float(LogD(double(x)));
}

float Log2(float x) {
    if (x != x || x == float(kInf)) return x;
    if (x == 0) return -float(kInf);
    if (x < 0) return float(kNaN);
    // A power of two gives its exponent exactly.
    const uint32_t bits = std::bit_cast<uint32_t>(x);
    if ((bits & 0x7fffff) == 0 && (bits >> 23) != 0) return float(int(bits >> 23) - 127);
    return float(LogD(double(x)) * kInvLn2);
}

float Log10(float x) {
    if (x != x || x == float(kInf)) return x;
    if (x == 0) return -float(kInf);
    if (x < 0) return float(kNaN);
    constexpr double kInvLn10 = 4.34294481903251816668e-01;
    return float(LogD(double(x)) * kInvLn10);
}

float Pow(float x, float y) {
    if (y == 0 || x == 1) return 1.0f;
    if (x != x || y != y) return x + y;
    const bool yOdd = IsOddInteger(y);
    if (std::isinf(y)) {
        const float ax = std::fabs(x);
        if (ax == 1) return 1.0f;
        return (ax > 1) == (y > 0) ? float(kInf) : 0.0f;
    }
    if (x == 0) {
        if (y < 0) return yOdd ? (std::signbit(x) ? -float(kInf) : float(kInf)) : float(kInf);
        return yOdd ? x : 0.0f;
    }
    if (std::isinf(x)) {
        const bool negative = x < 0 && yOdd;
        const float v = y < 0 ? 0.0f : float(kInf);
        return negative ? -v : v;
    }
    bool negate = false;
    if (x < 0) {
        if (!IsInteger(y)) return float(kNaN);
        negate = yOdd;
        x = -x;
    }
    // 2^(y log2 x): y * log2(x) carries a relative error below 2^-51, which |y log2 x| <= 160
    // turns into a relative error below 2^-43 of the result.
    double t = double(y) * (LogD(double(x)) * kInvLn2);
    if (t > 200) t = 200;
    if (t < -200) t = -200;
    const float v = float(Exp2D(t));
    return negate ? -v : v;
}

float Hypot(float x, float y) {
    if (std::isinf(x) || std::isinf(y)) return float(kInf);
    if (x != x || y != y) return x + y;
    const double xd = x, yd = y;
    return float(std::sqrt(xd * xd + yd * yd));  // the squares are exact in double
}

}  // namespace nl::detmath
