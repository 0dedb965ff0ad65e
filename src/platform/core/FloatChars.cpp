#include "platform/core/FloatChars.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <locale>
#include <sstream>
#include <string>
#include <system_error>

namespace nl {

namespace {

bool StartsWithNoCase(const char* p, const char* last, const char* word) {
    for (; *word; ++word, ++p) {
        if (p == last) return false;
        char c = *p;
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != *word) return false;
    }
    return true;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

/// What the scanner found: either a special value or a decimal number in parts.
struct Scanned {
    const char* end = nullptr;   ///< first character after the number; null when none was found
    bool negative = false;
    bool infinity = false;
    bool nan = false;
    std::string digits;          ///< significant digits, no leading or trailing zeros ("" for zero)
    long long exponent10 = 0;    ///< value = digits × 10^exponent10
};

Scanned Scan(const char* first, const char* last) {
    Scanned s;
    const char* p = first;
    if (p != last && *p == '-') {
        s.negative = true;
        ++p;
    }
    if (StartsWithNoCase(p, last, "inf")) {
        p += 3;
        if (StartsWithNoCase(p, last, "inity")) p += 5;
        s.infinity = true;
        s.end = p;
        return s;
    }
    if (StartsWithNoCase(p, last, "nan")) {
        p += 3;
        // "nan(chars)": the parenthesised part belongs to the number only when it is closed.
        if (p != last && *p == '(') {
            const char* q = p + 1;
            while (q != last && (IsDigit(*q) || (*q >= 'a' && *q <= 'z') || (*q >= 'A' && *q <= 'Z') || *q == '_')) ++q;
            if (q != last && *q == ')') p = q + 1;
        }
        s.nan = true;
        s.end = p;
        return s;
    }
    // value = all digits as one integer × 10^-(fraction digits); then zeros are trimmed.
    std::string all;
    long long fractionDigits = 0;
    while (p != last && IsDigit(*p)) all.push_back(*p++);
    if (p != last && *p == '.' && (!all.empty() || (p + 1 != last && IsDigit(p[1])))) {
        ++p;
        while (p != last && IsDigit(*p)) {
            all.push_back(*p++);
            ++fractionDigits;
        }
    }
    if (all.empty()) return s;  // no number: end stays null
    const size_t firstNonZero = all.find_first_not_of('0');
    if (firstNonZero != std::string::npos) {
        const size_t lastNonZero = all.find_last_not_of('0');
        s.digits = all.substr(firstNonZero, lastNonZero - firstNonZero + 1);
        s.exponent10 = static_cast<long long>(all.size() - 1 - lastNonZero) - fractionDigits;
    }
    if (p != last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        bool negativeExponent = false;
        if (q != last && (*q == '+' || *q == '-')) negativeExponent = *q++ == '-';
        if (q != last && IsDigit(*q)) {
            long long e = 0;
            for (; q != last && IsDigit(*q); ++q)
                if (e < 1'000'000'000) e = e * 10 + (*q - '0');
            s.exponent10 += negativeExponent ? -e : e;
            p = q;
        }
    }
    s.end = p;
    return s;
}

template <class F>
std::from_chars_result Convert(const char* first, const char* last, F& value) {
    const Scanned s = Scan(first, last);
    if (!s.end) return {first, std::errc::invalid_argument};
    const F sign = s.negative ? F(-1) : F(1);
    if (s.infinity) {
        value = sign * std::numeric_limits<F>::infinity();
        return {s.end, std::errc()};
    }
    if (s.nan) {
        value = std::copysign(std::numeric_limits<F>::quiet_NaN(), sign);
        return {s.end, std::errc()};
    }
    if (s.digits.empty()) {
        value = sign * F(0);
        return {s.end, std::errc()};
    }
    // Exact in one rounding when the digits and the power of ten are both exact in F.
    // (Clinger's fast path: 10^22 is the largest power exact in a double, 10^10 in a float.)
    constexpr long long kExactPower = sizeof(F) == sizeof(double) ? 22 : 10;
    constexpr std::uint64_t kExactMantissa = std::uint64_t(1) << std::numeric_limits<F>::digits;
    std::uint64_t m = 0;
    if (s.digits.size() <= 19)
        for (char c : s.digits) m = m * 10 + static_cast<std::uint64_t>(c - '0');
    if (s.digits.size() <= 19 && m <= kExactMantissa && s.exponent10 >= -kExactPower && s.exponent10 <= kExactPower) {
        F power = 1;
        for (long long i = 0; i < (s.exponent10 < 0 ? -s.exponent10 : s.exponent10); ++i) power *= F(10);
        const F magnitude = s.exponent10 < 0 ? F(m) / power : F(m) * power;
        value = sign * magnitude;
        return {s.end, std::errc()};
    }
    // Far from the exact range the magnitude is plainly outside the type.
    const long long decimalPoint = static_cast<long long>(s.digits.size()) + s.exponent10;
    if (decimalPoint > std::numeric_limits<F>::max_exponent10 + 1 ||
        decimalPoint < std::numeric_limits<F>::min_exponent10 - 1)
        return {s.end, std::errc::result_out_of_range};
    // Otherwise the stream's number reader of the classic locale rounds the canonical text.
    std::string text = s.digits + "e" + std::to_string(s.exponent10);
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    F parsed{};
    in >> parsed;
    if (in.fail() || !std::isfinite(parsed) || std::fpclassify(parsed) == FP_ZERO ||
        std::fpclassify(parsed) == FP_SUBNORMAL)
        return {s.end, std::errc::result_out_of_range};
    value = sign * parsed;
    return {s.end, std::errc()};
}

}  // namespace

std::from_chars_result FloatFromChars(const char* first, const char* last, double& value) {
    return Convert(first, last, value);
}

std::from_chars_result FloatFromChars(const char* first, const char* last, float& value) {
    return Convert(first, last, value);
}

}  // namespace nl
