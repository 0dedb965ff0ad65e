// Default channel behaviour, the test channel, result receivers, the SDK web runner, the toast,
// the analytics file and the app configuration.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/GameObject.h"
#include "platform/device/DeviceInfo.h"
#include "platform/net/LoopbackServer.h"
#include "platform/net/TempDir.h"
#include "sdk/AnalyticsFile.h"
#include "sdk/DemoSdk.h"
#include "sdk/KPLChannels.h"
#include "sdk/NimboTestSdk.h"
#include "sdk/QHttpClient.h"
#include "sdk/SdkSettings.h"
#include "sdk/SdkTestSupport.h"
#include "sdk/ToastGUI.h"

namespace Nimbo::test {
namespace {

using nl::test::LoopbackServer;
using nl::test::TempDir;

// Drives the SDK facade through a fixture that starts each test on channel 0 with logging on, then
// checks which callbacks ran and what was logged. Most defaults answer before the call returns, so
// the checks follow directly; web requests need `RunUntil` to move them along. Channel, log
// switch, data folder and reachability are shared static state, so tests set what they depend on.
// The app configuration tests work from a temporary resource folder instead and must call `Reload`
// after each change to an asset.
class BaseSdkTest : public SdkFixture {
protected:
    void SetUp() override {
        // The base set-up comes first, so that the channel picked on the next line is the one the
        // test runs with.
        SdkFixture::SetUp();
        UseChannel(0);  // DemoSdk: defaults everywhere but sign-in
        // Switched on again for each test, because the expected texts below depend on it and the
        // advert test turns it off.
        NimboSdk::LOG_MODE = true;
    }
};

TEST_F(BaseSdkTest, AdvertDefaultsAnswerAtOnce) {
    NimboSdk* sdk = NimboSdk::Instance();
    nl::LogCapture log;
    // Records the sequence and not just the calls: a close reported before the show would fail the
    // comparison.
    std::vector<std::string> order;
    sdk->ShowInterstitial("win", [&] { order.push_back("show"); }, [&] { order.push_back("close"); });
    EXPECT_EQ(order, (std::vector<std::string>{"show", "close"}));
    EXPECT_TRUE(log.Contains("[NIMBO_VEXA] [BaseSdk] ShowInterstitial 空实现！sceneName：win"));

    bool failed = false;
    // With no advert to show, the default takes the failure path. The success callback fails the
    // test if it runs, since that would grant a reward for a video nobody saw.
    sdk->ShowVideo("finish", [] { FAIL(); }, [&] { failed = true; });
    EXPECT_TRUE(failed);
    EXPECT_TRUE(log.Contains("[BaseSdk] ShowVideo 空实现！sceneName：finish 触发失败回调"));

    bool closed = false;
    // The close callback runs although nothing was shown, so a caller that waits for it before
    // going on is not left hanging.
    sdk->ShowInters("revive", [&] { closed = true; });
    EXPECT_TRUE(closed);
    EXPECT_TRUE(log.Contains("[BaseSdk] ShowInters  触发onclose"));

    EXPECT_FALSE(sdk->GetVideoFlag());
    EXPECT_TRUE(log.Contains("[BaseSdk] HasVideo 默认返回:false"));
    sdk->ShowBanner(BannerType::Bottom);
    EXPECT_TRUE(log.Contains("[BaseSdk] ShowBanner  空实现！ bannerType：Bottom"));
    // The pivot is logged as two fractions: MiddleCenter gives 0.5 across and 0.5 up, and the
    // offsets 3 and 4 print without decimals.
    sdk->ShowCustomAdPos("s", PivotType::MiddleCenter, 3, 4);
    EXPECT_TRUE(log.Contains("[BaseSdk] ShowCustomAdPos  空实现！ sceneId:s pivot：0.5 pivotY:0.5 x:3 y:4"));
    // The deprecated queries always log, also without LOG_MODE.
    NimboSdk::LOG_MODE = false;
    sdk->HasInters();
    EXPECT_TRUE(log.Contains("[SDK调用成功] HasInters 已过时 请改用 GetIntersFlag"));
}

TEST_F(BaseSdkTest, PaymentAndProductDefaultsReportFailure) {
    NimboSdk* sdk = NimboSdk::Instance();
    // An optional tells "never called" (no value) apart from "called with false".
    std::optional<bool> ok;
    // Starts at a count the failure path does not produce, so the zero below proves that the
    // callback delivered an empty list.
    size_t count = 99;
    sdk->RequestProductInfo([&](bool s, const std::vector<ProductInfo>& list) {
        ok = s;
        count = list.size();
    });
    EXPECT_EQ(ok, false);
    EXPECT_EQ(count, 0u);
    std::string failText;
    // The success callback is null here, which also shows that the failure path does not depend on
    // it.
    sdk->RestoreCompletedPayInfo(nullptr, [&](const std::string& e) { failText = e; });
    EXPECT_EQ(failText, "no support in  current app channel");
    int code = 0;
    std::string message;
    sdk->Share(nlohmann::ordered_json::object(), nullptr, [&](int c, const std::string& m) {
        code = c;
        message = m;
    });
    EXPECT_EQ(code, -1);
    EXPECT_EQ(message, "不支持分享");
    // The starting text has to be overwritten, which shows that the callback ran.
    std::string remote = "unset";
    sdk->Sdk()->RequestRemoteConfig([&](const std::string& s) { remote = s; });
    EXPECT_EQ(remote, "");
    // Absent callbacks are skipped silently.
    sdk->RestoreCompletedPayInfo(nullptr, nullptr);
    // This default ends in the failure callback, so it has to check for null before calling it.
    sdk->ShowVideo("x", nullptr, nullptr);
}

TEST_F(BaseSdkTest, NetworkTypeWithoutConnectivityIsNoWithoutALogLine) {
    NimboSdk* sdk = NimboSdk::Instance();
    // Forces the reachability, so the result does not depend on the machine that runs the test.
    nl::DeviceInfo::SetInternetReachability(nl::NetworkReachability::NotReachable);
    nl::LogCapture log;
    EXPECT_EQ(sdk->GetNetworkType(), NetworkType::NO);
    // Being offline is decided before the default gets to its log line; only the reachable case
    // below logs a result.
    EXPECT_TRUE(log.Lines().empty());
    nl::DeviceInfo::SetInternetReachability(nl::NetworkReachability::ReachableViaLocalAreaNetwork);
    // A local network is reachable, but the default does not know which kind of network it is, so
    // it answers UnKnown and not NO.
    EXPECT_EQ(sdk->GetNetworkType(), NetworkType::UnKnown);
    EXPECT_TRUE(log.Contains("[BaseSdk] GetNetworkType result：UnKnown"));
    // Drops the forced reachability so that it does not carry over into later tests.
    nl::DeviceInfo::SetInternetReachability(std::nullopt);
    EXPECT_TRUE(sdk->GetAAAndroidBundleFiles().empty());
    // Folders are stripped, other extensions dropped and repeated names listed once: both
    // "aa/Android/a.bundle" and "x/a.bundle" become "a.bundle", "b.txt" goes, and "c.bundle"
    // stays, in input order.
    EXPECT_EQ(NimboSdk::BundleFilesOf({"aa/Android/a.bundle", "x/a.bundle", "b.txt", "c.bundle"}),
              (std::vector<std::string>{"a.bundle", "c.bundle"}));
}

TEST_F(BaseSdkTest, TestChannelPaysWithAFreshOrderIdEachTime) {
    UseChannel(AppChannel::Test);
    NimboSdk* sdk = NimboSdk::Instance();
    nl::LogCapture log;
    sdk->Pay(100, "coins_1", "Coins", "A bag of coins");
    sdk->Pay(100, "coins_1", "Coins", "A bag of coins");
    // Two identical purchases must give two successes; buying the same product again is not
    // treated as a duplicate.
    EXPECT_EQ(log.Count("支付成功：coins_1"), 2);
    EXPECT_TRUE(log.Contains("[NimboTestSdk] Pay price:100 productId:coins_1 productName:Coins productDesc:A bag of coins 触发支付成功！"));
    std::string a = NimboTestSdk::NewGuid(), b = NimboTestSdk::NewGuid();
    EXPECT_NE(a, b);
    // 32 hex digits and 4 dashes, grouped 8-4-4-4-12. The first dash is therefore at index 8 and
    // the last at 8+1+4+1+4+1+4 = 23.
    EXPECT_EQ(a.size(), 36u);
    // Upper-case hex digits would fail here, so the id has to be written in lower case.
    EXPECT_EQ(a.find_first_not_of("0123456789abcdef-"), std::string::npos);
    EXPECT_EQ(a[8], '-');
    EXPECT_EQ(a[23], '-');
    bool rewarded = false;
    EXPECT_TRUE(sdk->GetVideoFlag());
    // Unlike the default channel, the test channel has a video ready and rewards it before the
    // call returns, so the null failure callback is not needed.
    sdk->ShowVideo("finish", [&] { rewarded = true; }, nullptr);
    EXPECT_TRUE(rewarded);
}

TEST_F(BaseSdkTest, ReceiversLogTheirOutcome) {
    UseChannel(AppChannel::Test);
    BaskSdkListener* listener = NimboSdk::Instance()->Sdk()->SdkListener;
    // An ASSERT, because the calls below dereference the pointer.
    ASSERT_NE(listener, nullptr);
    nl::LogCapture log;
    // Calls the listener directly, the way a channel hands over a result, so no real payment is
    // needed. The failure text must carry the product, the code and the message.
    listener->InvokeOnPayResult(false, "p1", "o1", "E7", "declined");
    listener->InvokeOnGiftResult(true, 3, "gems");
    listener->InvokeOnGiftResult(false, 0, "gems");
    EXPECT_TRUE(log.Contains("支付失败，productId=p1，failedCode=E7，failedMsg=declined"));
    EXPECT_TRUE(log.Contains("兑换成功,count=3，productName=gems"));
    EXPECT_TRUE(log.Contains("兑换失败,count=0，productName=gems"));
}

TEST_F(BaseSdkTest, ReportedEventsAreAppendedToTheAnalyticsFile) {
    TempDir dir;
    // Events go to analytics.jsonl inside this folder, and the setting is static, so it is taken
    // back before the test ends.
    AnalyticsFile::SetDataDir(dir.Path());
    NimboSdk* sdk = NimboSdk::Instance();
    KVItems items;
    items.Set("id", 3LL);
    items.Set("level_node", std::string("start"));
    sdk->Track("level", items, EventLevel::Level_0);
    sdk->TrackUserProperty("rc_version", KVValue(5LL));
    AnalyticsFile::SetDataDir("");
    sdk->Track("level", items, EventLevel::Level_0);  // folder unknown: not written

    std::ifstream in(dir.File("analytics.jsonl"));
    std::vector<nlohmann::json> lines;
    // The file holds one complete JSON object per line, so each line is parsed by itself; a broken
    // line would make `parse` throw.
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    // An ASSERT, because the checks below index both entries. Two lines for three `Track` and
    // property calls means that the last call wrote nothing.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["kind"], "track");
    EXPECT_EQ(lines[0]["event"], "level");
    EXPECT_EQ(lines[0]["items"]["id"], 3);
    EXPECT_EQ(lines[0]["items"]["level_node"], "start");
    EXPECT_EQ(lines[0]["level"], "Level_0");
    EXPECT_EQ(lines[1]["kind"], "user_property");
    // A user property is stored as an items object with a single entry, under its own kind.
    EXPECT_EQ(lines[1]["items"]["rc_version"], 5);
}

// Event lines are written without the JSON library where they can be: the text must be the
// library's to the byte, for every kind of value.
TEST_F(BaseSdkTest, EventLinesReadAsTheJsonLibraryWritesThem) {
    TempDir dir;
    AnalyticsFile::SetDataDir(dir.Path());
    struct Case {
        std::string event;
        KVItems items;
        std::string level;
    };
    // Builds a KVItems from a list, so that each case below fits on one line.
    auto bag = [](std::initializer_list<std::pair<const char*, KVValue>> pairs) {
        KVItems b;
        for (const auto& [k, v] : pairs) b.Set(k, v);
        return b;
    };
    // The cases cover integers, booleans, null, and quotes and backslashes in keys as well as
    // values. The smallest 64-bit integer is written as a subtraction because its digits without
    // the sign do not fit a long long.
    std::vector<Case> cases = {
        {"level", bag({{"id", 3LL}, {"time", 12LL}, {"level_node", std::string("level25")}}), "Level_0"},
        {"level", bag({{"neg", -9223372036854775807LL - 1}, {"yes", true}, {"no", false}, {"none", KVValue{}}}), "Level_2"},
        {"q\"uote", bag({{"path", std::string("a\\b/c \"d\"")}, {"k\"ey", 0LL}}), ""},
        {"level", KVItems{}, "Level_0"},
        // Left to the library: fractions, texts beyond printable ASCII.
        {"level", bag({{"ratio", 0.1}, {"big", 1e21}, {"whole", 2.0}}), "Level_0"},
        {"关卡", bag({{"名字", std::string("赛车\t\n\x01")}, {"bad", std::string("\xff\xfe")}}), "Level_0"},
    };
    std::string expected;
    for (const Case& c : cases) {
        AnalyticsFile::AppendEvent("track", c.event, c.items, c.level);
        // The ordered variant keeps kind, event, items in this order. The plain json type sorts
        // its keys and would put event first, which breaks a comparison by bytes.
        nlohmann::ordered_json line = {{"kind", "track"}, {"event", c.event}, {"items", c.items.ToJson()}};
        if (!c.level.empty()) line["level"] = c.level;
        expected += line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    }
    AnalyticsFile::SetDataDir("");
    std::ifstream in(dir.File("analytics.jsonl"));
    std::stringstream text;
    text << in.rdbuf();
    // Comparing the whole file also catches a missing line break, a stray line or a changed order.
    EXPECT_EQ(text.str(), expected);
}

TEST_F(BaseSdkTest, ToastStaysForAboutHalfItsDuration) {
    NimboSdk* sdk = NimboSdk::Instance();
    int first = sdk->ShowToast("hello", false, 1.5f);
    int second = sdk->ShowToast("again", false, 1.5f);
    // Each toast gets the next id, even while an earlier one is still showing.
    EXPECT_EQ(second, first + 1);
    ToastGUI* toast = ToastGUI::Instance();
    EXPECT_EQ(toast->gameObject().name(), "NIMBO_TOAST_GUI");
    // There is one toast object, so the second text takes the place of the first.
    EXPECT_EQ(toast->TxtContent, "again");
    // Half of 1.5 s is 0.75 s: after 0.7 s the toast must still be up, and the further 0.1 s
    // brings it to 0.8 s, past the end.
    harness.RunFor(0.7f, 0.05f);
    EXPECT_TRUE(toast->IsPlaying);
    harness.RunFor(0.1f, 0.05f);
    EXPECT_FALSE(toast->IsPlaying);
}

TEST_F(BaseSdkTest, WebRunnerGetsAndPostsWithHeadersStatusAndLimits) {
    LoopbackServer server;
    server.http.Get("/echo", [](const httplib::Request& req, httplib::Response& res) {
        // Sends the request header back in the response, so one round trip checks headers in both
        // directions.
        res.set_header("X-Seen", req.get_header_value("X-Token-Name"));
        // A success other than 200, to show that the client passes on the real status and accepts
        // it as a success.
        res.status = 202;
        res.set_content("got", "text/plain");
    });
    server.http.Post("/post", [](const httplib::Request& req, httplib::Response& res) { res.set_content("posted:" + req.body, "text/plain"); });
    server.http.Get("/slow", [&](const httplib::Request&, httplib::Response& res) {
        // Longer than the limit of 1 that the test gives this request, so the client has to give
        // up first.
        server.Nap(3);
        res.set_content("late", "text/plain");
    });
    server.http.Get("/missing", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
    server.Start();

    QHttpClient* client = QHttpClient::Instance();
    EXPECT_EQ(client->gameObject().name(), "QHttpClient");
    StringMap header{{"X-Token-Name", "lap"}};
    std::optional<HttpGetSuccessResult> got;
    client->Get(server.Url("/echo"), [&](const HttpGetSuccessResult& r) { got = r; }, nullptr, &header, 5);
    std::optional<HttpPostSuccessResult> posted;
    client->Post(server.Url("/post"), "赛车", [&](const HttpPostSuccessResult& r) { posted = r; }, nullptr, nullptr, 5);
    std::string slowError, missingError;
    client->Get(server.Url("/slow"), nullptr, [&](const std::string& e) { slowError = e; }, nullptr, 1);
    // A limit of 0 does not make the request time out at once: the server's 404 still arrives and
    // is reported as a failure.
    client->Get(server.Url("/missing"), nullptr, [&](const std::string& e) { missingError = e; }, nullptr, 0);
    // All four requests are under way together. The callbacks write to locals of this test, so it
    // waits for two answers and two errors before going on.
    ASSERT_TRUE(RunUntil([&] { return got && posted && !slowError.empty() && !missingError.empty(); }));
    EXPECT_EQ(got->Data, "got");
    EXPECT_EQ(got->StatusCode, 202);
    EXPECT_EQ(got->Header["X-Seen"], "lap");
    EXPECT_EQ(posted->Data, "posted:赛车");
    EXPECT_EQ(posted->StateCode, 200);
    EXPECT_NE(missingError.find("404"), std::string::npos) << missingError;
    EXPECT_FALSE(slowError.empty());

    // Through the channel's HttpGet the header is logged with credential-like values masked.
    nl::LogCapture log;
    // Cleared first; otherwise the wait below would end at once on the earlier answer.
    got.reset();
    NimboSdk::Instance()->HttpGet(server.Url("/echo"), [&](const HttpGetSuccessResult& r) { got = r; }, nullptr, &header, 5);
    ASSERT_TRUE(RunUntil([&] { return got.has_value(); }));
    // Masking affects the log only: the server still received the real value and echoed it.
    EXPECT_EQ(got->Header["X-Seen"], "lap");
    EXPECT_TRUE(log.Contains(R"(header:{"X-Token-Name":"***"})"));
    // Searches all captured lines, since the value could also slip out in a line other than the
    // header one.
    for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find("lap"), std::string::npos) << line.text;
}

// ---- app configuration ----

class AppConfigTest : public ::testing::Test {
protected:
    // Starts out empty, so a test that writes nothing sees the missing-asset case. As a member it
    // outlasts `TearDown`.
    TempDir dir;
    void SetUp() override {
        nl::Log::SetEcho(false);
        ::setenv("NL_RESOURCES_DIR", dir.Path().c_str(), 1);
        // Both classes keep what they have read, so they are reloaded once the variable points to
        // the new folder; before that they could still hold values from elsewhere.
        AppConfig::Reload();
        KPLChannels::Reload();
    }
    void TearDown() override {
        ::unsetenv("NL_RESOURCES_DIR");
        // Reloaded after the variable is gone, so that later tests do not see values from this
        // folder.
        AppConfig::Reload();
        KPLChannels::Reload();
    }
    void Write(const std::string& name, const std::string& text) {
        // Needed for names with a folder in them, such as "NimboVexaTool/KPLChannels.asset";
        // opening the stream does not create folders.
        std::filesystem::create_directories(std::filesystem::path(dir.File(name)).parent_path());
        // The temporary stream is closed at the end of the statement, so a `Reload` right after it
        // reads the full text. Writing the same name again replaces the old content.
        std::ofstream(dir.File(name)) << text;
    }
};

TEST_F(AppConfigTest, ShippedAssetIsReadAndMissingOrDamagedOnesGiveDefaults) {
    nl::LogCapture log;
    // `SetUp` reloaded before the capture began, so the message expected below comes from this
    // access: the asset is read when first asked for.
    EXPECT_EQ(AppConfig::CHANNEL(), AppChannel::Vek);
    EXPECT_TRUE(log.Contains("NimboVexaTool_AppConfig not found"));

    Write("NimboVexaTool_AppConfig.asset", R"({"CHANNEL": 11, "VERSION": "1.2.0", "BUILD_TYPE": 2, "BUILD_DATE_TIME": "240101"})");
    AppConfig::Reload();
    // The asset stores enums as numbers: 11 reads as QLMGoogle and BUILD_TYPE 2 as Beta.
    EXPECT_EQ(AppConfig::CHANNEL(), AppChannel::QLMGoogle);
    EXPECT_EQ(AppConfig::VERSION(), "1.2.0");
    EXPECT_EQ(AppConfig::BUILD_TYPE(), BuildType::Beta);
    EXPECT_EQ(AppConfig::BUILD_DATE_TIME(), "240101");

    Write("NimboVexaTool_AppConfig.asset", "{ not json");
    AppConfig::Reload();
    // The 1.2.0 read before must not survive a damaged asset; the value goes back to the default.
    EXPECT_EQ(AppConfig::VERSION(), "1.0.0");
    EXPECT_TRUE(log.Contains("NimboVexaTool_AppConfig is damaged"));
}

TEST_F(AppConfigTest, CredentialsNeverAppearInDumpsOrErrors) {
    const std::string secret = "tok-51f0c2";
    // Puts the marker text under two credential keys and gives a third a number where a text
    // belongs, to set off the wrong-type message.
    Write("NimboVexaTool_AppConfig.asset",
          R"({"CHANNEL": 6, "BYTE_DANCE_GE_ACCESS_TOKEN": ")" + secret + R"(", "BYTE_DANCE_GE_AES_KEY": 12345678,
              "BILIBILI_GE_ACCESS_TOKEN": ")" + secret + R"("})");
    nl::LogCapture log;
    const AppConfigAsset& asset = AppConfig::Asset();
    // The asset itself holds the real value; only the dump hides it.
    EXPECT_EQ(asset.BYTE_DANCE_GE_ACCESS_TOKEN, secret);
    std::string dump = asset.ToSafeJson().dump();
    EXPECT_EQ(dump.find(secret), std::string::npos);
    EXPECT_EQ(asset.ToSafeJson()["BYTE_DANCE_GE_ACCESS_TOKEN"], "***");
    // A credential that is not in the asset is not masked, so a dump still shows which ones are
    // set.
    EXPECT_EQ(asset.ToSafeJson()["KUAISHOU_GE_ACCESS_TOKEN"], "");
    EXPECT_EQ(asset.ToSafeJson()["CHANNEL"], 6);
    // The key of the wrong type is named, its value is not.
    EXPECT_TRUE(log.Contains("BYTE_DANCE_GE_AES_KEY has the wrong type"));
    for (const auto& line : log.Lines()) {
        EXPECT_EQ(line.text.find(secret), std::string::npos);
        EXPECT_EQ(line.text.find("12345678"), std::string::npos);
    }
}

TEST_F(AppConfigTest, ChannelIdsComeFromTheKplAssetOrAreMinusOne) {
    Write("NimboVexaTool_AppConfig.asset", R"({"CHANNEL": 7})");
    AppConfig::Reload();
    EXPECT_EQ(KPLChannels::GetChannelID(), -1);  // asset missing
    Write("NimboVexaTool/KPLChannels.asset", R"({"WechatChannelID": 1033, "VivoChannelID": 1040})");
    KPLChannels::Reload();
    // Channel 7 picks WechatChannelID, 1033, and not the 1040 stored beside it.
    EXPECT_EQ(KPLChannels::GetChannelID(), 1033);
    Write("NimboVexaTool_AppConfig.asset", R"({"CHANNEL": 11})");
    // Only the app configuration is reloaded, so the channel is looked up anew on each call while
    // the ids stay as read.
    AppConfig::Reload();
    EXPECT_EQ(KPLChannels::GetChannelID(), -1);  // the Google channel has none
}

TEST(ShippedResources, AppConfigAndSettingsAreUsable) {
    // The test needs the source tree to find the shipped resources, so it is skipped where the
    // variable is not set.
    if (!std::getenv("NL_SOURCE_DIR")) GTEST_SKIP() << "NL_SOURCE_DIR not set";
    ::unsetenv("NL_RESOURCES_DIR");
    // This test has no fixture, so it removes the folder override itself and reloads to read the
    // shipped values.
    AppConfig::Reload();
    SdkSettings::Reload();
    EXPECT_EQ(AppConfig::CHANNEL(), AppChannel::QLMGoogle);
    EXPECT_EQ(AppConfig::VERSION(), "1.0.0");
    EXPECT_EQ(AppConfig::BUILD_TYPE(), BuildType::Release);
    EXPECT_EQ(SdkSettings::TimeSources().size(), 4u);
    // The hosts are only checked for being present, so an address can change without touching this
    // test.
    EXPECT_FALSE(SdkSettings::MiniServerHost().empty());
    EXPECT_FALSE(SdkSettings::AppUserServerHost().empty());
    EXPECT_FALSE(SdkSettings::OldInfoServerHost().empty());
    EXPECT_FALSE(SdkSettings::IpGeoHost().empty());
    AppConfig::Reload();
}

}  // namespace
}  // namespace Nimbo::test
