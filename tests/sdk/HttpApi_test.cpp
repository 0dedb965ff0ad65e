// Server time, client IP, area and CDN config against loopback servers.

#include <atomic>
#include <cstdlib>

#include "platform/net/LoopbackServer.h"
#include "sdk/AreaData.h"
#include "sdk/SdkSettings.h"
#include "sdk/SdkTestSupport.h"

namespace Nimbo::test {
namespace {

using nl::test::LoopbackServer;

// Runs the SDK's network lookups against servers on this machine: a test starts its servers,
// points the settings at them with `Set`, and waits for an answer with `Lookup`. The channel
// decides the route. The overseas one tries the listed time sources in turn, while the domestic
// one asks the mini server, then the app user server, then the old info server, and stops at the
// first usable answer. A successful domestic lookup also fills a static IP cache, which `GetIp`
// reads.
class HttpApiTest : public SdkFixture {
protected:
    // Environment variables belong to the whole process, so they are removed and the settings
    // reloaded before the base class cleans up; later tests would otherwise ask servers that are
    // gone.
    void TearDown() override {
        for (const char* name : {"NL_SDK_MINI_SERVER_HOST", "NL_SDK_APP_USER_SERVER_HOST", "NL_SDK_OLD_INFO_SERVER_HOST",
                                 "NL_SDK_TIME_SOURCES", "NL_SDK_IP_GEO_HOST"})
            ::unsetenv(name);
        SdkSettings::Reload();
        SdkFixture::TearDown();
    }
    static void Set(const char* name, const std::string& value) {
        ::setenv(name, value.c_str(), 1);
        // Settings are kept once read, so a new variable has no effect without this.
        SdkSettings::Reload();
    }
    // The server's root without a path; the lookups append their own, such as "/info".
    static std::string Base(const LoopbackServer& s) { return s.Url(""); }

    // `done` is set by either callback, so waiting does not depend on which one runs; a missing
    // `info` then means failure.
    struct Outcome {
        bool done = false;
        std::optional<ServerInfo> info;
        std::string error;
    };
    // Turns the callback style into a return value. The callbacks write to the local `out`, which
    // is why the wait comes before the return.
    Outcome Lookup() {
        Outcome out;
        HttpApi::GetServerInfo(
            [&](const ServerInfo& i) {
                out.info = i;
                out.done = true;
            },
            [&](const std::string& e) {
                out.error = e;
                out.done = true;
            });
        EXPECT_TRUE(RunUntil([&] { return out.done; }));
        return out;
    }
};

TEST_F(HttpApiTest, OverseasLookupMovesOnWhenTheFirstSiteSendsNoDate) {
    LoopbackServer noDate, withDate;
    // Atomic, because the handlers run on the servers' threads while the test reads the counts.
    std::atomic<int> firstHits{0}, secondHits{0};
    noDate.http.Get("/", [&](const httplib::Request&, httplib::Response& res) {
        ++firstHits;
        res.set_content("<html></html>", "text/html");
    });
    withDate.http.Get("/", [&](const httplib::Request&, httplib::Response& res) {
        ++secondHits;
        res.set_header("Date", "Tue, 14 Nov 2023 22:13:20 GMT");
        res.set_content("<html></html>", "text/html");
    });
    noDate.Start();
    withDate.Start();
    // The sources are separated by commas and tried in the order given.
    Set("NL_SDK_TIME_SOURCES", Base(noDate) + "," + Base(withDate));

    Outcome out = Lookup();  // QLMGoogle: overseas
    ASSERT_TRUE(out.info) << out.error;
    // One request each: a site without a date is not asked again, and the next one is asked only
    // because the first gave nothing.
    EXPECT_EQ(firstHits, 1);
    EXPECT_EQ(secondHits, 1);
    EXPECT_EQ(out.info->serverTimeSeconds, 1700000000);
    // The Date header counts whole seconds, so the milliseconds are just 1700000000 times 1000.
    EXPECT_EQ(out.info->serverTimeMillis, 1700000000000);
    EXPECT_EQ(out.info->clientIp, "");

    // Only the dateless site left: the lookup fails with its error.
    Set("NL_SDK_TIME_SOURCES", Base(noDate));
    out = Lookup();
    EXPECT_FALSE(out.info);
    EXPECT_EQ(out.error, "header no  key:Date");
}

TEST_F(HttpApiTest, DomesticLookupReadsTheOldInfoServerAndCachesTheIp) {
    UseChannel(AppChannel::Test);  // domestic
    LoopbackServer mini, user, info;
    // The handler captures this by reference, so changing it later changes what the server
    // answers.
    std::string body = "10.1.2.3|1700000000.75";
    // The request succeeds with status 200, but with null data it does not count as an answer, so
    // the lookup moves on.
    mini.http.Get("/api/game_content/server_info", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"succeed":false,"code":1,"codeMsg":"x","data":null})", "application/json");
    });
    // The second server fails by its status, which leaves only the old info server.
    user.http.Get("/inner/user/server_info", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
    info.http.Get("/info", [&](const httplib::Request&, httplib::Response& res) { res.set_content(body, "text/plain"); });
    mini.Start();
    user.Start();
    info.Start();
    Set("NL_SDK_MINI_SERVER_HOST", Base(mini));
    Set("NL_SDK_APP_USER_SERVER_HOST", Base(user));
    Set("NL_SDK_OLD_INFO_SERVER_HOST", Base(info));

    Outcome out = Lookup();
    ASSERT_TRUE(out.info) << out.error;
    EXPECT_EQ(out.info->clientIp, "10.1.2.3");
    EXPECT_EQ(out.info->serverTimeSeconds, 1700000000);
    // The body is "ip|seconds" with a fraction: 1700000000.75 is cut to 1700000000 seconds but
    // keeps its fraction as 1700000000750 milliseconds.
    EXPECT_EQ(out.info->serverTimeMillis, 1700000000750);
    EXPECT_TRUE(HttpApi::hasCacheIp);

    // The cache answers even though the server would now say otherwise.
    body = "10.9.9.9|1700000001";
    std::string ip;
    // Checked without `RunUntil`: an answer from the cache arrives before `GetIp` returns.
    HttpApi::GetIp([&](const std::string& s) { ip = s; }, nullptr);
    EXPECT_EQ(ip, "10.1.2.3");
}

TEST_F(HttpApiTest, MiniServerAnswerWithDataWins) {
    UseChannel(AppChannel::Test);
    LoopbackServer mini;
    mini.http.Get("/api/game_content/server_info", [](const httplib::Request&, httplib::Response& res) {
        // Seconds and milliseconds are separate fields in this answer, unlike the old info body,
        // where both come from one number.
        res.set_content(R"({"succeed":true,"code":0,"codeMsg":"","data":{"clientIp":"1.2.3.4","serverTimeMillis":5000,"serverTimeSeconds":5}})",
                        "application/json");
    });
    mini.Start();
    // Only the first server is set, because its data ends the lookup before the other two are
    // asked.
    Set("NL_SDK_MINI_SERVER_HOST", Base(mini));
    Outcome out = Lookup();
    ASSERT_TRUE(out.info) << out.error;
    EXPECT_EQ(out.info->clientIp, "1.2.3.4");
    EXPECT_EQ(out.info->serverTimeSeconds, 5);
}

TEST_F(HttpApiTest, ThreeFailingDomesticServersFailWithTheLastErrorAfterThreeRequests) {
    UseChannel(AppChannel::Test);
    LoopbackServer mini, user, info;
    // One counter for all three servers, so a retry or a skipped server would show up as a total
    // other than 3.
    std::atomic<int> hits{0};
    mini.http.Get("/api/game_content/server_info", [&](const httplib::Request&, httplib::Response& res) {
        ++hits;
        res.status = 500;
    });
    user.http.Get("/inner/user/server_info", [&](const httplib::Request&, httplib::Response& res) {
        ++hits;
        // The second way to fail: status 200 and valid JSON, but without a data object.
        res.set_content(R"({"code":0,"msg":"","detail":""})", "application/json");  // no data
    });
    info.http.Get("/info", [&](const httplib::Request&, httplib::Response& res) {
        ++hits;
        res.status = 503;
    });
    mini.Start();
    user.Start();
    info.Start();
    Set("NL_SDK_MINI_SERVER_HOST", Base(mini));
    Set("NL_SDK_APP_USER_SERVER_HOST", Base(user));
    Set("NL_SDK_OLD_INFO_SERVER_HOST", Base(info));

    Outcome out = Lookup();
    EXPECT_FALSE(out.info);
    // The reported error is that of the last server, 503, and not the 500 that came first.
    EXPECT_NE(out.error.find("503"), std::string::npos) << out.error;
    // Checked before the calls below, which send requests of their own because a failure is not
    // cached.
    EXPECT_EQ(hits, 3);

    // The failure of GetIp and GetNTP is the same.
    std::string ipError, ntpError;
    bool ipDone = false, ntpDone = false;
    HttpApi::GetIp(nullptr, [&](const std::string& e) { ipError = e; ipDone = true; });
    HttpApi::GetNTP(nullptr, [&](const std::string& e) { ntpError = e; ntpDone = true; });
    // Waits for both, since both callbacks write to locals of this test.
    ASSERT_TRUE(RunUntil([&] { return ipDone && ntpDone; }));
    EXPECT_EQ(ipError, out.error);
    EXPECT_EQ(ntpError, out.error);
    EXPECT_FALSE(HttpApi::hasCacheIp);
}

TEST_F(HttpApiTest, EmptyBodyAndUnreachableHostsMoveOn) {
    UseChannel(AppChannel::Test);
    LoopbackServer info;
    info.http.Get("/info", [](const httplib::Request&, httplib::Response& res) { res.set_content("", "text/plain"); });
    info.Start();
    // A port that nothing listens on, so connecting fails without any HTTP status.
    std::string dead = "http://127.0.0.1:" + std::to_string(LoopbackServer::FreePort());
    Set("NL_SDK_MINI_SERVER_HOST", dead);
    Set("NL_SDK_APP_USER_SERVER_HOST", dead);
    Set("NL_SDK_OLD_INFO_SERVER_HOST", Base(info));
    Outcome out = Lookup();
    EXPECT_FALSE(out.info);
    // An empty body counts as a failure even with status 200, and the error names the address that
    // sent it.
    EXPECT_EQ(out.error, Base(info) + "/info 域名出错了");
}

TEST_F(HttpApiTest, GoogleChannelIpIsEmptyWithoutARequestAndAreaIsTheOverseasRecord) {
    LoopbackServer any;
    std::atomic<int> hits{0};
    // The pattern matches any GET path, so a request to whatever address would be counted.
    any.http.Get(R"(/.*)", [&](const httplib::Request&, httplib::Response&) { ++hits; });
    any.Start();
    // Points all the hosts at the counting server, so that a lookup that did send a request could
    // not go unnoticed.
    for (const char* name : {"NL_SDK_MINI_SERVER_HOST", "NL_SDK_APP_USER_SERVER_HOST", "NL_SDK_OLD_INFO_SERVER_HOST",
                             "NL_SDK_TIME_SOURCES", "NL_SDK_IP_GEO_HOST"})
        Set(name, Base(any));

    std::optional<std::string> ip;
    HttpApi::GetIp([&](const std::string& s) { ip = s; }, nullptr);
    ASSERT_TRUE(ip);  // answered at once
    EXPECT_EQ(*ip, "");
    // Through the default channel behaviour an empty IP reads "127.0.0.1".
    std::optional<std::string> facadeIp;
    NimboSdk::Instance()->GetIp([&](const std::string& s) { facadeIp = s; }, nullptr);
    EXPECT_EQ(facadeIp.value_or("none"), "127.0.0.1");

    std::optional<AreaData> area;
    NimboSdk::Instance()->GetArea([&](const AreaData& a) { area = a; }, nullptr);
    // No `RunUntil` before this either: the overseas record is built locally and handed over
    // within the call.
    ASSERT_TRUE(area);
    EXPECT_EQ(area->country, "海外");
    EXPECT_EQ(area->ip, "127.0.0.1");
    EXPECT_EQ(area->code, 200);
    EXPECT_EQ(area->desc, "success");
    EXPECT_EQ(area->city, "");
    // Lets the harness run on for a while, so a request that was merely delayed would still be
    // counted.
    harness.Step(5);
    EXPECT_EQ(hits, 0);
}

TEST_F(HttpApiTest, DomesticAreaAsksTheGeolocationServiceForTheIp) {
    UseChannel(AppChannel::Test);
    LoopbackServer info, geo;
    std::string askedIp;
    std::atomic<bool> garbled{false};
    // The only one of the three domestic servers that answers, so the IP asked about below must
    // come from here.
    info.http.Get("/info", [](const httplib::Request&, httplib::Response& res) { res.set_content("10.1.2.3|1700000000", "text/plain"); });
    geo.http.Get("/json", [&](const httplib::Request& req, httplib::Response& res) {
        askedIp = req.get_param_value("ip");
        // One handler serves both halves of the test; the flag switches it from a valid record to
        // plain text.
        if (garbled) return res.set_content("oops", "text/plain");
        res.set_content(R"({"country":"中国","short_name":"CN","province":"浙江","city":"杭州","area":"","isp":"电信","net":"","ip":"10.1.2.3","code":200,"desc":"success"})",
                        "application/json");
    });
    info.Start();
    geo.Start();
    std::string dead = "http://127.0.0.1:" + std::to_string(LoopbackServer::FreePort());
    Set("NL_SDK_MINI_SERVER_HOST", dead);
    Set("NL_SDK_APP_USER_SERVER_HOST", dead);
    Set("NL_SDK_OLD_INFO_SERVER_HOST", Base(info));
    Set("NL_SDK_IP_GEO_HOST", Base(geo));

    std::optional<AreaData> area;
    std::string error;
    NimboSdk::Instance()->GetArea([&](const AreaData& a) { area = a; }, [&](const std::string& e) { error = e; });
    // Ends on either callback, so a failure shows its error text at once and does not use up the
    // whole wait.
    ASSERT_TRUE(RunUntil([&] { return area.has_value() || !error.empty(); })) << error;
    ASSERT_TRUE(area) << error;
    EXPECT_EQ(askedIp, "10.1.2.3");
    EXPECT_EQ(area->city, "杭州");
    EXPECT_EQ(area->code, 200);

    // A body that is not an area record is a failure.
    garbled = true;
    area.reset();
    error.clear();
    NimboSdk::Instance()->GetArea([&](const AreaData& a) { area = a; }, [&](const std::string& e) { error = e; });
    ASSERT_TRUE(RunUntil([&] { return area.has_value() || !error.empty(); }));
    // The wait ended although no area arrived, so it was the error callback that ran.
    EXPECT_FALSE(area);
}

TEST_F(HttpApiTest, LoadCdnConfigDefeatsCachesAndParsesTheObject) {
    LoopbackServer cdn;
    std::string stamp;
    cdn.http.Get("/cfg.json", [&](const httplib::Request& req, httplib::Response& res) {
        // The query is "?=<seconds>": one parameter without a name (this server files it oddly, so
        // take whichever half holds the digits).
        if (req.params.size() == 1) stamp = req.params.begin()->first + req.params.begin()->second;
        // Anything but digits becomes "missing", which keeps `stoll` below from throwing and lets
        // the ASSERT report the problem.
        if (stamp.empty() || stamp.find_first_not_of("0123456789") != std::string::npos) stamp = "missing";
        res.set_content(R"({"speed":3,"name":"loop"})", "application/json");
    });
    cdn.http.Get("/broken.json", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
    cdn.Start();

    nl::LogCapture log;
    std::optional<nlohmann::json> result;
    // Taken before the request, as the lower bound for the time stamp in the query.
    long long before = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    NimboSdk::Instance()->LoadCdnConfig(cdn.Url("/cfg.json"), [&](const nlohmann::json& m) { result = m; }, 5);
    ASSERT_TRUE(RunUntil([&] { return result.has_value(); }));
    EXPECT_EQ((*result)["speed"], 3);
    EXPECT_EQ((*result)["name"], "loop");
    EXPECT_TRUE(log.Contains("load config done"));
    ASSERT_FALSE(stamp.empty());
    ASSERT_NE(stamp, "missing");
    long long seconds = std::stoll(stamp);
    EXPECT_GE(seconds, before);
    // Allows five seconds for the request to go out, while a fixed or stale stamp would still fall
    // outside the range.
    EXPECT_LE(seconds, before + 5);

    result.reset();
    // There is no failure callback: a failed load calls the same one with an empty object, so
    // callers always get an answer.
    NimboSdk::Instance()->LoadCdnConfig(cdn.Url("/broken.json"), [&](const nlohmann::json& m) { result = m; }, 0);
    ASSERT_TRUE(RunUntil([&] { return result.has_value(); }));
    EXPECT_TRUE(result->empty());
    EXPECT_TRUE(log.Contains("load config error"));
}

TEST(HttpApiParse, HttpDatesAndOldInfoBodies) {
    // The three date forms that HTTP allows are read. In the second, the two-digit year 94 means
    // 1994, so it gives the same time as the third.
    EXPECT_EQ(HttpApi::ParseHttpDate("Tue, 14 Nov 2023 22:13:20 GMT"), 1700000000);
    EXPECT_EQ(HttpApi::ParseHttpDate("Sunday, 06-Nov-94 08:49:37 GMT"), 784111777);
    EXPECT_EQ(HttpApi::ParseHttpDate("Sun Nov  6 08:49:37 1994"), 784111777);
    // Zero is a valid time. The result is optional, so that a failure cannot be mistaken for the
    // start of 1970.
    EXPECT_EQ(HttpApi::ParseHttpDate("Thu, 01 Jan 1970 00:00:00 GMT"), 0);
    EXPECT_FALSE(HttpApi::ParseHttpDate("yesterday"));
    EXPECT_FALSE(HttpApi::ParseHttpDate("Tue, 14 Foo 2023 22:13:20 GMT"));

    // Refused in turn for having no separator, no number after it, and a number too large for the
    // time fields.
    EXPECT_FALSE(HttpApi::ParseOldInfoBody("10.1.2.3"));
    EXPECT_FALSE(HttpApi::ParseOldInfoBody("10.1.2.3|soon"));
    EXPECT_FALSE(HttpApi::ParseOldInfoBody("10.1.2.3|6.66667e+25"));  // no time fits, found by fuzzing
    // A line break at the end is accepted, and without a fraction 42 seconds become 42000
    // milliseconds.
    auto whole = HttpApi::ParseOldInfoBody("1.1.1.1|42\n");
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->serverTimeSeconds, 42);
    EXPECT_EQ(whole->serverTimeMillis, 42000);
}

// Numbers that do not fit their field refuse the answer, found by fuzzing ("code": 6.66e9 into an
// int); whole numbers written as floats still read.
TEST(HttpApiParse, ServerAnswersWithNumbersThatDoNotFitAreUnreadable) {
    struct Case { const char* body; bool readable; int code; };
    // The limits are those of a 32-bit int: -2147483648 just fits, and 2147483648 is one too many.
    // 7.0 reads as 7, but 7.5 would lose its fraction and "7" is a text, so both are refused.
    const Case cases[] = {
        {R"({"code": 7})", true, 7},
        {R"({"code": 7.0})", true, 7},
        {R"({"code": -2147483648})", true, -2147483648},
        {R"({"code": 6.66356e9})", false, 0},
        {R"({"code": 2147483648})", false, 0},
        {R"({"code": 18446744073709551615})", false, 0},
        {R"({"code": 7.5})", false, 0},
        {R"({"code": "7"})", false, 0},
    };
    for (const auto& c : cases) {
        // A new object for each case, so the expected 0 shows that a refused number left the field
        // at its default.
        AppServerInfoResult app;
        EXPECT_EQ(AppServerInfoResult::FromJson(c.body, app), c.readable) << c.body;
        EXPECT_EQ(app.code, c.code) << c.body;
        MiniServerInfoResult mini;
        // Both answer types must accept and refuse the same numbers.
        EXPECT_EQ(MiniServerInfoResult::FromJson(c.body, mini), c.readable) << c.body;
    }
    AppServerInfoResult app;
    // The largest signed 64-bit number is about 9.22e18, so 9.3e18 does not fit, while 1.7e12 on
    // the next line is whole and reads as 1700000000000.
    EXPECT_FALSE(AppServerInfoResult::FromJson(R"({"data": {"serverTimeMillis": 9.3e18}})", app));
    EXPECT_TRUE(AppServerInfoResult::FromJson(R"({"data": {"serverTimeMillis": 1.7e12}})", app));
    ASSERT_TRUE(app.data);
    EXPECT_EQ(app.data->serverTimeMillis, 1700000000000);
    AreaData area;
    // The area record follows the same rule, so an oversized code makes the whole record
    // unreadable.
    EXPECT_FALSE(AreaData::FromJson(R"({"code": 1e300})", area));
}

}  // namespace
}  // namespace Nimbo::test
