#include "content/HTTPTimeMgr.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <ctime>
#include <mutex>

#include "content/WebTestSupport.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/net/LoopbackServer.h"

namespace nl {
namespace {

// Runs a test in a fixed device time zone and puts the old one back afterwards.
class ZoneScope {
public:
    explicit ZoneScope(const char* tz) {
        if (const char* old = std::getenv("TZ")) old_ = old;
        ::setenv("TZ", tz, 1);
        ::tzset();
    }
    ~ZoneScope() {
        if (old_) ::setenv("TZ", old_->c_str(), 1);
        else ::unsetenv("TZ");
        ::tzset();
    }

private:
    std::optional<std::string> old_;
};

constexpr const char* kUtcPlus8 = "NLT-8";  // POSIX form: eight hours east of UTC, no daylight saving
constexpr int64_t kNov15 = 784887151;      // 1994-11-15 08:12:31 UTC

DateTime Local(int y, int mo, int d, int h, int mi, int s) { return {y, mo, d, h, mi, s, 0, DateTimeKind::Local}; }

TEST(HTTPTimeMgr, FormattingGMTReadsHeaderDatesAsUniversalAndReturnsLocalTime) {
    ZoneScope zone(kUtcPlus8);
    struct Case { const char* text; DateTime expected; };
    const Case cases[] = {
        // The usual HTTP form, read with the "'GMT'" pattern.
        {"Tue, 15 Nov 1994 08:12:31 GMT", Local(1994, 11, 15, 16, 12, 31)},
        // Texts holding "+0": any "GMT" removed, read with the offset pattern.
        {"Tue, 15 Nov 1994 08:12:31 +0800", Local(1994, 11, 15, 8, 12, 31)},
        {"Tue, 15 Nov 1994 08:12:31 GMT+08:00", Local(1994, 11, 15, 8, 12, 31)},
        {"Tue, 15 Nov 1994 00:12:31 +0000", Local(1994, 11, 15, 8, 12, 31)},
        // Other texts are read as general dates.
        {"Tue, 15 Nov 1994 08:12:31 -0500", Local(1994, 11, 15, 21, 12, 31)},
        {"Sun Nov  6 08:49:37 1994", Local(1994, 11, 6, 16, 49, 37)},
        {"1994-11-15T08:12:31Z", Local(1994, 11, 15, 16, 12, 31)},
        {"1994-11-15 08:12:31", DateTime{1994, 11, 15, 8, 12, 31, 0, DateTimeKind::Unspecified}},
        // Unreadable: wrong weekday, one-digit day in the exact pattern, RFC 850 under the
        // exact "GMT" pattern, rubbish, nothing.
        {"Wed, 15 Nov 1994 08:12:31 GMT", DateTime::MinValue()},
        {"Tue, 5 Nov 1994 08:12:31 GMT", DateTime::MinValue()},
        {"Sunday, 06-Nov-94 08:49:37 GMT", DateTime::MinValue()},
        {"Tue, 31 Feb 1994 08:12:31 GMT", DateTime::MinValue()},
        {"not a date", DateTime::MinValue()},
        {"", DateTime::MinValue()},
    };
    for (auto& c : cases) EXPECT_EQ(HTTPTimeMgr::FormattingGMT(c.text), c.expected) << c.text;
    EXPECT_EQ(HTTPTimeMgr::GetUnixTime(HTTPTimeMgr::FormattingGMT("Tue, 15 Nov 1994 08:12:31 GMT")), kNov15);
}

TEST(HTTPTimeMgr, UnixTimeConversions) {
    ZoneScope zone(kUtcPlus8);
    EXPECT_EQ(HTTPTimeMgr::From_UnixTime(0).ToString(), "1970-01-01 00:00:00");
    EXPECT_EQ(HTTPTimeMgr::From_UnixTime(0).Kind(), DateTimeKind::Utc);
    EXPECT_EQ(HTTPTimeMgr::From_UnixTime(kNov15).ToString(), "1994-11-15 08:12:31");
    EXPECT_EQ(HTTPTimeMgr::From_UnixTime(-1).ToString(), "1969-12-31 23:59:59");
    EXPECT_EQ(HTTPTimeMgr::GetUnixTime(HTTPTimeMgr::From_UnixTime(kNov15)), kNov15);
    // Local dates are read in the device zone (UTC+8 here).
    EXPECT_EQ(HTTPTimeMgr::GetUnixTime(Local(1970, 1, 1, 8, 0, 0)), 0);
    EXPECT_EQ(HTTPTimeMgr::GetUnixTime(Local(1994, 11, 15, 16, 12, 31)), kNov15);
    // Milliseconds round half away from zero.
    EXPECT_EQ(HTTPTimeMgr::GetUnixTime({1970, 1, 1, 0, 0, 10, 499, DateTimeKind::Utc}), 10);
    EXPECT_EQ(HTTPTimeMgr::GetUnixTime({1970, 1, 1, 0, 0, 10, 500, DateTimeKind::Utc}), 11);
    EXPECT_EQ(HTTPTimeMgr::GetUnixTime({1969, 12, 31, 23, 59, 59, 500, DateTimeKind::Utc}), 0);
    EXPECT_NEAR(double(HTTPTimeMgr::GetUnixTime(DateTime::Now())), double(std::time(nullptr)), 2.0);
}

TEST(HTTPTimeMgr, DateTextsAndNumbersToTimeStamps) {
    {
        ZoneScope zone(kUtcPlus8);
        EXPECT_EQ(HTTPTimeMgr::GetTimeSqite("1994/11/15 16:12:31"), kNov15);
        EXPECT_EQ(HTTPTimeMgr::GetTimeStamp({1994, 11, 15, 16, 12, 31}), kNov15);
        LogCapture log;
        for (const char* bad : {"1994/11/15", "1994/13/15 00:00:00", "a/b/c d:e:f", "1994/11/15 16:12:31 7", ""})
            EXPECT_EQ(HTTPTimeMgr::GetTimeSqite(bad), std::nullopt) << bad;
        EXPECT_EQ(log.Count("HTTPTimeMgr: \""), 5);
    }
    {
        // Daylight saving is taken from the date itself, not from today or from 1970.
        ZoneScope zone("EST5EDT,M3.2.0,M11.1.0");
        EXPECT_EQ(HTTPTimeMgr::GetTimeStamp({2024, 7, 1, 12, 0, 0}), 1719849600);  // 16:00 UTC
        EXPECT_EQ(HTTPTimeMgr::GetTimeStamp({2024, 1, 1, 12, 0, 0}), 1704128400);  // 17:00 UTC
        EXPECT_EQ(HTTPTimeMgr::FormattingGMT("Mon, 01 Jul 2024 16:00:00 GMT"), Local(2024, 7, 1, 12, 0, 0));
    }
}

TEST(HTTPTimeMgr, TimeCurrentFallsBackToTheDeviceClock) {
    HTTPTimeMgr::Time clock;
    EXPECT_NEAR(double(clock.Time_Current()), double(std::time(nullptr)), 2.0);

    int reads = 0;
    clock.deviceClock = [&]() -> std::optional<int64_t> {
        if (reads++ == 0) return std::nullopt;
        return 1234;
    };
    LogCapture log;
    EXPECT_EQ(clock.Time_Current(), 1234);
    EXPECT_EQ(reads, 2);
    EXPECT_TRUE(log.Contains("当前时间  未  初始化"));

    clock.Time_Http(kNov15);
    EXPECT_EQ(clock.Time_Current(), kNov15);
    EXPECT_EQ(reads, 2);  // the device is not read while a server time is set
}

struct PollHost : Behaviour {};

// A time source whose Date header the test controls.
class HTTPTimeMgrPollTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.http.Get("/time", [this](const httplib::Request&, httplib::Response& res) {
            std::lock_guard lock(mutex);
            ++hits;
            if (failNext > 0) {
                --failNext;
                res.status = 500;
                return;
            }
            if (!date.empty()) res.set_header("Date", date);
            res.set_content("ok", "text/plain");
        });
        server.Start();
        mgr.timeSourceUrl = server.Url("/time");
        mgr.Timer_t.t = 0;
        host = GameObject::Create("clock")->AddComponent<PollHost>();
    }
    void SetDate(std::string text) {
        std::lock_guard lock(mutex);
        date = std::move(text);
    }
    int Hits() {
        std::lock_guard lock(mutex);
        return hits;
    }

    Harness h;
    test::LoopbackServer server;
    HTTPTimeMgr& mgr = HTTPTimeMgr::Instance();
    PollHost* host = nullptr;
    std::mutex mutex;
    std::string date;
    int hits = 0;
    int failNext = 0;
};

TEST_F(HTTPTimeMgrPollTest, PollsOnceASecondAndStopsForGoodWithoutADateHeader) {
    SetDate("Tue, 15 Nov 1994 08:12:31 GMT");
    mgr.Init_HttpTime(host);
    ASSERT_TRUE(test::RunFramesUntil(h, [&] { return mgr.Timer_t.t == kNov15; }));
    EXPECT_TRUE(mgr.IsPolling());

    SetDate("Tue, 15 Nov 1994 08:12:41 GMT");
    float before = Time::time();
    ASSERT_TRUE(test::RunFramesUntil(h, [&] { return mgr.Timer_t.t == kNov15 + 10; }));
    EXPECT_GE(Time::time() - before, 0.9f);  // the next poll waits a second

    LogCapture log;
    SetDate("");
    ASSERT_TRUE(test::RunFramesUntil(h, [&] { return !mgr.IsPolling(); }));
    EXPECT_TRUE(log.Contains("DATE is null"));
    int hitsAtStop = Hits();
    test::RunFramesUntil(h, [] { return false; }, 0.5);  // 0.5 s of real time is > 3 s of frames
    EXPECT_EQ(Hits(), hitsAtStop);
    EXPECT_EQ(mgr.Timer_t.t, kNov15 + 10);  // the last stored time stays
    EXPECT_EQ(mgr.Timer_t.Time_Current(), kNov15 + 10);
}

TEST_F(HTTPTimeMgrPollTest, FailedPollsAreLoggedAndRetried) {
    failNext = 2;
    SetDate("Tue, 15 Nov 1994 08:12:31 GMT");
    LogCapture log;
    mgr.Init_HttpTime(host);
    ASSERT_TRUE(test::RunFramesUntil(h, [&] { return mgr.Timer_t.t == kNov15; }));
    EXPECT_EQ(log.Count("HTTP error 500"), 2);
    EXPECT_GE(Time::time(), 2.0f);  // one second between attempts

    // An unreadable header keeps the last good time.
    SetDate("sometime soon");
    int seen = Hits();
    ASSERT_TRUE(test::RunFramesUntil(h, [&] { return Hits() >= seen + 2; }));
    EXPECT_TRUE(log.Contains("unreadable Date header"));
    EXPECT_EQ(mgr.Timer_t.t, kNov15);
    EXPECT_TRUE(mgr.IsPolling());
}

}  // namespace
}  // namespace nl
