/*
 * Checks a set of static helpers, mostly by running tables of inputs against exact expected
 * results: number and clock formatting, parsing, rounding, random picks, a stored install code,
 * time stamps and sprite sizing. The random generator, preference store and time zone are shared
 * by the whole process, so tests seed, open or set them first, and the time fixture puts the old
 * zone back. The time fixture builds on the plain one, while the image fixture adds a harness
 * because it needs a real game object.
 */
#include "services/Util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <set>

#include "platform/core/Log.h"
#include "platform/headless/Harness.h"
#include "platform/prefs/PrefStore.h"
#include "platform/render/Texture.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"

namespace nl {
namespace {

class UtilTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        // A fixed seed makes every run draw the same numbers, so checks on random results cannot
        // pass once and fail the next time.
        Util::SetRandomSeed(20240601);
    }
    void TearDown() override { Log::SetEcho(true); }
};

TEST_F(UtilTest, SeparateMoneyGroupsIntegerDigits) {
    struct Row {
        // True selects the whole-number form, false the form with two decimals. Groups of interval
        // digits are counted from the right, so 5 splits 123456789 into 1234 and 56789.
        double num;
        bool isInt;
        int interval;
        const char* expected;
    };
    const Row rows[] = {
        {999, true, 3, "999"},
        {1000, true, 3, "1,000"},
        {1234567, true, 3, "1,234,567"},
        {123456789, true, 5, "1234,56789"},  // the yen form groups by 5
        {0, true, 3, "0"},
        {1234.56, true, 3, "1,234"},       // the whole-number form shows the integer part only
        {-123, true, 3, "-123"},           // the sign is never grouped
        {-1234567, true, 3, "-1,234,567"},
        {1234.5, false, 3, "1,234.50"},
        {0, false, 3, "0.00"},
        {999.999, false, 3, "1,000.00"},   // two decimals, rounded before grouping
        {-1234.5, false, 3, "-1,234.50"},
    };
    for (const Row& r : rows) EXPECT_EQ(Util::SeparateMoney(r.num, r.isInt, r.interval), r.expected) << r.num;
    EXPECT_EQ(Util::IntToStrSeparate(0), "0");
    EXPECT_EQ(Util::IntToStrSeparate(1234567), "1,234,567");
    EXPECT_EQ(Util::IntToStrSeparate(-1000), "-1,000");
}

TEST_F(UtilTest, ParseHtmlString) {
    LogCapture log;
    EXPECT_EQ(Util::ParseHtmlString("#FF0000"), Color(1, 0, 0, 1));
    // Eight digits carry alpha in the last pair: hex 80 is 128. Six digits leave the colour
    // opaque.
    EXPECT_EQ(Util::ParseHtmlString("#ff000080"), Color::FromBytes(255, 0, 0, 128));
    EXPECT_EQ(Util::ParseHtmlString(""), Color::White());
    EXPECT_FALSE(log.Contains("字符串没加#"));

    // A missing # costs one warning, but the colour is still read. Input that cannot be parsed
    // falls back to White, the same answer as for an empty string.
    EXPECT_EQ(Util::ParseHtmlString("FFE01A"), Color::FromBytes(0xFF, 0xE0, 0x1A));
    EXPECT_EQ(log.Count("字符串没加#"), 1);
    EXPECT_EQ(log.Lines().back().level, LogLevel::Warning);

    for (const char* bad : {"#GGGGGG", "#FFF", "#FF00000", "red", "#"}) EXPECT_EQ(Util::ParseHtmlString(bad), Color::White()) << bad;
}

TEST_F(UtilTest, TryParseStringToIntArray) {
    struct Row {
        const char* input;
        bool ok;
        std::vector<int> result;
    };
    const Row rows[] = {
        {"1|2|3", true, {1, 2, 3}},
        {"0|1", true, {0, 1}},
        {"-1| 2 |+3", true, {-1, 2, 3}},
        {"1|a|3", false, {1, 0, 0}},
        {"1||3", false, {1, 0, 0}},
        {"10|99999999999", false, {10, 0}},  // out of int range
        {"5", false, {}},                    // a single number has no "|"
        {"", false, {}},
    };
    for (const Row& r : rows) {
        // The result gets one slot per piece, and parsing stops at the first bad one, leaving the
        // rest at 0: "1|a|3" gives 1, 0, 0 although the 3 is valid. Without a separator the result
        // is empty.
        std::vector<int> result = {7, 7, 7, 7, 7};  // whatever was there is dropped
        EXPECT_EQ(Util::TryParseStringToIntArray(r.input, result), r.ok) << r.input;
        EXPECT_EQ(result, r.result) << r.input;
    }
}

TEST_F(UtilTest, KeepDecimalPlacesRoundsExactHalvesToEven) {
    struct Row {
        int digit;
        double num;
        double expected;
    };
    // A tie goes to the even digit: 2.675 lies between 2.67 and 2.68 and becomes 2.68, while 2.665
    // becomes 2.66. 1.2351 is past the tie and simply rounds up. Negative numbers follow the same
    // rule, so -2.5 gives -2.
    const Row rows[] = {
        {2, 2.675, 2.68}, {2, 2.665, 2.66}, {0, 2.5, 2},      {0, 3.5, 4},      {0, -2.5, -2},
        {2, 1.005, 1.0},  {2, 1.2351, 1.24}, {1, 0.96, 1.0},   {2, 9.995, 10.0}, {1, 0.05, 0.0},
        {1, -0.15, -0.2}, {2, 3.14159, 3.14}, {3, 1.5, 1.5},   {2, -1.006, -1.01},
    };
    for (const Row& r : rows) EXPECT_DOUBLE_EQ(Util::KeepDecimalPlacesToNumber(r.digit, r.num), r.expected) << r.num;
    // The float overload keeps the tie rule: 2.25 goes down to 2.2 and 2.35 up to 2.4.
    EXPECT_FLOAT_EQ(Util::KeepDecimalPlacesToNumber(1, 2.25f), 2.2f);
    EXPECT_FLOAT_EQ(Util::KeepDecimalPlacesToNumber(1, 2.35f), 2.4f);
    EXPECT_FLOAT_EQ(Util::KeepDecimalPlacesToNumber(1, 2.36f), 2.4f);
}

TEST_F(UtilTest, SmallNumberHelpers) {
    // This is not plain rounding up to a multiple of five: 0 and 10 move on to 5 and 15, while 15
    // and 105 stay. In between, 12 goes to 15 and 17 to 20.
    const std::pair<int, int> fives[] = {{15, 15}, {12, 15}, {10, 15}, {0, 5}, {17, 20}, {19, 20}, {105, 105}};
    for (auto [n, expected] : fives) EXPECT_EQ(Util::GetMultipleFive(n), expected) << n;

    LogCapture log;
    EXPECT_FLOAT_EQ(Util::StringDecimalConversion("12.34"), 12.34f);
    EXPECT_FLOAT_EQ(Util::StringDecimalConversion("7"), 7.0f);
    // Text after a second dot is ignored. An empty string gives 0 silently, whereas text that is
    // no number gives 0 and a warning.
    EXPECT_FLOAT_EQ(Util::StringDecimalConversion("1.2.3"), 1.2f);
    EXPECT_FLOAT_EQ(Util::StringDecimalConversion("-1.5"), -1.5f);
    EXPECT_FLOAT_EQ(Util::StringDecimalConversion(""), 0.0f);
    EXPECT_FALSE(log.Contains("StringDecimalConversion"));
    EXPECT_FLOAT_EQ(Util::StringDecimalConversion("abc"), 0.0f);
    EXPECT_TRUE(log.Contains("is not a decimal number"));

    // The first argument is the number of decimals to split off: 12345 / 100 = 123.45.
    EXPECT_DOUBLE_EQ(Util::ConvertToDecimal(2, 12345), 123.45);
    EXPECT_FLOAT_EQ(Util::ConvertToFloat(1, 25), 2.5f);
    EXPECT_NEAR(Util::KmhToMph(100), 62.1371f, 1e-4);
    EXPECT_NEAR(Util::KmToMiles(42.195f), 26.2188f, 1e-3);
    // Byte alpha is divided by 255, so 51 gives 0.2, and the result is held within 0 to 1.
    EXPECT_FLOAT_EQ(Util::ConvertToFloatAlpha(51), 0.2f);
    EXPECT_FLOAT_EQ(Util::ConvertToFloatAlpha(510), 1.0f);
    EXPECT_FLOAT_EQ(Util::ConvertToFloatAlpha(-5), 0.0f);
    EXPECT_FLOAT_EQ(Util::ScaleValue(5, 0, 10, 100, 200), 150);
    // With equal source bounds there is no width to divide by, so the lower target bound comes
    // back.
    EXPECT_FLOAT_EQ(Util::ScaleValue(5, 3, 3, 100, 200), 100);  // empty source range

    // Only angles above 180 are turned back by 360. The boundary 180 stays, and negative angles
    // are left alone, even -270.
    EXPECT_FLOAT_EQ(Util::NormalizeAngle(270), -90);
    EXPECT_FLOAT_EQ(Util::NormalizeAngle(180), 180);
    EXPECT_FLOAT_EQ(Util::NormalizeAngle(-270), -270);
    // Full turns are removed before clamping: 370 becomes 10, which lies inside the range.
    // Clamping first would have given 20.
    EXPECT_FLOAT_EQ(Util::ClampAngle(370, -10, 20), 10);
    EXPECT_FLOAT_EQ(Util::ClampAngle(-370, -20, 20), -10);
    EXPECT_FLOAT_EQ(Util::ClampAngle(50, 0, 30), 30);
    // The angle is in degrees from the x axis: at 90 the distance of 2 goes wholly into y, 2 + 2 =
    // 4. The input z of 5 is not kept.
    const Vec3 p = Util::GetNewPoint(Vec3(1, 2, 5), 90, 2);
    EXPECT_NEAR(p.x, 1, 1e-5);
    EXPECT_NEAR(p.y, 4, 1e-5);
    EXPECT_EQ(p.z, 0);
}

TEST_F(UtilTest, ClockFormats) {
    const std::pair<int, const char*> hms[] = {
        {0, "0D:00H:00M:00S"},        {-5, "0D:00H:00M:00S"},       {59, "00H:00M:59S"},
        {3661, "01H:01M:01S"},        {86399, "23H:59M:59S"},       {86400, "01D:00H:00M:00S"},
        {90061, "01D:01H:01M:01S"},   {100 * 86400, "100D:00H:00M:00S"},
    };
    // The day part appears only from 86400 s on, except that zero and negative times share one
    // fixed text with 0D.
    for (auto [t, expected] : hms) EXPECT_EQ(Util::Get_HMS_Time(t), expected) << t;
    // Whole hours are dropped, so 3661 s reads as 1 minute 1 second. Positive times start with a
    // space and zero does not; callers that compare or align the text must expect this.
    const std::pair<int, const char*> ms[] = {{0, "00M:00S"}, {59, " 00M:59S"}, {3661, " 01M:01S"}, {7199, " 59M:59S"}};
    for (auto [t, expected] : ms) EXPECT_EQ(Util::Get_MS_Time(t), expected) << t;
}

TEST_F(UtilTest, StringFormatAndReplacements) {
    EXPECT_EQ(Util::StringFormat("  系统内存大小: {0},QualityLevel: {1},vSyncCount: {2},targetFrameRate: {3}", 4096, 1, 1, 60),
              "  系统内存大小: 4096,QualityLevel: 1,vSyncCount: 1,targetFrameRate: 60");
    // d2 is a minimum width: 1 is padded to 01, but 345 keeps all its digits.
    EXPECT_EQ(Util::StringFormat("{0:d2}:{1:d2}:{2:d2}", 1, 2, 345), "01:02:345");
    EXPECT_EQ(Util::StringFormat("{0:F2} {1:N0} {2:#,###0}", 3.14159, 1234567.0, 9876543), "3.14 1,234,567 9,876,543");
    EXPECT_EQ(Util::StringFormat("{0} {1} {2} {{x}}", 0.1f, true, std::string("s")), "0.1 True s {x}");
    LogCapture log;
    // A placeholder without an argument stays in the text and is logged, so a wrong call still
    // returns a readable string.
    EXPECT_EQ(Util::StringFormat("{0} {3}", 1), "1 {3}");
    EXPECT_TRUE(log.Contains("no argument for {3}"));

    EXPECT_EQ(Util::ReplaceStr("a-b-c", "-", "+"), "a+b+c");
    EXPECT_EQ(Util::ReplaceStr("abc", "", "+"), "abc");
    // ReplaceMatchingStr changes every match, ChangePatternStr just the first. A pattern that does
    // not compile returns the input unchanged and logs it.
    EXPECT_EQ(Util::ReplaceMatchingStr("lv12 lv3", "lv(\\d+)", "L$1"), "L12 L3");
    EXPECT_EQ(Util::ChangePatternStr("lv12 lv3", "lv(\\d+)", "L$1"), "L12 lv3");
    EXPECT_EQ(Util::ReplaceMatchingStr("keep", "(", "x"), "keep");
    EXPECT_TRUE(log.Contains("bad pattern"));
}

TEST_F(UtilTest, RandomPicksRepeatWithTheSeedAndKeepTheirRules) {
    Util::SetRandomSeed(7);
    const std::string code = Util::GetRandomCode(32);
    Util::SetRandomSeed(7);
    EXPECT_EQ(Util::GetRandomCode(32), code);
    EXPECT_EQ(code.size(), 32u);
    EXPECT_EQ(code.find_first_not_of(Util::kCodeAlphabet), std::string::npos);
    EXPECT_EQ(Util::GetRandomCode(0), "");

    auto sorted = [](std::vector<int> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    const std::vector<int> ten = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    EXPECT_EQ(sorted(Util::GetRandomSequence(10, 10)), ten);
    EXPECT_EQ(Util::GetRandomSequence(5, 8).size(), 5u);  // never more than there are
    std::vector<int> shuffled = ten;
    // The shuffle works in place and returns a reference to the same vector, so the caller's own
    // order is lost.
    EXPECT_EQ(&Util::GetRandomNum(shuffled), &shuffled);
    EXPECT_EQ(sorted(shuffled), ten);

    // Each item goes in at [0, count): with two items the second always lands in front.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Util::RandomSortList<std::string>({"a", "b"}), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(sorted(Util::RandomSortList(ten)), ten);

    EXPECT_EQ(Util::GetIntArrToRandomNum({}), 0);
    EXPECT_EQ(Util::GetIntArrToRandomNum({42}), 42);

    // The last argument is the number to leave out, but just one of the two 2s goes, so 1, 2 and 3
    // remain. Asking for more than remain gives an empty list, not a shorter one.
    EXPECT_EQ(sorted(Util::SelectRandomDistinctNumbers({1, 2, 3, 2}, 3, 2)), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(Util::SelectRandomDistinctNumbers({1, 2, 3, 2}, 4, 2).empty());  // only 3 left
    EXPECT_EQ(sorted(Util::SelectRandomDistinctNumbers(5, 4, 2)), (std::vector<int>{0, 1, 3, 4}));

    for (int i = 0; i < 50; ++i) {
        // The first two weights are 0 and can never win, so all 50 draws must land on index 2.
        EXPECT_EQ(Util::ProbabilityChoose(std::vector<int>{0, 0, 7}, 7, false), 2);
        // Subtracting: r in 0..3 gives 0 (r ≤ 0 after the first weight), 4..6 gives 1.
        const int pick = Util::ProbabilityChoose(std::vector<int>{3, 4}, 7, true);
        EXPECT_TRUE(pick == 0 || pick == 1) << pick;
        const double d = Util::NextDouble(-1.5, 2.5);
        EXPECT_GE(d, -1.5);
        EXPECT_LT(d, 2.5);
    }
    EXPECT_EQ(Util::ProbabilityChoose(std::vector<int>{}, 10, false), 0);
    // The upper bound is exclusive, yet an empty range returns the bound itself instead of
    // failing.
    EXPECT_EQ(Util::NextDouble(3, 3), 3);

    std::set<int> signs;
    for (int i = 0; i < 100; ++i) signs.insert(Util::ClampSign());
    EXPECT_EQ(signs, (std::set<int>{-1, 1}));

    // Weighted picks follow the weights: with state false, index i wins weight[i] / total.
    int counts[3] = {0, 0, 0};
    // Expected counts are weight / 100 × 3000, so 300, 900 and 1800. The margins are over three
    // standard deviations wide, and the seed set above makes the outcome repeat.
    for (int i = 0; i < 3000; ++i) ++counts[Util::ProbabilityChoose(std::vector<int>{10, 30, 60}, 100, false)];
    EXPECT_NEAR(counts[0], 300, 60);
    EXPECT_NEAR(counts[1], 900, 90);
    EXPECT_NEAR(counts[2], 1800, 90);
    LogCapture log;
    // The passed total of 2 differs from the real sum of 2.5. That is logged, but a pick is still
    // made, and the zero weight cannot win it.
    EXPECT_EQ(Util::ProbabilityChoose(std::vector<float>{0.0f, 2.5f}, 2.0f, false), 1);
    EXPECT_TRUE(log.Contains("weight sum: 2.5"));
}

TEST_F(UtilTest, VersionRandomCodeLivesAsLongAsTheInstall) {
    // mkdtemp writes the generated name over the X characters, so the pattern must be a writable
    // array and not a string literal.
    char pattern[] = "/tmp/nl_util_XXXXXX";
    const std::string dir = mkdtemp(pattern);
    ASSERT_TRUE(PrefStore::Open(dir));
    const std::string code = Util::VersionRandomCode(8);
    EXPECT_EQ(code.size(), 8u);
    // The first call creates the code and stores it under this key; later calls return the stored
    // one as long as it is not empty.
    EXPECT_EQ(PrefStore::GetString("VER968f673a7801"), code);
    EXPECT_EQ(Util::VersionRandomCode(8), code);

    PrefStore::Close();  // next start: read back from the file, already saved
    ASSERT_TRUE(PrefStore::Open(dir));
    EXPECT_EQ(Util::VersionRandomCode(8), code);

    PrefStore::DeleteAll();  // a reinstall
    const std::string fresh = Util::VersionRandomCode(8);
    EXPECT_NE(fresh, code);
    EXPECT_EQ(fresh.size(), 8u);

    PrefStore::SetString("VER968f673a7801", "");  // an empty stored code counts as none
    EXPECT_EQ(Util::VersionRandomCode(8).size(), 8u);
    // The store is closed before its folder is deleted, so it is not left open on a path that no
    // longer exists.
    PrefStore::Close();
    std::filesystem::remove_all(dir);
}

// Time conversions in a fixed zone: New York (base offset −5 h, daylight saving −4 h).
class UtilTimeTest : public UtilTest {
protected:
    void SetUp() override {
        UtilTest::SetUp();
        if (const char* tz = std::getenv("TZ")) savedTz = tz;
        // This is a POSIX rule, with daylight saving from the second Sunday of March to the first
        // Sunday of November, so the tests do not depend on the machine's zone or its zone files.
        SetZone("EST5EDT,M3.2.0,M11.1.0");
    }
    void TearDown() override {
        // A variable that was unset before must be removed again; setting it to an empty string
        // would not be the same state.
        if (savedTz) setenv("TZ", savedTz->c_str(), 1);
        else unsetenv("TZ");
        tzset();
        UtilTest::TearDown();
    }
    static void SetZone(const char* tz) {
        setenv("TZ", tz, 1);
        // The C library reads TZ again on tzset(), so each change of the variable needs this call
        // to take effect.
        tzset();
    }
    std::optional<std::string> savedTz;
};

TEST_F(UtilTimeTest, StampsUseTheBaseOffsetOfTheZone) {
    EXPECT_EQ(DateTime::LocalBaseUtcOffset(), -5 * 3600 * DateTime::kTicksPerSecond);
    // 1970-01-01 00:00 local is 5 h after the shifted epoch 1969-12-31 19:00.
    EXPECT_EQ(Util::ConvertTimestamp(DateTime(1970, 1, 1), 1), 18000);
    // The second argument picks the unit: 0 gives milliseconds, 1 gives seconds, and the 2 tried
    // next is no unit and gives 0.
    EXPECT_EQ(Util::ConvertTimestamp(DateTime(1970, 1, 1), 0), 18000000);
    EXPECT_EQ(Util::ConvertTimestamp(DateTime(1970, 1, 1), 2), 0);
    // Summer: still the base offset, not the daylight-saving one.
    EXPECT_EQ(Util::ConvertTimestamp(DateTime(2024, 7, 1, 12, 0, 0), 1), 1719835200 + 18000);

    EXPECT_EQ(Util::GetTime(0, false).ToString(), "1969-12-31 19:00:00");
    // True means the stamp is in milliseconds: 86400000 is one day, so the result is 19:00 a day
    // later.
    EXPECT_EQ(Util::GetTime(86400000, true).ToString(), "1970-01-01 19:00:00");
    for (long long stamp : {0LL, 1700000000LL, 1719853200LL})
        EXPECT_EQ(Util::ConvertTimestamp(Util::GetTime(stamp, false), 1), stamp);

    // Stamp 0 is 19:00 local time, which leaves 5 h, or 18000 s, until midnight. In UTC, stamp
    // 3600 is 01:00 and leaves 23 h.
    EXPECT_EQ(Util::GetOneDaySurplusTime(0), 86400 - 19 * 3600);
    SetZone("UTC0");
    EXPECT_EQ(Util::GetOneDaySurplusTime(3600), 82800);
    // Southern hemisphere: daylight saving in January; the base offset is the winter one.
    SetZone("AEST-10AEDT,M10.1.0,M4.1.0/3");
    EXPECT_EQ(DateTime::LocalBaseUtcOffset(), 10 * 3600 * DateTime::kTicksPerSecond);
}

TEST_F(UtilTimeTest, NowStampsAndSameDay) {
    const long long seconds = Util::GetTimeStamp(false);
    // The clock can tick between the two readings, so they are compared with a margin of 2 s.
    EXPECT_NEAR(static_cast<double>(seconds), static_cast<double>(std::time(nullptr)), 2);
    EXPECT_NEAR(static_cast<double>(Util::GetTimeStamp(true)) / 1000, static_cast<double>(seconds), 2);

    const DateTime now = DateTime::Now();
    EXPECT_TRUE(Util::IsSameDay(now));
    EXPECT_FALSE(Util::IsSameDay(now.AddDays(-1)));
    EXPECT_FALSE(Util::IsSameDay(now.AddDays(1)));
    // The text form is month/day/year without leading zeros. Text that cannot be read as a date
    // counts as another day instead of raising an error.
    const std::string today =
        std::to_string(now.Month()) + "/" + std::to_string(now.Day()) + "/" + std::to_string(now.Year());
    EXPECT_TRUE(Util::IsSameDay(today));
    EXPECT_FALSE(Util::IsSameDay(std::string("1/1/2000")));
    EXPECT_FALSE(Util::IsSameDay(std::string("garbage")));
    // Only the time of day counts: 1 × 3600 + 2 × 60 + 3 = 3723, whatever the date.
    EXPECT_EQ(Util::IntoSecond(DateTime(2024, 3, 1, 1, 2, 3)), 3723);
}

TEST_F(UtilTimeTest, DateTimeCalendarAndZones) {
    const DateTime leap(2024, 2, 29, 13, 45, 30, 250);
    EXPECT_EQ(leap.Year(), 2024);
    EXPECT_EQ(leap.Month(), 2);
    EXPECT_EQ(leap.Day(), 29);
    EXPECT_EQ(leap.Hour(), 13);
    EXPECT_EQ(leap.Minute(), 45);
    EXPECT_EQ(leap.Second(), 30);
    EXPECT_EQ(leap.Millisecond(), 250);
    EXPECT_EQ(leap.AddDays(1).ToString(), "2024-03-01 13:45:30");
    EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), DateTime::kUnixEpochTicks);
    EXPECT_EQ(DateTime(2024, 1, 1).DayOfWeek(), 1);  // a Monday
    // Values past the end of a month or year carry over: January 32 is February 1, and month 13 is
    // January of the next year.
    EXPECT_EQ(DateTime(2024, 1, 32), DateTime(2024, 2, 1));
    EXPECT_EQ(DateTime(2024, 13, 1), DateTime(2025, 1, 1));

    // Unlike the stamp helpers, this conversion applies daylight saving: noon UTC is 08:00 in July
    // but 07:00 in January.
    const DateTime utc(2024, 7, 1, 12, 0, 0, 0, DateTimeKind::Utc);
    const DateTime local = utc.ToLocalTime();
    EXPECT_EQ(local.ToString(), "2024-07-01 08:00:00");  // daylight saving: −4 h
    EXPECT_EQ(local.ToUniversalTime(), utc);
    EXPECT_EQ(DateTime(2024, 1, 1, 12, 0, 0, 0, DateTimeKind::Utc).ToLocalTime().Hour(), 7);
}

}  // namespace
}  // namespace nl

namespace nl {
namespace {

/// A 200×100 image rectangle (anchors together, so the size is its size delta).
struct ImageRect : ::testing::Test {
    Harness h;
    RectTransform* rect = nullptr;
    void SetUp() override {
        Log::SetEcho(false);
        // The object is created with a RectTransform as its transform, which is why the cast
        // succeeds; with a plain transform it would give null.
        rect = dynamic_cast<RectTransform*>(&GameObject::CreateWith<RectTransform>("img")->transform());
    }
    void TearDown() override { Log::SetEcho(true); }
    Vec2 Size() const { return Vec2(rect->rect().width, rect->rect().height); }
};

TEST_F(ImageRect, SetSpriteFitsByTheCurrentRatioOrTheSprites) {
    struct Row {
        Vec2 size;
        const char* type;
        Vec2 want;  // after SetSprite(rect, type, 250)
    };
    const Row rows[] = {
        {{200, 100}, "W", {250, 125}},
        {{200, 100}, "H", {500, 250}},
        {{100, 100.5f}, "X", {250, 250}},  // nearly square: square whatever the type
        {{200, 100}, "X", {200, 100}},     // other types change nothing
    };
    for (const Row& r : rows) {
        // The size is set afresh for each row because SetSprite takes the ratio from the current
        // rectangle. "W" fixes the width at 250 and gives height 250 × 100 / 200 = 125; "H" fixes
        // the height and gives width 500.
        rect->SetSizeDelta(r.size);
        Util::SetSprite(*rect, r.type, 250);
        EXPECT_NEAR(Size().x, r.want.x, 0.01f) << r.type << " " << r.size.x;
        EXPECT_NEAR(Size().y, r.want.y, 0.01f) << r.type << " " << r.size.x;
    }

    auto sprite = Util::Texture2DToSprite(std::make_shared<Texture>(64, 32));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->rect.width, 64);
    EXPECT_EQ(sprite->pivot, Vec2(0.5f));
    EXPECT_EQ(Util::Texture2DToSprite(nullptr), nullptr);
    // This overload takes its ratio from the sprite, so the size left by the last table row has no
    // influence.
    Util::SetSprite(*rect, *sprite, 50.0f);  // height 50, width by the sprite's 2:1
    EXPECT_NEAR(Size().x, 100, 0.01f);
    EXPECT_NEAR(Size().y, 50, 0.01f);
    LogCapture log;
    Util::SetSprite(*rect, *sprite, "H", 80);
    EXPECT_NEAR(Size().x, 160, 0.01f);
    // The log holds the sprite's width, height and height / width: 32 / 64 = 0.5. Height 80 at
    // that ratio gives width 160.
    EXPECT_TRUE(log.Contains("64==32==0.5"));
}

TEST_F(ImageRect, ScreenPointToTheRectanglesOwnSpace) {
    rect->SetSizeDelta(Vec2(200, 100));
    rect->SetPosition(Vec3(300, 400, 0));
    Vec2 local;
    // Without a camera the result is the offset from the rectangle's position: 350 - 300 = 50 and
    // 390 - 400 = -10.
    ASSERT_TRUE(Util::ScreenPointToLocalPointInRectangle(*rect, Vec2(350, 390), nullptr, local));
    EXPECT_NEAR(local.x, 50, 1e-3f);
    EXPECT_NEAR(local.y, -10, 1e-3f);
}

}  // namespace
}  // namespace nl
