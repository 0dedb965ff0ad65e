// The facade: binding table, class-name registry, version code, flat lists, the one-shot remote
// config, pivots, the user-property gate, the SDK log switch.

#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/core/GameObject.h"
#include "sdk/DemoSdk.h"
#include "sdk/NimboSdkGiftResult.h"
#include "sdk/NimboSdkPayResult.h"
#include "sdk/NimboTestSdk.h"
#include "sdk/SdkTestSupport.h"

namespace Nimbo::test {
namespace {

// The fixture binds the Google channel to RecordingSdk, whose constructor sets
// RecordingSdk::current, so tests can see what the facade passed on. The channel's class is chosen
// when the instance is created, so a test that wants another channel calls UseChannel before its
// first NimboSdk::Instance().
class NimboSdkTest : public SdkFixture {};

TEST_F(NimboSdkTest, TestChannelBindsNimboTestSdkWithDefaultReceivers) {
    UseChannel(AppChannel::Test);
    nl::LogCapture log;
    NimboSdk* sdk = NimboSdk::Instance();
    ASSERT_NE(dynamic_cast<NimboTestSdk*>(sdk->Sdk()), nullptr);
    EXPECT_EQ(sdk->gameObject().name(), "NimboSdk");
    EXPECT_TRUE(log.Contains("[NimboSdk] Channel:Test"));
    EXPECT_TRUE(log.Contains("[NIMBO_VEXA_TOOL] 构建sdk实例 Nimbo.NimboTestSdk"));
    EXPECT_TRUE(log.Contains("[NimboTestSdk] OnCreate..."));
    EXPECT_TRUE(log.Contains("[NimboTestSdk] OnCreate Done!"));
    // The test attached no receivers itself, so a listener that is present here, with a
    // NimboSdkPayResult in it, was put together by the facade during creation.
    ASSERT_NE(sdk->Sdk()->SdkListener, nullptr);
    EXPECT_NE(dynamic_cast<NimboSdkPayResult*>(sdk->Sdk()->SdkListener->payResult()), nullptr);
    EXPECT_EQ(NimboSdk::Instance(), sdk);
}

TEST_F(NimboSdkTest, ChannelWithoutRowFallsBackToDemoSdkWithErrorLine) {
    for (int channel : {0, 99}) {
        // A new engine for each pass makes Instance() build again. Without it the second pass
        // would get the instance made for channel 0, and the line for 99 would not be logged.
        nl::Harness fresh;
        UseChannel(channel);
        nl::LogCapture log;
        NimboSdk* sdk = NimboSdk::Instance();
        ASSERT_NE(dynamic_cast<DemoSdk*>(sdk->Sdk()), nullptr) << channel;
        // The fallback gets no listener, unlike the bound test channel, so code that reaches for
        // SdkListener has to allow for null. InitSdk still reports success without one.
        EXPECT_EQ(sdk->Sdk()->SdkListener, nullptr);
        std::string line = "未绑定SDK Class Channel:" + std::to_string(channel) + " 采用默认实现：DemoSdk";
        bool asError = false;
        // Level and text must match on the same line. LogCapture::Contains is given only a text,
        // so it could not show that the line was logged as an error.
        for (const auto& l : log.Lines()) asError |= l.level == nl::LogLevel::Error && l.text.find(line) != std::string::npos;
        EXPECT_TRUE(asError) << channel;
        bool ok = false;
        sdk->InitSdk([&] { ok = true; }, nullptr);
        EXPECT_TRUE(ok);
    }
}

// The channel has a row in the binding table, but no class is registered under the name it gives.
// That is an exception, whereas a channel without a row falls back to DemoSdk.
TEST_F(NimboSdkTest, RowNamingAClassNotCarriedRaisesFromInitialisation) {
    UseChannel(AppChannel::WeChat);
    try {
        NimboSdk::Instance();
        FAIL() << "no error";
    } catch (const SdkClassError& e) {
        EXPECT_STREQ(e.what(), "Nimbo.WeChatSdk 不可转为 BaseSdk,请检查是否引入Nimbo.WeChatSdk");
    }
    // The singleton exists but has no implementation: every safe operation still answers.
    EXPECT_TRUE(NimboSdk::HasInstance());
    // This second call returns the instance left by the failed creation and does not throw again,
    // so callers must expect a null Sdk().
    EXPECT_EQ(NimboSdk::Instance()->Sdk(), nullptr);
    // The starting value tells an answer of "" apart from no answer. No frame is stepped, so the
    // empty text has to arrive within the call and not after the 8 seconds.
    std::string got = "unset";
    NimboSdk::Instance()->RequestRemoteConfig([&](const std::string& s) { got = s; }, 8);
    EXPECT_EQ(got, "");
    EXPECT_FALSE(NimboSdk::Instance()->GetVideoFlag());
}

// The class is found under its name, but the object made is not an IPayResult. The message is the
// same as for a class that is not registered, with the expected role in place of BaseSdk.
TEST_F(NimboSdkTest, ReceiverThatPlaysTheWrongRoleRaises) {
    // A gift receiver registered under the pay receiver's name.
    SdkClassRegistry::Register(NimboSdk::PAY_RESULT_CLASS_NAME, [] { return std::make_unique<NimboSdkGiftResult>(); });
    try {
        NimboSdk::Instance();
        FAIL() << "no error";
    } catch (const SdkClassError& e) {
        EXPECT_STREQ(e.what(), "Nimbo.NimboSdkPayResult 不可转为 IPayResult,请检查是否引入Nimbo.NimboSdkPayResult");
    }
    // The registry is shared between tests and TearDown unregisters only the Google class, so the
    // real pay receiver has to be put back here for the tests that follow.
    SdkClassRegistry::Register(NimboSdk::PAY_RESULT_CLASS_NAME, [] { return std::make_unique<NimboSdkPayResult>(); });
}

TEST_F(NimboSdkTest, TwoThreadsAskingAtOnceGetOneInstance) {
    NimboSdk* a = nullptr;
    NimboSdk* b = nullptr;
    std::thread t1([&] { a = NimboSdk::Instance(); });
    std::thread t2([&] { b = NimboSdk::Instance(); });
    t1.join();
    t2.join();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    // Equal pointers would not reveal a second object that was created and then left unused.
    // Counting the objects in the engine does.
    EXPECT_EQ(nl::GameObject::FindObjectsOfType<NimboSdk>(true).size(), 1u);
}

// The code is the version, a fixed number, a channel tag and the build type. For example "2.3.4",
// channel Test and RC give "2.3.4.230830_t_rc", while channel 0 has no tag and gets "unknown".
TEST_F(NimboSdkTest, VersionCode) {
    EXPECT_EQ(NimboSdk::Instance()->GetVersionCode(), "1.0.0.230830_g2_release");
    nl::Harness fresh;
    UseChannel(0);
    EXPECT_EQ(NimboSdk::Instance()->GetVersionCode(), "1.0.0.230830_unknown_release");
    AppConfigAsset beta;
    beta.CHANNEL = AppChannel::Test;
    beta.BUILD_TYPE = BuildType::RC;
    beta.VERSION = "2.3.4";
    // The instance already exists when the asset is replaced, yet the next call shows the new
    // values, so the code is put together from AppConfig on each call and not stored at creation.
    AppConfig::SetAsset(beta);
    EXPECT_EQ(NimboSdk::Instance()->GetVersionCode(), "2.3.4.230830_t_rc");
}

// A flat list alternates keys and values. The recorder keeps the bag as ordered JSON, so the
// comparison covers the order of entries as well as their content.
TEST_F(NimboSdkTest, FlatListsBecomeBags) {
    NimboSdk* sdk = NimboSdk::Instance();
    RecordingSdk* rec = RecordingSdk::current;
    ASSERT_NE(rec, nullptr);
    struct Case {
        const char* what;
        KVFlatList list;
        const char* expected;  // JSON of the reported bag, or nullptr for no report
    };
    // A bad pair costs only itself: in the second case the keys "" and absent are dropped and "c"
    // survives. A repeated key costs the whole event, so not even the first "k" is reported.
    const Case cases[] = {
        {"odd length drops the last element", {std::string("a"), 1LL, std::string("b")}, R"({"a":1})"},
        {"empty and absent keys drop their pair",
         {std::string(""), 1LL, KVValue{}, 2LL, std::string("c"), true}, R"({"c":true})"},
        {"a number as key is its text", {7LL, std::string("x")}, R"({"7":"x"})"},
        {"a repeated key reports nothing", {std::string("k"), 1LL, std::string("k"), 2LL}, nullptr},
        {"empty list gives an empty bag", {}, R"({})"},
    };
    for (const Case& c : cases) {
        // Each case must start from an empty record, since the checks below count the events of
        // this case alone.
        rec->tracked.clear();
        sdk->DoEventMultiple("evt", &c.list);
        if (!c.expected) {
            EXPECT_TRUE(rec->tracked.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(rec->tracked.size(), 1u) << c.what;
        EXPECT_EQ(rec->tracked[0].items.dump(), c.expected) << c.what;
    }
    rec->tracked.clear();
    // A null list is reported like an empty one. The event still goes out with an empty bag,
    // unlike the repeated key, where nothing is sent.
    sdk->DoEventMultiple("none", nullptr);
    ASSERT_EQ(rec->tracked.size(), 1u);
    EXPECT_EQ(rec->tracked[0].items.dump(), "{}");
    // The one-entry form: an absent value reports the integer 1.
    rec->tracked.clear();
    sdk->Track("evt", "field", KVValue{}, EventLevel::Level_0);
    ASSERT_EQ(rec->tracked.size(), 1u);
    EXPECT_EQ(rec->tracked[0].items.dump(), R"({"field":1})");
}

// The recorder only stores the callback it is given, so the test decides when the channel answers:
// here at 3 seconds, well inside the limit of 8.
TEST_F(NimboSdkTest, RemoteConfigAnsweredInTimeIsDeliveredOnce) {
    NimboSdk* sdk = NimboSdk::Instance();
    std::vector<std::string> answers;
    sdk->RequestRemoteConfig([&](const std::string& s) { answers.push_back(s); }, 8);
    harness.RunFor(3);
    ASSERT_TRUE(RecordingSdk::current->remoteConfig);
    RecordingSdk::current->remoteConfig(R"({"rc_version":"3"})");
    harness.RunFor(10);  // the time-out passes: its "" is a no-op
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], R"({"rc_version":"3"})");
}

TEST_F(NimboSdkTest, RemoteConfigAnsweringLateGetsTheEmptyTextFirst) {
    NimboSdk* sdk = NimboSdk::Instance();
    std::vector<std::string> answers;
    sdk->RequestRemoteConfig([&](const std::string& s) { answers.push_back(s); }, 8);
    // The two runs stop on either side of the limit: 7.9 seconds gives no answer yet, and 8.1
    // gives the empty text.
    harness.RunFor(7.9f);
    EXPECT_TRUE(answers.empty());
    harness.RunFor(0.2f);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], "");
    RecordingSdk::current->remoteConfig(R"({"rc_version":"3"})");  // too late: dropped
    EXPECT_EQ(answers.size(), 1u);
}

TEST_F(NimboSdkTest, PivotConversion) {
    // The origin is the upper left corner and y grows downwards, so the bottom row has y = 1 and
    // the middle row 0.5.
    EXPECT_EQ(NimboSdk::PivotToXY(PivotType::UpperLeft), std::make_pair(0.0f, 0.0f));
    EXPECT_EQ(NimboSdk::PivotToXY(PivotType::MiddleRight), std::make_pair(1.0f, 0.5f));
    EXPECT_EQ(NimboSdk::PivotToXY(PivotType::BottomCenter), std::make_pair(0.5f, 1.0f));
    NimboSdk* sdk = NimboSdk::Instance();
    try {
        // The cast makes a value the conversion does not handle. It throws before the channel is
        // called, which is why the recorder's count is still 0 afterwards.
        sdk->ShowCustomAdPos("scene", static_cast<PivotType>(9), 1, 2);
        FAIL() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "未处理的类型:9");
    }
    EXPECT_EQ(RecordingSdk::current->customAdPosShown, 0);
    sdk->ShowCustomAdPos("scene", PivotType::MiddleCenter, 1, 2);
    EXPECT_EQ(RecordingSdk::current->customAdPosShown, 1);
}

TEST_F(NimboSdkTest, UserPropertyGate) {
    NimboSdk* sdk = NimboSdk::Instance();
    KVItems items;
    items.Set("rc_version", 3LL);
    sdk->TrackUserProperty(items);
    EXPECT_EQ(RecordingSdk::current->userProperties.size(), 1u);

    // The switch is static and outlives the instance, so the fixture sets it back to true before
    // and after each test.
    NimboSdk::UserPropertyIsEnable = false;
    nl::LogCapture log;
    sdk->TrackUserProperty(items);
    EXPECT_TRUE(log.Contains("[NimboSdk] 用户属性开关已关闭，略过上报"));
    log.Clear();
    // The flat-list form is also held back by the switch, but without the log line that the
    // KVItems form writes. The single recorded entry is the one from before the switch was closed.
    KVFlatList list{std::string("a"), 1LL};
    sdk->SetUserProperty(&list);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(RecordingSdk::current->userProperties.size(), 1u);
}

TEST_F(NimboSdkTest, SdkLogOnlyInLogModeAndTheMarkerFileSwitchesItOn) {
    nl::LogCapture log;
    NimboSdk::Log("hidden");
    EXPECT_FALSE(log.Contains("hidden"));

    auto dir = std::filesystem::temp_directory_path() / ("nl_sdk_marker_" + std::to_string(::getpid()));
    auto data = dir / "a" / "b" / "c" / "d";
    std::filesystem::create_directories(data);
    std::ofstream(data / "nimbosdk_debug.bin") << "1";
    // The path has to be set before Instance(), because the marker file is looked for while the
    // instance is being created.
    NimboSdk::SetPersistentDataPath(data.string());
    NimboSdk::Instance();
    EXPECT_TRUE(NimboSdk::LOG_MODE);
    EXPECT_TRUE(log.Contains("发现nimbosdk_debug.bin or nimbosdk_debug.txt 开启动态调试模式"));
    NimboSdk::Log("shown");
    EXPECT_TRUE(log.Contains("[NIMBO_VEXA] shown"));
    std::filesystem::remove_all(dir);
}

TEST_F(NimboSdkTest, AdvertCallbacksAreRememberedAndReplayedByHostMessages) {
    NimboSdk* sdk = NimboSdk::Instance();
    int success = 0, fail = 0, close = 0, event = 0;
    // The handler captures a local variable and the event is static, so it is removed by its id
    // before the test ends.
    int id = NimboSdk::OnVideoRewardSuccessEvent.Add([&] { ++event; });
    sdk->ShowVideo("finish", [&] { ++success; }, [&] { ++fail; });
    // The recorder never runs the callbacks it receives, so these counts come from the copies the
    // facade kept. One ShowVideo serves both messages: the first does not clear the pair, and only
    // the success raises the event.
    sdk->OnRewardVideoCallBack(true);
    sdk->OnRewardVideoCallBack(false);
    EXPECT_EQ(success, 1);
    EXPECT_EQ(fail, 1);
    EXPECT_EQ(event, 1);
    NimboSdk::OnVideoRewardSuccessEvent.Remove(id);
    sdk->ShowInters("win", [&] { ++close; });
    // The close callback may answer only one of these two codes, so the count is 1 and not 2.
    sdk->OnExtraCallBack(1, "");
    sdk->OnExtraCallBack(0, "");
    EXPECT_EQ(close, 1);
}

TEST_F(NimboSdkTest, GameClubNumbersPickTheRequestedType) {
    NimboSdk* sdk = NimboSdk::Instance();
    RecordingSdk* rec = RecordingSdk::current;
    // The recorder returns all its records whatever types are asked for, so picking the right one
    // is the facade's work. Join time takes type 1 and gives 99, likes take type 4 and give 12,
    // and publishing finds no match.
    rec->clubRecords = {{4, 12}, {1, 99}};
    std::vector<std::string> out;
    auto ok = [&](int64_t v) { out.push_back(std::to_string(v)); };
    auto no = [&](const std::string& e) { out.push_back("fail:" + e); };
    sdk->GetWeChatClubDataJoinTime(ok, no);
    sdk->GetWeChatClubDataPostLikeNumber(ok, no);
    sdk->GetWeChatClubDataPostPublishNumber(ok, no);
    // An empty answer has its own failure text, different from a list without the wanted type. An
    // error from the channel is passed on unchanged.
    rec->clubRecords.clear();
    sdk->GetWeChatClubDataJoinTime(ok, no);
    rec->clubError = "offline";
    sdk->GetWeChatClubDataJoinTime(ok, no);
    EXPECT_EQ(out, (std::vector<std::string>{"99", "12", "fail:找不到匹配数据", "fail:返回数据为null", "fail:offline"}));
}

}  // namespace
}  // namespace Nimbo::test
