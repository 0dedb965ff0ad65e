// The deterministic maths against a high-precision reference (the C library's long double
// functions: 64-bit mantissa on x86-64, 113-bit on ARM64, both far finer than float), and the bits
// they give against digests recorded from this implementation: a build on another CPU or compiler
// passes only if it computes exactly the same floats.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/detmath/DetMath.h"
#include "platform/detmath/FloatEnvironment.h"

#include <cfenv>

extern "C" float __real_powf(float, float);

namespace nl::detmath {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Every float between `lo` and `hi` (same sign, lo <= hi in magnitude) at an even stride of bit
// patterns, about `count` of them, with both ends.
std::vector<float> Sweep(float lo, float hi, int count) {
    const uint32_t a = std::bit_cast<uint32_t>(lo), b = std::bit_cast<uint32_t>(hi);
    std::vector<float> v;
    const uint32_t step = std::max<uint32_t>(1, (b - a) / uint32_t(count));
    for (uint32_t i = a; i < b; i += step) v.push_back(std::bit_cast<float>(i));
    v.push_back(hi);
    return v;
}

// Error of `got` in units in the last place of the float nearest to `ref`.
double UlpError(float got, long double ref) {
    if (std::isinf(ref)) return std::isinf(got) && (got > 0) == (ref > 0) ? 0 : 1e9;
    int ex = 0;
    std::frexp(ref, &ex);
    const long double ulp = std::ldexp(1.0L, std::max(ex - 24, -149));
    return double(std::fabs((long double)got - ref) / ulp);
}

struct Unary {
    const char* name;
    float (*fn)(float);
    long double (*ref)(long double);
    std::vector<float> inputs;
};

long double RefSin(long double x) { return sinl(x); }
long double RefCos(long double x) { return cosl(x); }
long double RefTan(long double x) { return tanl(x); }
long double RefAsin(long double x) { return asinl(x); }
long double RefAcos(long double x) { return acosl(x); }
long double RefAtan(long double x) { return atanl(x); }
long double RefExp(long double x) { return expl(x); }
long double RefExp2(long double x) { return exp2l(x); }
long double RefLog(long double x) { return logl(x); }
long double RefLog2(long double x) { return log2l(x); }
long double RefLog10(long double x) { return log10l(x); }

std::vector<float> Both(std::vector<float> v) {
    const size_t n = v.size();
    for (size_t i = 0; i < n; ++i) v.push_back(-v[i]);
    return v;
}

std::vector<Unary> UnaryCases(int n) {
    const float tiny = std::numeric_limits<float>::denorm_min(), big = std::numeric_limits<float>::max();
    auto join = [](std::vector<float> a, const std::vector<float>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    return {
        // The whole float range: small, game-sized (a few turns) and huge arguments.
        {"Sin", Sin, RefSin, Both(join(Sweep(tiny, big, n), Sweep(0.5f, 1000.0f, n)))},
        {"Cos", Cos, RefCos, Both(join(Sweep(tiny, big, n), Sweep(0.5f, 1000.0f, n)))},
        {"Tan", Tan, RefTan, Both(join(Sweep(tiny, big, n), Sweep(0.5f, 1000.0f, n)))},
        {"Asin", Asin, RefAsin, Both(Sweep(tiny, 1.0f, n))},
        {"Acos", Acos, RefAcos, Both(Sweep(tiny, 1.0f, n))},
        {"Atan", Atan, RefAtan, Both(Sweep(tiny, big, n))},
        // Up to overflow and down to the smallest denormal result.
        {"Exp", Exp, RefExp, join(Sweep(tiny, 88.72f, n), Sweep(-tiny, -103.9f, n))},
        {"Exp2", Exp2, RefExp2, join(Sweep(tiny, 127.99f, n), Sweep(-tiny, -149.9f, n))},
        {"Log", Log, RefLog, Sweep(tiny, big, n)},
        {"Log2", Log2, RefLog2, Sweep(tiny, big, n)},
        {"Log10", Log10, RefLog10, Sweep(tiny, big, n)},
    };
}

// Half an ulp is the correctly rounded result's own error; the double arithmetic underneath adds
// less than 2^-19 ulp, so nothing may pass 0.5001.
constexpr double kBoundUlp = 0.5001;

TEST(DetMath, OneArgumentFunctionsStayWithinHalfAnUlpOfTheReference) {
    for (const Unary& u : UnaryCases(40000)) {
        double worst = 0;
        float worstAt = 0;
        int exact = 0;
        for (float x : u.inputs) {
            const long double ref = u.ref(x);
            const float got = u.fn(x);
            const double e = UlpError(got, ref);
            if (e > worst) worst = e, worstAt = x;
            exact += got == float(ref);
        }
        std::printf("%-6s %zu inputs: worst %.6f ulp (at %a), %.5f %% correctly rounded\n", u.name, u.inputs.size(),
                    worst, double(worstAt), 100.0 * exact / double(u.inputs.size()));
        EXPECT_LE(worst, kBoundUlp) << u.name << " at " << worstAt;
    }
}

TEST(DetMath, TwoArgumentFunctionsStayWithinHalfAnUlpOfTheReference) {
    // Pairs from sweeps of each argument, signs and all.
    const std::vector<float> a = Both(Sweep(1e-30f, 1e30f, 300)), bases = Sweep(1e-6f, 1e6f, 300);
    const std::vector<float> exponents = Both(Sweep(1e-4f, 60.0f, 300));
    struct Binary {
        const char* name;
        float (*fn)(float, float);
        long double (*ref)(long double, long double);
        const std::vector<float>& xs;
        const std::vector<float>& ys;
    };
    const Binary cases[] = {
        {"Atan2", Atan2, [](long double y, long double x) { return atan2l(y, x); }, a, a},
        {"Pow", Pow, [](long double x, long double y) { return powl(x, y); }, bases, exponents},
        {"Hypot", Hypot, [](long double x, long double y) { return hypotl(x, y); }, a, a},
    };
    for (const Binary& b : cases) {
        double worst = 0;
        int count = 0;
        for (float x : b.xs)
            for (float y : b.ys) {
                const long double ref = b.ref(x, y);
                if (std::fabs(ref) > std::numeric_limits<float>::max()) continue;  // overflows: special cases below
                worst = std::max(worst, UlpError(b.fn(x, y), ref));
                ++count;
            }
        std::printf("%-6s %d pairs: worst %.6f ulp\n", b.name, count, worst);
        EXPECT_LE(worst, kBoundUlp) << b.name;
    }
}

TEST(DetMath, SpecialValuesFollowTheCRules) {
    struct Case {
        const char* what;
        float got, want;
    };
    const float pi = 3.14159274f, halfPi = 1.57079637f;
    const Case cases[] = {
        {"sin -0", Sin(-0.0f), -0.0f},
        {"tan -0", Tan(-0.0f), -0.0f},
        {"cos inf", Cos(kInf), kNaN},
        {"sin nan", Sin(kNaN), kNaN},
        {"asin 1", Asin(1), halfPi},
        {"acos -1", Acos(-1), pi},
        {"acos 1", Acos(1), 0},
        {"asin 1.5", Asin(1.5f), kNaN},
        {"atan inf", Atan(-kInf), -halfPi},
        {"atan2 +0 -0", Atan2(0.0f, -0.0f), pi},
        {"atan2 -0 +0", Atan2(-0.0f, 0.0f), -0.0f},
        {"atan2 -0 -1", Atan2(-0.0f, -1), -pi},
        {"atan2 1 0", Atan2(1, 0), halfPi},
        {"atan2 inf inf", Atan2(kInf, kInf), 0.785398185f},
        {"atan2 -inf -inf", Atan2(-kInf, -kInf), -2.35619450f},
        {"atan2 1 -inf", Atan2(1, -kInf), pi},
        {"atan2 nan 1", Atan2(kNaN, 1), kNaN},
        {"exp -inf", Exp(-kInf), 0},
        {"exp 89", Exp(89), kInf},
        {"exp -200", Exp(-200), 0},
        {"exp 0", Exp(0), 1},
        {"exp2 10", Exp2(10), 1024},
        {"exp2 -149", Exp2(-149), std::numeric_limits<float>::denorm_min()},
        {"log 0", Log(0), -kInf},
        {"log -1", Log(-1), kNaN},
        {"log 1", Log(1), 0},
        {"log2 1024", Log2(1024), 10},
        {"log2 denorm", Log2(std::numeric_limits<float>::denorm_min()), -149},
        {"log10 1000", Log10(1000), 3},
        {"pow nan 0", Pow(kNaN, 0), 1},
        {"pow 1 nan", Pow(1, kNaN), 1},
        {"pow -1 inf", Pow(-1, kInf), 1},
        {"pow 2 10", Pow(2, 10), 1024},
        {"pow 10 -2", Pow(10, -2), 0.01f},
        {"pow -2 3", Pow(-2, 3), -8},
        {"pow -2 0.5", Pow(-2, 0.5f), kNaN},
        {"pow -0 -1", Pow(-0.0f, -1), -kInf},
        {"pow -0 -2", Pow(-0.0f, -2), kInf},
        {"pow -0 3", Pow(-0.0f, 3), -0.0f},
        {"pow 0.5 inf", Pow(0.5f, kInf), 0},
        {"pow 2 -inf", Pow(2, -kInf), 0},
        {"pow -inf 3", Pow(-kInf, 3), -kInf},
        {"pow -inf -3", Pow(-kInf, -3), -0.0f},
        {"pow 2 200", Pow(2, 200), kInf},
        {"pow 9 0.5", Pow(9, 0.5f), 3},
        {"hypot inf nan", Hypot(kInf, kNaN), kInf},
        {"hypot 3 4", Hypot(3, 4), 5},
        {"hypot overflow", Hypot(3e38f, 3e38f), kInf},
        {"hypot no overflow", Hypot(2e38f, 2e38f), 2.82842712e38f},
    };
    for (const Case& c : cases) {
        if (std::isnan(c.want))
            EXPECT_TRUE(std::isnan(c.got)) << c.what << " gave " << c.got;
        else
            EXPECT_EQ(std::bit_cast<uint32_t>(c.got), std::bit_cast<uint32_t>(c.want)) << c.what << " gave " << c.got;
    }
}

// FNV-1a over the result bits of `count` inputs spread over [lo, hi] by bit pattern.
uint64_t Digest(const std::function<float(float)>& fn, float lo, float hi, int count) {
    uint64_t h = 1469598103934665603ull;
    for (float x : Sweep(lo, hi, count)) {
        for (float v : {fn(x), fn(-x)}) {
            h ^= std::bit_cast<uint32_t>(v);
            h *= 1099511628211ull;
        }
    }
    return h;
}

TEST(DetMath, GivesTheSameBitsOnEveryBuild) {
    // Recorded from this implementation on x86-64 (g++ and clang) and ARM64 (clang, under qemu);
    // CI runs this test on all three. A change to the functions changes these on purpose.
    struct Case {
        const char* name;
        std::function<float(float)> fn;
        float lo, hi;
        uint64_t want;
    };
    const float tiny = std::numeric_limits<float>::denorm_min();
    const Case cases[] = {
        {"Sin", Sin, tiny, 3e38f, 0x2eee375c075373f3ull},
        {"Cos", Cos, tiny, 3e38f, 0xf9198f93690826c9ull},
        {"Tan", Tan, tiny, 3e38f, 0xae68fcfb237507cfull},
        {"Asin", Asin, tiny, 1, 0x7461f43c6f07ee43ull},
        {"Acos", Acos, tiny, 1, 0x59887ea2feec1c43ull},
        {"Atan", Atan, tiny, 3e38f, 0x4be9c1abd07a51a1ull},
        {"Atan2", [](float x) { return Atan2(x, 0.75f - x); }, tiny, 3e38f, 0x3aa40024c870837cull},
        {"Exp", Exp, tiny, 104, 0x21924a65fdf9efa1ull},
        {"Exp2", Exp2, tiny, 150, 0x891c0bfd6597f994ull},
        {"Log", [](float x) { return Log(std::fabs(x)); }, tiny, 3e38f, 0xd1dd090e81be4681ull},
        {"Log2", [](float x) { return Log2(std::fabs(x)); }, tiny, 3e38f, 0x9fcebb52affe5197ull},
        {"Log10", [](float x) { return Log10(std::fabs(x)); }, tiny, 3e38f, 0x2caafee929e99bf3ull},
        {"Pow", [](float x) { return Pow(std::fabs(x) * 1e-30f + 0.5f, x * 1e-36f); }, tiny, 3e38f, 0xd2b6b02f46be7202ull},
        {"Hypot", [](float x) { return Hypot(x, 1.5f * x + 1); }, tiny, 1e38f, 0x6746d1beead35066ull},
    };
    for (const Case& c : cases) {
        const uint64_t got = Digest(c.fn, c.lo, c.hi, 50000);
        std::printf("%-6s 0x%016llxull\n", c.name, static_cast<unsigned long long>(got));
        EXPECT_EQ(got, c.want) << c.name;
    }
}

TEST(DetMath, CallsToTheCLibraryLandHere) {
    // The test program links nl_detmath, so calls to the C library's names reach the wrappers and
    // give exactly the deterministic bits; __real_powf is the C library's own, which differs from
    // the correctly rounded result in the last bit now and then (counted, to show the rerouting).
    int libraryDiffers = 0;
    for (float x : Sweep(1e-3f, 1e4f, 20000)) {
        volatile float v = x;
        EXPECT_EQ(std::bit_cast<uint32_t>(std::sin(float(v))), std::bit_cast<uint32_t>(Sin(x))) << x;
        EXPECT_EQ(std::bit_cast<uint32_t>(std::atan2(float(v), 1.5f)), std::bit_cast<uint32_t>(Atan2(x, 1.5f))) << x;
        EXPECT_EQ(std::bit_cast<uint32_t>(std::pow(float(v), 0.37f)), std::bit_cast<uint32_t>(Pow(x, 0.37f))) << x;
        float s = 0, c = 0;
        sincosf(v, &s, &c);
        EXPECT_EQ(std::bit_cast<uint32_t>(c), std::bit_cast<uint32_t>(Cos(x))) << x;
        libraryDiffers += __real_powf(x, 0.37f) != Pow(x, 0.37f);
    }
    std::printf("the C library's powf differs in %d of 20000 cases\n", libraryDiffers);
}

TEST(FloatEnvironment, RestoresRoundingAndDenormals) {
    ASSERT_TRUE(FloatEnvironment::IsDefault());
    std::fesetround(FE_UPWARD);
    EXPECT_FALSE(FloatEnvironment::IsDefault());
    FloatEnvironment::Restore();
    EXPECT_TRUE(FloatEnvironment::IsDefault());
    volatile float third = 1.0f, three = 3.0f;
    EXPECT_EQ(third / three, 0.333333343f);  // rounded to nearest again
    volatile float small = 1e-38f;
    EXPECT_GT(small / 8.0f, 0.0f);  // denormals kept
}

}  // namespace
}  // namespace nl::detmath
