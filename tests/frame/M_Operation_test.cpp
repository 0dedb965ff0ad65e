// The remote operation config: answer parsing and the request's life cycle through the SDK.

#include "frame/M_Operation.h"
#include "sdk/SdkTestSupport.h"

namespace nl {
namespace {

// Drives M_Operation through remote config answers and checks the resulting record, flags, log
// lines and callback count. Most tests hand a text straight to OnRequestRemoteConfigCompleted,
// while the last two go through Init and advance the harness clock, so the answer comes from the
// recorded SDK callback or from the time-out. The operation is a single shared instance with
// static flags, so SetUp has to put the flags and the callback back before each test. The record
// itself is not reset there; the tests rely on each answer, or Init, building it anew.
class M_OperationTest : public Nimbo::test::SdkFixture {
protected:
    int called = 0;
    M_Operation& op = M_Operation::Instance();
    void SetUp() override {
        SdkFixture::SetUp();
        // Static state outlives a test, so a value left by an earlier one would otherwise show up
        // here.
        M_Operation::isOperation = 0;
        M_Operation::yk_loading = false;
        // The lambda captures this fixture. Replacing it for each test keeps the shared instance
        // from calling into a fixture that has already been destroyed.
        op.cb = [this] { ++called; };
    }
};

TEST(M_OperationParse, IntArrayTexts) {
    struct Case {
        std::string text;
        std::optional<std::vector<int>> expected;
    };
    const Case cases[] = {
        {"1|3", std::vector<int>{1, 3}},
        {"2|x|5", std::vector<int>{2, 0, 0}},  // from the first bad piece on, 0
        {"7|", std::vector<int>{7, 0}},
        {"|", std::vector<int>{0, 0}},
        {"-1|4", std::vector<int>{-1, 4}},
        {"5", std::nullopt},  // no separator: no array
        {"", std::nullopt},
    };
    // Comparing optionals keeps "no array" apart from an array of zeros: "5" must give nullopt,
    // while "|" must give {0, 0}.
    for (const Case& c : cases) EXPECT_EQ(M_Operation::ParseIntArray(c.text), c.expected) << c.text;
}

TEST_F(M_OperationTest, AbsentConfigsKeepDefaults) {
    // "{}", nothing, blanks, and texts that are not a JSON object all count as no remote config.
    for (const std::string answer : {"{}", "", "  \n\t", "{ not json", "[1,2]", "42"}) {
        // A new capture for each answer, so lines logged for the previous text cannot satisfy the
        // checks on this one.
        LogCapture log;
        // Both flags start at the opposite of what is expected afterwards, so the checks fail if
        // the answer leaves them untouched.
        M_Operation::isOperation = 1;
        M_Operation::yk_loading = true;
        called = 0;
        op.OnRequestRemoteConfigCompleted(answer);
        EXPECT_EQ(M_Operation::isOperation, 0) << answer;
        EXPECT_FALSE(M_Operation::yk_loading) << answer;
        EXPECT_EQ(called, 1) << answer;
        EXPECT_EQ(op.configs.ToJson(), OperationConfig{}.ToJson()) << answer;
        EXPECT_TRUE(log.Contains("未加载到云控")) << answer;
        EXPECT_TRUE(log.Contains("云控配置: " + answer)) << answer;
    }
}

TEST_F(M_OperationTest, FieldsPresentReplaceTheirDefaults) {
    LogCapture log;
    op.OnRequestRemoteConfigCompleted(R"({"rc_ad_banner":"1|3"})");
    EXPECT_EQ(M_Operation::isOperation, 1);
    EXPECT_EQ(op.configs.rc_ad_banner, (std::vector<int>{1, 3}));
    EXPECT_EQ(op.configs.rc_ad_inter, (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(op.configs.rc_is_nos, (std::vector<int>{1, 2, 3, 2, 3}));
    EXPECT_TRUE(log.Contains("无 rc_is_adrevive"));
    // These two numbers follow rc_is_adrevive, not the banner, which is 1,3 here. The field is
    // absent, so its default 0,0 is logged.
    EXPECT_TRUE(log.Contains("加载到云控==0,0"));
    EXPECT_TRUE(log.Contains(
        R"(加载到云控=={"rc_ad_banner":[1,3],"rc_ad_inter":[0,0,0,0],"rc_version":0,"rc_is_nos":[1,2,3,2,3],"rc_is_control":[0,0,0],"rc_is_adrevive":[0,0]})"));
    EXPECT_TRUE(log.Contains("Log ► </b></color>加载到云控=={"));  // again through the maker's logger

    // The second answer goes to the same instance. It leaves out rc_ad_banner, which must fall
    // back to {0, 0} instead of keeping 1,3 from the first, and it carries an unknown key that
    // must do no harm.
    op.OnRequestRemoteConfigCompleted(R"({"rc_is_nos":"1|4|8|2|5","rc_version":12,"rc_ad_inter":"2|x|5","extra":"1|1"})");
    EXPECT_EQ(op.configs.rc_is_nos, (std::vector<int>{1, 4, 8, 2, 5}));
    EXPECT_EQ(op.configs.rc_version, 12);
    // The array takes its length from the text, not from the default: three pieces give three
    // elements although the default has four.
    EXPECT_EQ(op.configs.rc_ad_inter, (std::vector<int>{2, 0, 0}));
    EXPECT_EQ(op.configs.rc_ad_banner, (std::vector<int>{0, 0}));  // a fresh record each answer
}

TEST_F(M_OperationTest, ValuesThatDoNotParseKeepDefaults) {
    LogCapture log;
    op.OnRequestRemoteConfigCompleted(R"({"rc_ad_banner":1,"rc_is_control":"7|","rc_version":"v2","rc_is_adrevive":"3"})");
    // Being a JSON object is enough to count as loaded, even when fields in it fall back to their
    // defaults.
    EXPECT_EQ(M_Operation::isOperation, 1);
    EXPECT_EQ(op.configs.rc_ad_banner, (std::vector<int>{0, 0}));  // a single number: no array
    EXPECT_EQ(op.configs.rc_is_control, (std::vector<int>{7, 0}));
    EXPECT_EQ(op.configs.rc_version, 0);
    EXPECT_EQ(op.configs.rc_is_adrevive, (std::vector<int>{0, 0}));
    EXPECT_TRUE(log.Contains("rc_is_adrevive ContainsKey 3"));
    EXPECT_TRUE(log.Contains(" rc_is_adrevive 转换失败"));

    // A version given as quoted digits is accepted, unlike "v2" above.
    op.OnRequestRemoteConfigCompleted(R"({"rc_version":"12","rc_is_adrevive":"1|2"})");
    EXPECT_EQ(op.configs.rc_version, 12);
    EXPECT_EQ(op.configs.rc_is_adrevive, (std::vector<int>{1, 2}));
    EXPECT_TRUE(log.Contains("加载到云控==1,2"));
}

TEST_F(M_OperationTest, ValuesOutOfRangeOrOfTheWrongKindAreNamedAndTakeTheDefault) {
    struct Case {
        const char* answer;
        // A pointer to member lets each row pick the field it checks, so one loop serves them all.
        std::vector<int> OperationConfig::*field;
        std::vector<int> expected;
        const char* warned;
    };
    // A number out of range costs only its own element, but a piece that is no number also zeroes
    // what follows: "1|2000000|1|3" gives {1, 0, 1, 3}, while "1|x|5" gives {1, 0, 0}.
    const Case cases[] = {
        // a negative count of the day, a level past any table: that element its default
        {R"({"rc_ad_banner":"9|-1"})", &OperationConfig::rc_ad_banner, {9, 0}, "rc_ad_banner[1]: -1 is outside 0 .. 100000"},
        {R"({"rc_ad_inter":"1|2000000|1|3"})", &OperationConfig::rc_ad_inter, {1, 0, 1, 3}, "rc_ad_inter[1]: 2000000 is outside"},
        // beyond int: that element its default, the others as given
        {R"({"rc_is_nos":"1|99999999999|4|2|3"})", &OperationConfig::rc_is_nos, {1, 2, 4, 2, 3},
         "rc_is_nos[1]: 99999999999 is out of range; the default 2 is used"},
        // a piece that is not a number: read as the format says, and said
        {R"({"rc_ad_inter":"1|x|5"})", &OperationConfig::rc_ad_inter, {1, 0, 0}, "rc_ad_inter[1]: \"x\" is not a whole number"},
        // the wrong kind of value: the whole field keeps its default
        {R"({"rc_is_control":{"a":1}})", &OperationConfig::rc_is_control, {0, 0, 0}, "rc_is_control: an object is not a text"},
        {R"({"rc_is_adrevive":true})", &OperationConfig::rc_is_adrevive, {0, 0}, "rc_is_adrevive: true or false is not a text"},
        {R"({"rc_ad_banner":[1,3]})", &OperationConfig::rc_ad_banner, {0, 0}, "rc_ad_banner: an array is not a text"},
        {R"({"rc_ad_banner":1})", &OperationConfig::rc_ad_banner, {0, 0}, "rc_ad_banner: \"1\" is not whole numbers separated by"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        op.OnRequestRemoteConfigCompleted(c.answer);
        EXPECT_EQ(op.configs.*c.field, c.expected) << c.answer;
        bool warned = false;
        // Level and text must match on the same line; the text logged at another level does not
        // count.
        for (const auto& line : log.Lines()) warned |= line.level == LogLevel::Warning && line.text.find(c.warned) != std::string::npos;
        EXPECT_TRUE(warned) << c.answer << " should warn: " << c.warned;
    }
    // Too large for an int, negative, and the wrong kind of value: each must give version 0 and a
    // line naming the field.
    for (const char* version : {R"({"rc_version":99999999999})", R"({"rc_version":-4})", R"({"rc_version":[3]})"}) {
        LogCapture log;
        op.OnRequestRemoteConfigCompleted(version);
        EXPECT_EQ(op.configs.rc_version, 0) << version;
        EXPECT_TRUE(log.Contains("云控 rc_version: ")) << version;
    }
    LogCapture quiet;
    // rc_ad_inter and rc_is_control are left out on purpose of this check too: a missing field
    // must not warn, just as a valid one must not.
    op.OnRequestRemoteConfigCompleted(R"({"rc_ad_banner":"1|3","rc_is_nos":"1|4|8|2|5","rc_is_adrevive":"1|2","rc_version":7})");
    for (const auto& line : quiet.Lines()) EXPECT_NE(line.level, LogLevel::Warning) << line.text;
}

TEST_F(M_OperationTest, InitAsksTheSdkAndTheAnswerEndsTheLoading) {
    // A value no default has, so the 0 expected after Init shows that the record is reset before
    // any answer arrives.
    op.configs.rc_version = 99;
    op.Init([this] { ++called; });
    EXPECT_TRUE(M_Operation::yk_loading);
    EXPECT_EQ(op.configs.rc_version, 0);
    ASSERT_NE(Nimbo::test::RecordingSdk::current, nullptr);
    // This holds the callback handed over with the request; it must be set before the test can
    // call it as the SDK would.
    ASSERT_TRUE(Nimbo::test::RecordingSdk::current->remoteConfig);
    harness.RunFor(2);
    Nimbo::test::RecordingSdk::current->remoteConfig(R"({"rc_ad_banner":"1|3"})");
    EXPECT_FALSE(M_Operation::yk_loading);
    EXPECT_EQ(M_Operation::isOperation, 1);
    EXPECT_EQ(called, 1);
    // Together with the 2 seconds above this reaches 10, past the 8-second limit. A late empty
    // answer would raise the count to 2 and put the banner back to {0, 0}.
    harness.RunFor(8);  // the time-out's empty answer is dropped
    EXPECT_EQ(called, 1);
    EXPECT_EQ(op.configs.rc_ad_banner, (std::vector<int>{1, 3}));
}

TEST_F(M_OperationTest, NoAnswerWithinEightSecondsMeansDefaults) {
    op.Init([this] { ++called; });
    // 7.9 and then 0.2 seconds bracket the limit: still loading just before 8, finished at 8.1,
    // with the callback run once so that the caller can go on without a config.
    harness.RunFor(7.9f);
    EXPECT_TRUE(M_Operation::yk_loading);
    harness.RunFor(0.2f);
    EXPECT_FALSE(M_Operation::yk_loading);
    EXPECT_EQ(M_Operation::isOperation, 0);
    EXPECT_EQ(called, 1);
}

}  // namespace
}  // namespace nl
