/*
 * Checks how a language code is chosen and how texts are then found by it. MultMgr picks a code
 * from the device's region, language and country, and SetLanguage builds a map of key to text for
 * that code from the table in ExcelMgr. FixedMult labels show the result on their first frame and
 * again when REST_MULTILINGUAL is sent. The chosen code, the map and the table are shared by the
 * whole process, so the fixture resets them around each test. A separate test covers
 * Localization_JSON, which reads its texts from a resource file instead.
 */
#include "data/MultMgr.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "data/ExcelMgr.h"
#include "data/FixedMult.h"
#include "data/Localization_JSON.h"
#include "data/Localization_SO.h"
#include "frame/MPI.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/device/DeviceInfo.h"
#include "platform/content/ContentStore.h"
#include "platform/headless/Harness.h"
#include "platform/net/TempDir.h"

namespace nl {
namespace {

// The order of the rules matters where the inputs disagree: region BR with language ja gives BR,
// not JP. Spanish is split by country, letter case is ignored, and whatever no rule matches
// becomes US.
TEST(MultMgr, CodeChoiceTable) {
    struct Case { const char* region; const char* language; const char* country; const char* code; };
    const Case cases[] = {
        {"", "en", "", "US"},        // nothing special
        {"ID", "en", "ID", "ID"},    // region Indonesia
        {"", "id", "", "ID"},        // language Indonesian
        {"th", "en", "", "TH"},      // lower-case region
        {"", "th", "", "TH"},
        {"", "pt", "PT", "BR"},      // Portuguese anywhere
        {"BR", "ja", "BR", "BR"},    // rule 4 precedes rule 5
        {"JP", "zh", "JP", "JP"},    // Chinese with region JP
        {"", "ja", "", "JP"},
        {"", "es", "AR", "AR"},
        {"", "es", "co", "CO"},      // lower-case country
        {"", "es", "UY", "US"},      // other Spanish countries keep US
        {"ES", "es", "ES", "ES"},
        {"MX", "ES", "MX", "MX"},    // upper-case language
        {"", "es", "PE", "PE"},
        {"", "es", "CL", "CL"},
        {"", "vi", "VN", "VN"},
        {"CN", "zh", "CN", "CN"},
        {"TW", "zh", "TW", "CN"},
        {"DE", "de", "DE", "US"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MultMgr::ChooseCode(c.region, c.language, c.country), c.code)
            << c.region << "/" << c.language << "/" << c.country;
}

// An empty LC_ALL counts as unset, so LC_MESSAGES decides before LANG and es_AR gives AR. Once
// LC_ALL is ja_JP it outranks both, although LC_MESSAGES still says es_AR.
TEST(MultMgr, DeviceLocaleFromTheEnvironment) {
    ::setenv("LC_ALL", "", 1);
    ::setenv("LC_MESSAGES", "es_AR.UTF-8", 1);
    ::setenv("LANG", "en_US.UTF-8", 1);
    DeviceInfo::ResetOverrides();
    // Without a table there are no texts to load, yet the code is still chosen and can be read.
    ExcelMgr::soCore.reset();
    LogCapture log;
    MultMgr::Instance().Initialize();
    EXPECT_EQ(MultMgr::Instance().getCountry, "AR");
    EXPECT_EQ(MultMgr::Instance().GetLanguage(), "AR");
    EXPECT_EQ(MultMgr::Instance().GetLanguageIndex(), 7);
    EXPECT_TRUE(log.Contains("地区=====AR"));
    ::setenv("LC_ALL", "ja_JP.UTF-8", 1);
    DeviceInfo::ResetOverrides();
    MultMgr::Instance().Initialize();
    EXPECT_EQ(MultMgr::Instance().GetLanguage(), "JP");
    ::unsetenv("LC_ALL");
    ::unsetenv("LC_MESSAGES");
    DeviceInfo::ResetOverrides();
}

struct TextsTest : ::testing::Test {
    TextsTest() {
        ExcelMgr::soCore = std::make_shared<SOCoreSource>();
        auto& rows = ExcelMgr::soCore->multilingualExcelData.items;
        rows.resize(2);
        rows[0].dic_key = "start";
        rows[0].cn_value = "开始";
        rows[0].us_value = "Start";
        rows[0].jp_value = "スタート";
        rows[1].dic_key = "empty";  // every column null
        // A table whose content names only the Chinese, English and Japanese columns.
        for (auto& row : rows) row.columns = 0b111;
        // SetLanguage does nothing when the code is unchanged. A code remembered from an earlier
        // test would therefore keep this table from being read.
        Localization_SO::_language.clear();
    }
    ~TextsTest() override {
        ExcelMgr::soCore.reset();
        Localization_SO::_language.clear();
        Localization_SO::localDic.clear();
        MPI::Instance().Clear();
    }
};

TEST_F(TextsTest, ColumnsByCodeAndFallbacks) {
    MultMgr& m = MultMgr::Instance();
    m.SetLanguage("US");
    EXPECT_TRUE(MultMgr::isInit);
    EXPECT_EQ(MultMgr::GetText("start"), "Start");
    // A known key with a null text gives an empty string, while an unknown key gives a message
    // with the key and the code.
    EXPECT_EQ(MultMgr::GetText("empty"), "");
    EXPECT_EQ(MultMgr::GetText("nope"), "nope  [US] No text defined !");
    m.SetLanguage("CN");
    EXPECT_EQ(MultMgr::GetText("start"), "开始");
    m.SetLanguage("JP");
    EXPECT_EQ(MultMgr::GetText("start"), "スタート");
    LogCapture log;
    // The table does not name this column. Both rows are warned about and their texts become
    // empty, with no fallback to another language.
    m.SetLanguage("ID");
    EXPECT_EQ(log.Count("缺== ID"), 2);  // one warning per row
    EXPECT_EQ(MultMgr::GetText("start"), "");
    // The same code again does not rebuild.
    ExcelMgr::soCore->multilingualExcelData.items[0].dic_key = "changed";
    // Drops the two earlier warnings, so the count below covers the second call only.
    log.Clear();
    m.SetLanguage("ID");
    EXPECT_EQ(log.Count("缺=="), 0);
    // The renamed key is not found because the map still holds the old one, which proves that
    // nothing was rebuilt.
    EXPECT_EQ(MultMgr::GetText("changed"), "changed  [ID] No text defined !");
}

// The code is still cleared from the fixture, so SetLanguage really tries to build the map and
// finds no table.
TEST_F(TextsTest, NoTableLogsAndLeavesTheMapEmpty) {
    ExcelMgr::soCore.reset();
    LogCapture log;
    MultMgr::Instance().SetLanguage("CN");
    EXPECT_TRUE(log.Contains("没有多语言数据!!!"));
    EXPECT_TRUE(Localization_SO::localDic.empty());
}

TEST_F(TextsTest, MoneyTexts) {
    MultMgr& m = MultMgr::Instance();
    m.SetLanguage("JP");
    EXPECT_EQ(m.ExchangeRateConversion(1234567.8f, false), "12,34567万");
    m.SetLanguage("US");
    // The fraction is cut, not rounded; rounding would give 1,234,568.
    EXPECT_EQ(m.ExchangeRateConversion(1234567.8f, false), "1,234,567");
    // The same call keeps two decimals for this smaller amount, and passing true drops them.
    EXPECT_EQ(m.ExchangeRateConversion(1234.5f, false), "1,234.50");
    EXPECT_EQ(m.ExchangeRateConversion(1234.5f, true), "1,234");
}

TEST_F(TextsTest, ObjectVariantLabelShowsTheCurrentCodeOnly) {
    Harness h;
    MultMgr::Instance().SetLanguage("JP");
    GameObject* label = GameObject::Create("Label");
    // The objects are named after language codes, and the one named like the current code stays
    // active.
    GameObject* us = GameObject::Create("US", &label->transform());
    GameObject* jp = GameObject::Create("JP", &label->transform());
    auto* fm = label->AddComponent<FixedMult>();
    fm->multiType = MultiLocalizationType::Obj;
    fm->objs = {ObjRef<GameObject>(us), ObjRef<GameObject>(jp)};
    h.Step();  // first frame
    EXPECT_FALSE(us->activeSelf());
    EXPECT_TRUE(jp->activeSelf());
    MultMgr::Instance().SetLanguage("VN");
    // Labels take up the new code on this event, so it has to follow SetLanguage. No object is
    // named VN, so both end up hidden.
    MPI::Instance().DisPatch("REST_MULTILINGUAL");
    EXPECT_FALSE(us->activeSelf());
    EXPECT_FALSE(jp->activeSelf());

    std::string shown;
    // The comma expression stores the text and then returns true. The hook is static and refers to
    // the local variable shown, so it must be removed before the test ends.
    FixedMult::textSetter = [&](GameObject&, const std::string& t) { return shown = t, true; };
    auto* text = GameObject::Create("Text")->AddComponent<FixedMult>();
    text->multiType = MultiLocalizationType::Txt;
    text->multiName = "start";
    MultMgr::Instance().SetLanguage("CN");
    h.Step();
    EXPECT_EQ(shown, "开始");
    text->SetEnabled(false);  // disabled labels do not listen
    // The code changes while the label is disabled, so the event passes it by and the Chinese text
    // stays.
    MultMgr::Instance().SetLanguage("US");
    MPI::Instance().DisPatch("REST_MULTILINGUAL");
    EXPECT_EQ(shown, "开始");
    text->SetEnabled(true);
    // Once enabled, the label listens again, and this event brings it up to date with the code set
    // meanwhile.
    MPI::Instance().DisPatch("REST_MULTILINGUAL");
    EXPECT_EQ(shown, "Start");
    FixedMult::textSetter = nullptr;
}

}  // namespace
}  // namespace nl

namespace nl {
namespace {

TEST(Localization_JSON, TextsFromTheBuiltInResource) {
    test::TempDir dir;
    std::filesystem::create_directories(dir.Path() + "/Resources");
    test::TempDir::Write(dir.Path() + "/catalog.json", R"({"entries": []})");
    ASSERT_TRUE(ContentStore::Initialize(dir.Path()));
    LogCapture log;
    // The resource does not exist yet, so this call only logs that no text could be read.
    Localization_JSON::SetLanguage("us");
    EXPECT_TRUE(log.Contains("没有读取到该多语言文本"));
    test::TempDir::Write(dir.Path() + "/Resources/Localization.json",
                         R"([{"name": "start", "us": "Start", "cn": "开始"}, {"name": "only_cn", "cn": "仅中文"}])");
    // The same code is given again and the file is read this time: unlike the table version, an
    // unchanged code does not stop the load here.
    Localization_JSON::SetLanguage("us");
    EXPECT_EQ(Localization_JSON::GetText("start"), "Start");
    // The entry exists but has no "us" text, which gives an empty string; only an unknown name
    // gives the message.
    EXPECT_EQ(Localization_JSON::GetText("only_cn"), "");
    EXPECT_EQ(Localization_JSON::GetText("nope"), "nope  [us] No text defined");
    // The store is shared, so later tests must not find it still set to this test's directory.
    ContentStore::Reset();
}

}  // namespace
}  // namespace nl
