/*
 * Checks how memory and locale text is parsed, and what DeviceInfo reports with and without
 * overrides. DeviceInfo's settings and the environment are shared by the whole process, so the
 * fixture saves and clears the locale variables, resets the overrides before each test and puts
 * everything back afterwards. Within a test, ResetOverrides also plays the part of a new start,
 * after which values come from the system, the environment or the data directory again.
 */
#include "platform/device/DeviceInfo.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "platform/core/Log.h"

namespace nl {
namespace {

namespace fs = std::filesystem;

class DeviceInfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        for (const char* name : kLocaleVariables) {
            // Copied into a string before unsetenv, because the pointer from getenv need not stay
            // valid once the environment changes. A variable that was not set gets no entry, which
            // lets TearDown tell unset from empty.
            if (const char* value = std::getenv(name)) saved[name] = value;
            unsetenv(name);
        }
        // Comes after the variables are cleared, so the test begins without a locale from the
        // caller's environment or an override from an earlier test.
        DeviceInfo::ResetOverrides();
    }
    void TearDown() override {
        for (const char* name : kLocaleVariables) {
            // The last argument lets setenv replace a value the test left behind. Variables
            // without a saved value are removed, not set to an empty string.
            if (saved.count(name)) setenv(name, saved[name].c_str(), 1);
            else unsetenv(name);
        }
        DeviceInfo::ResetOverrides();
        Log::SetEcho(true);
    }
    // Listed from highest to lowest priority. The priority test pairs its values with these names
    // by index, so the order must not change.
    static constexpr const char* kLocaleVariables[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::map<std::string, std::string> saved;
};

TEST_F(DeviceInfoTest, ParsesMemInfo) {
    const std::string typical =
        "MemTotal:       16318480 kB\nMemFree:         1030152 kB\nMemAvailable:    9000000 kB\n";
    // Kilobytes become whole megabytes, rounded down: 16318480 / 1024 is a little over 15936.
    EXPECT_EQ(DeviceInfo::ParseMemInfo(typical), 15936);
    EXPECT_EQ(DeviceInfo::ParseMemInfo("MemFree: 10 kB\nMemTotal: 4194304 kB"), 4096);  // not first, no newline
    EXPECT_EQ(DeviceInfo::ParseMemInfo("MemFree: 4194304 kB\n"), std::nullopt);
    EXPECT_EQ(DeviceInfo::ParseMemInfo("MemTotal: lots kB\n"), std::nullopt);
    EXPECT_EQ(DeviceInfo::ParseMemInfo("MemTotal: 4096 MB\n"), std::nullopt);  // unknown unit
    EXPECT_EQ(DeviceInfo::ParseMemInfo(""), std::nullopt);
}

TEST_F(DeviceInfoTest, MemoryComesFromTheSystemUnlessOverridden) {
    // Feeds the real file through the same parser, so the test checks that SystemMemorySize agrees
    // with it on whatever machine runs the test, without a fixed number. It needs a Linux /proc.
    std::ifstream in("/proc/meminfo");
    std::stringstream text;
    text << in.rdbuf();
    const auto expected = DeviceInfo::ParseMemInfo(text.str());
    // Must be an ASSERT, since the value is dereferenced right after.
    ASSERT_TRUE(expected.has_value());
    EXPECT_EQ(DeviceInfo::SystemMemorySize(), *expected);
    EXPECT_GT(DeviceInfo::SystemMemorySize(), 0);

    DeviceInfo::SetSystemMemorySize(4096);
    EXPECT_EQ(DeviceInfo::SystemMemorySize(), 4096);
    DeviceInfo::ResetOverrides();
    EXPECT_EQ(DeviceInfo::SystemMemorySize(), *expected);
}

TEST_F(DeviceInfoTest, ParsesLocaleNames) {
    struct Row {
        const char* name;
        // No value means the name could not be read as a locale. That differs from the C and POSIX
        // names, which are valid and give English without a region.
        std::optional<DeviceInfo::Locale> expected;
    };
    const Row rows[] = {
        {"es_AR.UTF-8", DeviceInfo::Locale{"es", "AR"}},
        {"es_co", DeviceInfo::Locale{"es", "CO"}},           // lower-case region
        {"pt_BR.utf8@euro", DeviceInfo::Locale{"pt", "BR"}},  // codeset and modifier
        {"sr_RS@latin", DeviceInfo::Locale{"sr", "RS"}},
        {"zh-Hans-CN", DeviceInfo::Locale{"zh", ""}},         // a script is no region
        {"en-us", DeviceInfo::Locale{"en", "US"}},            // BCP 47 style
        {"ja", DeviceInfo::Locale{"ja", ""}},
        {"es_419", DeviceInfo::Locale{"es", ""}},             // numeric areas are no country
        {"C", DeviceInfo::Locale{"en", ""}},
        {"C.UTF-8", DeviceInfo::Locale{"en", ""}},
        {"POSIX", DeviceInfo::Locale{"en", ""}},
        {"", std::nullopt},
        {"1234", std::nullopt},
        {"x_US", std::nullopt},
    };
    for (const Row& row : rows) EXPECT_EQ(DeviceInfo::ParseLocale(row.name), row.expected) << row.name;
}

TEST_F(DeviceInfoTest, LocaleVariablesApplyInPriorityOrder) {
    // A null pointer leaves the variable unset, while an empty string sets it to nothing. Both
    // must let the next variable in line decide.
    struct Row {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        DeviceInfo::Locale expected;
    };
    const Row rows[] = {
        {"th_TH.UTF-8", "ja_JP.UTF-8", "vi_VN", {"th", "TH"}},  // LC_ALL first
        {"", "ja_JP.UTF-8", "vi_VN", {"ja", "JP"}},             // an empty value does not count
        {nullptr, nullptr, "vi_VN.UTF-8", {"vi", "VN"}},
        {nullptr, nullptr, nullptr, {"en", ""}},                // nothing set: the C locale
        {nullptr, "not a locale!", "vi_VN", {"en", ""}},        // the first set one rules, even if bad
    };
    for (const Row& row : rows) {
        const char* values[] = {row.lcAll, row.lcMessages, row.lang};
        for (int i = 0; i < 3; ++i) {
            if (values[i]) setenv(kLocaleVariables[i], values[i], 1);
            else unsetenv(kLocaleVariables[i]);
        }
        // Needed in every round, so that the answers come from the variables just set and not from
        // an earlier row.
        DeviceInfo::ResetOverrides();
        EXPECT_EQ(DeviceInfo::Language(), row.expected.language) << row.lang;
        EXPECT_EQ(DeviceInfo::Region(), row.expected.region) << row.lang;
    }
    EXPECT_EQ(DeviceInfo::LanguageNameOf("in"), "Indonesian");  // Android's legacy code
    // Language codes match in either case.
    EXPECT_EQ(DeviceInfo::LanguageNameOf("ES"), "Spanish");
    EXPECT_EQ(DeviceInfo::LanguageNameOf("xx"), "Unknown");

    // The variables still hold the last row's values here, so this also shows that an explicit
    // locale wins over the environment.
    DeviceInfo::SetLocale({"zh", "CN"});
    EXPECT_EQ(DeviceInfo::LanguageName(), "Chinese");
    EXPECT_EQ(DeviceInfo::Region(), "CN");
}

TEST_F(DeviceInfoTest, UniqueIdentifierIsMadeOnceAndKept) {
    // A writable array, because mkdtemp replaces the X characters in place.
    char pattern[] = "/tmp/nl_device_XXXXXX";
    const std::string dir = mkdtemp(pattern);
    const fs::path file = fs::path(dir) / "device_id";

    DeviceInfo::SetDataDir(dir);
    // The first call in an empty directory creates the identifier: 32 lower-case hexadecimal
    // digits.
    const std::string id = DeviceInfo::DeviceUniqueIdentifier();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);

    DeviceInfo::ResetOverrides();  // as on the next start
    // The directory is named again after each reset and before the identifier is asked for, so
    // that the lookup finds the same file.
    DeviceInfo::SetDataDir(dir);
    EXPECT_EQ(DeviceInfo::DeviceUniqueIdentifier(), id);

    // The temporary stream closes at the end of this statement, so the damaged text is on disk
    // before the identifier is read again.
    std::ofstream(file, std::ios::trunc) << "damaged";
    // Must exist before the call that meets the damaged file, or the warning would be missed.
    LogCapture log;
    DeviceInfo::ResetOverrides();
    DeviceInfo::SetDataDir(dir);
    const std::string replaced = DeviceInfo::DeviceUniqueIdentifier();
    EXPECT_NE(replaced, id);
    EXPECT_EQ(replaced.size(), 32u);
    EXPECT_TRUE(log.Contains("does not hold a device identifier"));
    // Reading the file back shows that the replacement was stored, not just returned; otherwise
    // the next start would produce yet another identifier.
    std::ifstream in(file);
    std::string stored;
    std::getline(in, stored);
    EXPECT_EQ(stored, replaced);
    fs::remove_all(dir);
}

TEST_F(DeviceInfoTest, ScreenAndSafeArea) {
    EXPECT_EQ(DeviceInfo::ScreenWidth(), 540);
    EXPECT_EQ(DeviceInfo::ScreenHeight(), 960);
    EXPECT_EQ(DeviceInfo::SafeArea(), (DeviceInfo::Area{0, 0, 540, 960}));

    DeviceInfo::SetScreenSize(1080, 1920);  // the safe area follows the screen
    EXPECT_EQ(DeviceInfo::SafeArea(), (DeviceInfo::Area{0, 0, 1080, 1920}));

    const DeviceInfo::Area notch{0, 0, 1080, 1840};
    // Until this call the safe area is the whole screen. Afterwards it keeps its 1840 rows even
    // when the screen grows to 2000.
    DeviceInfo::SetSafeArea(notch);
    DeviceInfo::SetScreenSize(1080, 2000);
    EXPECT_EQ(DeviceInfo::SafeArea(), notch);  // an explicit safe area stays
}

TEST_F(DeviceInfoTest, ReachabilityOverrideAndRenderSettings) {
    DeviceInfo::SetInternetReachability(NetworkReachability::NotReachable);
    EXPECT_EQ(DeviceInfo::InternetReachability(), NetworkReachability::NotReachable);
    DeviceInfo::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_EQ(DeviceInfo::InternetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);

    EXPECT_EQ(DeviceInfo::PlatformName(), "Linux");
    EXPECT_EQ(DeviceInfo::TargetFrameRate(), -1);
    DeviceInfo::SetTargetFrameRate(60);
    // Presets run up to 2, so 7 is stored as 2 and not refused.
    DeviceInfo::SetQualityLevel(7);  // clamped to the highest preset
    EXPECT_EQ(DeviceInfo::TargetFrameRate(), 60);
    EXPECT_EQ(DeviceInfo::QualityLevel(), 2);
}

}  // namespace
}  // namespace nl
