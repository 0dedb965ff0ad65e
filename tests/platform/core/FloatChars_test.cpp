#include <bit>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <system_error>

#include <gtest/gtest.h>

#include "platform/core/FloatChars.h"

namespace nl {
namespace {

struct Parsed {
    double value = -12345.0;  // untouched marker
    std::errc ec{};
    size_t used = 0;
};

Parsed ParseDouble(const std::string& text) {
    Parsed r;
    const auto [ptr, ec] = FloatFromChars(text.data(), text.data() + text.size(), r.value);
    r.ec = ec;
    r.used = static_cast<size_t>(ptr - text.data());
    return r;
}

TEST(FloatCharsTest, ReadsWhatFromCharsReadsAndStopsWhereItStops) {
    struct Case {
        const char* text;
        double value;     // expected value (ignored when not ok)
        size_t used;      // characters read
        std::errc ec;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {"0", 0.0, 1, {}},
        {"-0", -0.0, 2, {}},
        {"1.5", 1.5, 3, {}},
        {"-2.25e2", -225.0, 7, {}},
        {"12.", 12.0, 3, {}},
        {".5", 0.5, 2, {}},
        {"000123.4500", 123.45, 11, {}},
        {"1e+3x", 1000.0, 4, {}},
        {"1E-2", 0.01, 4, {}},
        {"3e", 3.0, 1, {}},           // a bare exponent mark is not part of the number
        {"3e+", 3.0, 1, {}},
        {"2.5px", 2.5, 3, {}},
        {"inf", inf, 3, {}},
        {"-Infinity", -inf, 9, {}},
        {"infinit", inf, 3, {}},
        {"0.1", 0.1, 3, {}},
        {"1e22", 1e22, 4, {}},
        {"1e23", 1e23, 4, {}},        // past the exact powers: the slow path
        {"123456789012345678901234567890", 123456789012345678901234567890.0, 30, {}},
        {"2.2250738585072014e-308", 2.2250738585072014e-308, 23, {}},  // smallest normal
        {"1.7976931348623157e308", 1.7976931348623157e308, 22, {}},
        {"1e309", 0, 5, std::errc::result_out_of_range},
        {"-1e99999999999999999999", 0, 23, std::errc::result_out_of_range},
        {"1e-400", 0, 6, std::errc::result_out_of_range},
        {"0e-400", 0.0, 6, {}},       // zero is zero whatever its exponent
        {"", 0, 0, std::errc::invalid_argument},
        {"-", 0, 0, std::errc::invalid_argument},
        {".", 0, 0, std::errc::invalid_argument},
        {"+1", 0, 0, std::errc::invalid_argument},  // from_chars takes no plus sign
        {" 1", 0, 0, std::errc::invalid_argument},  // nor leading space
        {"e5", 0, 0, std::errc::invalid_argument},
        {"0x10", 0.0, 1, {}},         // general format: the hexadecimal prefix is not read
    };
    for (const Case& c : cases) {
        const Parsed r = ParseDouble(c.text);
        EXPECT_EQ(r.ec, c.ec) << c.text;
        if (c.ec == std::errc::invalid_argument) {
            EXPECT_EQ(r.used, 0u) << c.text;
        } else {
            EXPECT_EQ(r.used, c.used) << c.text;
        }
        if (c.ec == std::errc()) {
            EXPECT_EQ(std::bit_cast<std::uint64_t>(r.value), std::bit_cast<std::uint64_t>(c.value)) << c.text;
        } else {
            EXPECT_EQ(r.value, -12345.0) << c.text << " must leave the value alone";
        }
    }
    const Parsed nan = ParseDouble("-nan(ind)x");
    EXPECT_TRUE(std::isnan(nan.value));
    EXPECT_TRUE(std::signbit(nan.value));
    EXPECT_EQ(nan.used, 9u);
    EXPECT_EQ(ParseDouble("nan(").used, 3u);  // an unclosed bracket is left unread
}

// Every double and float written with enough digits reads back to the same bits, through both
// the fast path (short texts) and the slow one (17 significant digits).
TEST(FloatCharsTest, WrittenNumbersReadBackExactly) {
    std::mt19937_64 rng(7);
    for (int i = 0; i < 20000; ++i) {
        double d;
        do d = std::bit_cast<double>(rng()); while (!std::isnormal(d));
        float f;
        do f = std::bit_cast<float>(static_cast<std::uint32_t>(rng())); while (!std::isnormal(f));
        // Numbers as game texts write them: a few decimals.
        const double shortValue = static_cast<double>(static_cast<std::int64_t>(rng() % 2000001) - 1000000) / 1000.0;
        for (const char* format : {"%.17g", "%.3f"}) {
            char text[64];
            const double source = format[2] == '1' ? d : shortValue;
            std::snprintf(text, sizeof text, format, source);
            double back = 0;
            const char* end = text + std::char_traits<char>::length(text);
            const auto r = FloatFromChars(text, end, back);
            ASSERT_EQ(r.ec, std::errc()) << text;
            ASSERT_EQ(r.ptr, end) << text;
            ASSERT_EQ(std::bit_cast<std::uint64_t>(back), std::bit_cast<std::uint64_t>(source)) << text;
        }
        char text[64];
        std::snprintf(text, sizeof text, "%.9g", static_cast<double>(f));
        float back = 0;
        const auto r = FloatFromChars(text, text + std::char_traits<char>::length(text), back);
        ASSERT_EQ(r.ec, std::errc()) << text;
        ASSERT_EQ(std::bit_cast<std::uint32_t>(back), std::bit_cast<std::uint32_t>(f)) << text;
    }
}

// A float is rounded once from the decimal text, not through a double: this text lies just
// above the midpoint between two floats, while its nearest double is exactly that midpoint.
TEST(FloatCharsTest, FloatIsRoundedOnceFromTheText) {
    const std::string text = "1.00000005960464477550";  // 1 + 2^-24 + a little
    float f = 0;
    ASSERT_EQ(FloatFromChars(text.data(), text.data() + text.size(), f).ec, std::errc());
    EXPECT_EQ(f, std::nextafter(1.0f, 2.0f));
    const std::string tiny = "1e-50";
    EXPECT_EQ(FloatFromChars(tiny.data(), tiny.data() + tiny.size(), f).ec, std::errc::result_out_of_range);
}

TEST(FloatCharsTest, TheCLocaleDecimalCommaChangesNothing) {
    // A locale with a decimal comma, when the machine has one; the reading must not follow it.
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    const bool comma = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") || std::setlocale(LC_NUMERIC, "fr_FR.UTF-8");
    const Parsed r = ParseDouble("1234.5678901234567");
    std::setlocale(LC_NUMERIC, before.c_str());
    EXPECT_EQ(r.ec, std::errc());
    EXPECT_EQ(r.used, 18u);
    EXPECT_EQ(r.value, 1234.5678901234567);
    if (!comma) GTEST_LOG_(INFO) << "no decimal-comma locale installed; read with the C locale only";
}

}  // namespace
}  // namespace nl
