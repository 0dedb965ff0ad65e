/*
 * Keeps network time by asking a web server for its Date header about once a second, and converts
 * dates to and from Unix seconds. Init_HttpTime starts Poll as a coroutine on a host component.
 * Poll passes the header through FormattingGMT, which picks a parser by what the text contains,
 * then through GetUnixTime, and hands the seconds to Timer_t. The parsers share one Cursor that
 * moves left to right over the text, and ToDate turns their result into a date.
 * DateTime::MinValue() stands for "unreadable" along that path. Until a time is stored,
 * Time_Current answers from the device clock.
 */
#include "content/HTTPTimeMgr.h"

#include <cctype>
#include <cmath>
#include <ctime>
#include <string_view>
#include <vector>

#include "content/ContentSettings.h"
#include "platform/core/Component.h"
#include "platform/core/DateTime.h"
#include "platform/core/Log.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpRequestScope.h"

namespace nl {
namespace {

// Sunday comes first because ToDate compares the index found here directly with DayOfWeek().
const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kLongDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The unsigned char casts matter: tolower on a negative char is undefined, and header text may
    // hold bytes above 0x7F.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower((unsigned char)a[i]) != std::tolower((unsigned char)b[i])) return false;
    return true;
}

// A left-to-right reader over a date text.
class Cursor {
public:
    explicit Cursor(std::string_view s) : s_(s) {}
    bool End() const { return i_ == s_.size(); }
    // Giving '\0' at the end lets the digit, letter and space loops stop without a bounds check of
    // their own.
    char Peek() const { return End() ? '\0' : s_[i_]; }
    // Moves on only after a full match, so alternatives can be tried one after another from the
    // same place. Too short a rest fails on its length.
    bool Lit(std::string_view lit) {
        if (!EqualsNoCase(s_.substr(i_, lit.size()), lit)) return false;
        i_ += lit.size();
        return true;
    }
    bool Char(char c) {
        if (Peek() != c) return false;
        ++i_;
        return true;
    }
    /// Between `min` and `max` digits (as many as there are, up to `max`).
    std::optional<int> Digits(int min, int max) {
        int n = 0, v = 0;
        // Stops at `max` even when more digits follow: Digits(2, 2) on "123" gives 12 and leaves
        // "3". Digits already read are not given back on failure. Callers ask for at most 7, which
        // fits an int.
        while (n < max && std::isdigit((unsigned char)Peek())) {
            v = v * 10 + (s_[i_++] - '0');
            ++n;
        }
        if (n < min) return std::nullopt;
        return v;
    }
    // May return an empty view, which IndexOf answers with -1.
    std::string_view Word() {
        size_t b = i_;
        while (std::isalpha((unsigned char)Peek())) ++i_;
        return s_.substr(b, i_ - b);
    }
    bool Spaces() {
        size_t b = i_;
        while (Peek() == ' ') ++i_;
        return i_ > b;
    }

private:
    std::string_view s_;
    size_t i_ = 0;
};

int IndexOf(const char* const* names, int count, std::string_view word) {
    // Whole words are compared, so "Sunday" does not match "Sun"; ParseGeneral therefore searches
    // both day tables.
    for (int i = 0; i < count; ++i)
        if (EqualsNoCase(names[i], word)) return i;
    return -1;
}

// The clock fields of a parsed text and the zone offset it named, if any.
struct Parsed {
    // A weekday of -1 means the text named none. An empty offsetMinutes means no zone was given,
    // which differs from 0, universal time.
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, weekday = -1;
    std::optional<int> offsetMinutes;  // east of UTC
};

// Reads hours, an optional colon and two digits of minutes: "+0530" gives 330 and "-08:00" gives
// -480. Nothing is returned both for a missing sign and for a malformed offset such as "+5", and
// the cursor may have moved by then.
std::optional<int> ReadOffset(Cursor& c) {
    int sign = c.Char('+') ? 1 : c.Char('-') ? -1 : 0;
    if (sign == 0) return std::nullopt;
    auto h = c.Digits(1, 2);
    if (!h) return std::nullopt;
    c.Char(':');
    auto m = c.Digits(2, 2);
    if (!m || *h > 14 || *m > 59) return std::nullopt;
    return sign * (*h * 60 + *m);
}

std::optional<int> ReadZone(Cursor& c) {
    // "UTC" must be tried before "UT", or "UT" would match its first two letters and leave the "C"
    // unread. An offset may follow the name, so "GMT+02:00" gives 120.
    if (c.Lit("GMT") || c.Lit("UTC") || c.Lit("UT") || c.Lit("Z")) {
        if (c.Peek() == '+' || c.Peek() == '-') return ReadOffset(c);
        return 0;
    }
    return ReadOffset(c);
}

// Checks the shape, not the ranges: "25:00:00" is read here and left for DateTime::Make to judge
// in ToDate. With `secondsOptional`, "08:49" is accepted and the second stays 0.
bool ReadClock(Cursor& c, Parsed& p, bool secondsOptional = false) {
    auto h = c.Digits(2, 2);
    if (!h || !c.Char(':')) return false;
    auto m = c.Digits(2, 2);
    if (!m) return false;
    p.hour = *h;
    p.minute = *m;
    if (!c.Char(':')) return secondsOptional;
    auto s = c.Digits(2, 2);
    if (!s) return false;
    p.second = *s;
    if (c.Char('.')) c.Digits(1, 7);  // fractions of a second are dropped
    return true;
}

// "ddd, dd MMM yyyy HH:mm:ss " — the part both exact HTTP patterns share.
bool ReadRfc1123Head(Cursor& c, Parsed& p) {
    // Strict on purpose of the pattern: one space between fields and a two-digit day, so "Sun, 6
    // Nov 1994" fails here but can pass in ParseGeneral.
    p.weekday = IndexOf(kDays, 7, c.Word());
    if (p.weekday < 0 || !c.Char(',') || !c.Char(' ')) return false;
    auto d = c.Digits(2, 2);
    if (!d || !c.Char(' ')) return false;
    p.day = *d;
    int mon = IndexOf(kMonths, 12, c.Word());
    if (mon < 0 || !c.Char(' ')) return false;
    p.month = mon + 1;
    auto y = c.Digits(4, 4);
    if (!y || !c.Char(' ')) return false;
    p.year = *y;
    return ReadClock(c, p) && c.Char(' ');
}

std::optional<Parsed> ParseExactGmt(std::string_view text) {
    Cursor c(text);
    Parsed p;
    // End() makes the match exact: text left after "GMT" fails the parse.
    if (!ReadRfc1123Head(c, p) || !c.Lit("GMT") || !c.End()) return std::nullopt;
    p.offsetMinutes = 0;
    return p;
}

std::optional<Parsed> ParseExactOffset(std::string_view text) {
    Cursor c(text);
    Parsed p;
    if (!ReadRfc1123Head(c, p)) return std::nullopt;
    // An offset is required here, so a missing one fails like a malformed one.
    p.offsetMinutes = ReadOffset(c);
    if (!p.offsetMinutes || !c.End()) return std::nullopt;
    return p;
}

// Other common date texts: RFC 1123 with any zone, RFC 850, asctime, and ISO 8601 style
// "yyyy-MM-dd[T| ]HH:mm[:ss[.f]][zone]" or "yyyy/MM/dd HH:mm:ss".
std::optional<Parsed> ParseGeneral(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    Parsed p;
    Cursor c(text);
    if (std::isdigit((unsigned char)c.Peek())) {  // ISO-like
        auto y = c.Digits(4, 4);
        // The first separator is remembered and must come again, so "1994-11/06" is refused.
        char sep = c.Peek();
        if (!y || (sep != '-' && sep != '/') || !c.Char(sep)) return std::nullopt;
        auto mo = c.Digits(1, 2);
        if (!mo || !c.Char(sep)) return std::nullopt;
        auto d = c.Digits(1, 2);
        if (!d) return std::nullopt;
        p.year = *y, p.month = *mo, p.day = *d;
        // A date alone is complete; its time stays at midnight with no zone.
        if (c.End()) return p;
        if (!c.Char('T') && !c.Spaces()) return std::nullopt;
        if (!ReadClock(c, p, true)) return std::nullopt;
        c.Spaces();
        if (!c.End()) {
            // Anything left after the clock has to be a zone that reaches the end of the text.
            p.offsetMinutes = ReadZone(c);
            if (!p.offsetMinutes || !c.End()) return std::nullopt;
        }
        return p;
    }
    std::string_view first = c.Word();
    int wd = IndexOf(kDays, 7, first);
    if (wd < 0) wd = IndexOf(kLongDays, 7, first);
    if (wd < 0) return std::nullopt;
    p.weekday = wd;
    if (c.Char(',')) {  // RFC 1123 "Sun, 06 Nov 1994 08:49:37 GMT" or RFC 850 "Sunday, 06-Nov-94 08:49:37 GMT"
        c.Spaces();
        auto d = c.Digits(1, 2);
        if (!d) return std::nullopt;
        p.day = *d;
        // A dash after the day marks the RFC 850 form, and the same kind of separator is then
        // required after the month.
        bool rfc850 = c.Char('-');
        if (!rfc850 && !c.Spaces()) return std::nullopt;
        int mon = IndexOf(kMonths, 12, c.Word());
        if (mon < 0) return std::nullopt;
        p.month = mon + 1;
        if (rfc850 ? !c.Char('-') : !c.Spaces()) return std::nullopt;
        auto y = c.Digits(2, 4);
        if (!y) return std::nullopt;
        // Two-digit years split at 70: 94 becomes 1994, 69 becomes 2069.
        p.year = *y < 100 ? (*y < 70 ? 2000 + *y : 1900 + *y) : *y;
        if (!c.Spaces() || !ReadClock(c, p)) return std::nullopt;
        c.Spaces();
        if (!c.End()) {
            p.offsetMinutes = ReadZone(c);
            if (!p.offsetMinutes || !c.End()) return std::nullopt;
        }
        return p;
    }
    // asctime "Sun Nov  6 08:49:37 1994"
    if (!c.Spaces()) return std::nullopt;
    int mon = IndexOf(kMonths, 12, c.Word());
    if (mon < 0 || !c.Spaces()) return std::nullopt;
    p.month = mon + 1;
    auto d = c.Digits(1, 2);
    // Spaces takes a run of blanks, so the padded day in "Nov  6" needs no special case.
    if (!d || !c.Spaces() || !ReadClock(c, p) || !c.Spaces()) return std::nullopt;
    p.day = *d;
    auto y = c.Digits(4, 4);
    if (!y || !c.End()) return std::nullopt;
    p.year = *y;
    // asctime text names no zone and is taken as universal time, unlike the other forms, which
    // leave the offset empty when none is given.
    p.offsetMinutes = 0;
    return p;
}

// The date a parse stands for: local time when it named a zone, as written otherwise.
DateTime ToDate(const std::optional<Parsed>& p) {
    if (!p) return DateTime::MinValue();
    auto d = DateTime::Make(p->year, p->month, p->day, p->hour, p->minute, p->second);
    // A weekday that contradicts the date makes the whole text unreadable: 6 November 1994 was a
    // Sunday, so "Mon, 06 Nov 1994" is refused.
    if (!d || (p->weekday >= 0 && d->DayOfWeek() != p->weekday)) return DateTime::MinValue();
    if (!p->offsetMinutes) return *d;
    // The offset is subtracted to reach universal time: 08:49:37 at +480 minutes is 00:49:37.
    DateTime utc = d->AddSeconds(-double(*p->offsetMinutes) * 60).WithKind(DateTimeKind::Utc);
    return utc.ToLocalTime();
}

std::string RemoveAll(std::string text, std::string_view what) {
    // `what` must not be empty, since an empty text is found at 0 again and again and the loop
    // would not end.
    for (size_t at; (at = text.find(what)) != std::string::npos;) text.erase(at, what.size());
    return text;
}

std::string Upper(std::string s) {
    for (char& ch : s) ch = char(std::toupper((unsigned char)ch));
    return s;
}

}  // namespace

HTTPTimeMgr::Time::Time() {
    // The engine's calendar: the wall clock, or a fixed-dt run's own clock.
    deviceClock = []() -> std::optional<int64_t> { return int64_t(DateTime::UtcNow().EpochSeconds()); };
}

int64_t HTTPTimeMgr::Time::Time_Current() {
    // Zero means no time has been stored yet, so the device clock answers instead.
    if (t != 0) return t;
    std::optional<int64_t> now = deviceClock ? deviceClock() : std::nullopt;
    if (!now) {
        Log::Error("当前时间  未  初始化");
        // The clock gets a second try after the error line; if that gives nothing as well, the
        // result is 0.
        now = deviceClock ? deviceClock() : std::nullopt;
    }
    return now.value_or(0);
}

HTTPTimeMgr::HTTPTimeMgr() : timeSourceUrl(ContentSettings::TimeSourceUrl()) {}

void HTTPTimeMgr::Init_HttpTime(Behaviour* host) {
    // The running poll is stopped before anything else, so a repeated call does not leave two
    // polls going, and a call with a null host ends polling.
    if (poll_) RoutineScheduler::Stop(poll_);
    poll_ = {};
    if (!host) {
        Log::Error("HTTPTimeMgr: Init_HttpTime needs a host component");
        return;
    }
    poll_ = host->StartCoroutine(Poll(timeSourceUrl));
}

bool HTTPTimeMgr::IsPolling() const { return poll_ && poll_.IsRunning(); }

// Takes the URL by value because the coroutine goes on after the call that started it. A later
// change to timeSourceUrl takes effect at the next Init_HttpTime.
Routine HTTPTimeMgr::Poll(std::string url) {
    for (;;) {
        {
            // Lives in its own block so that the request is destroyed before the one-second wait;
            // `r` refers to its response and must stay inside too.
            HttpRequestScope request(HttpClient::Shared().Send(HttpRequest::Get(url), nullptr));
            co_await request.handle();
            const HttpResponse& r = request.handle().Response();
            if (!r.Ok()) {
                Log::Warning(r.error);
                // A failed request does not end the loop: it waits a frame, then the usual second,
                // and tries again.
                co_await NextFrame{};
            } else {
                std::optional<std::string> date = r.headers.Get("DATE");
                if (!date) {
                    Log::Error("DATE is null");
                    // A reply without the header ends polling until Init_HttpTime is called again,
                    // unlike a failed request or an unreadable date.
                    co_return;
                }
                DateTime when = FormattingGMT(*date);
                if (when == DateTime::MinValue()) {
                    // Keep the last good time rather than storing year 1.
                    Log::Warning("HTTPTimeMgr: unreadable Date header \"" + *date + "\"");
                } else {
                    Timer_t.Time_Http(GetUnixTime(when));
                }
            }
        }
        co_await RealSeconds{1.0f};
    }
}

int64_t HTTPTimeMgr::GetUnixTime(const DateTime& nowTime) {
    DateTime utc = nowTime.ToUniversalTime();
    // EpochSeconds is followed by rounding on the milliseconds: 12:00:00.500 counts as 12:00:01
    // and 12:00:00.499 as 12:00:00.
    int64_t whole = utc.EpochSeconds();
    // Milliseconds are never negative here, so half away from zero is half up.
    return whole + (utc.Millisecond() >= 500 ? 1 : 0);
}

DateTime HTTPTimeMgr::From_UnixTime(int64_t timeStamp) {
    return DateTime::FromEpochSeconds(timeStamp, 0, DateTimeKind::Utc);
}

std::optional<int64_t> HTTPTimeMgr::GetTimeSqite(const std::string& _str) {
    std::vector<int> numbers;
    std::string piece;
    bool bad = false;
    auto flush = [&] {
        // Skipping empty pieces lets separators repeat, as in two spaces between date and time.
        if (piece.empty()) return;
        // At most 9 digits are let through, so stoi cannot overflow. Other characters spoil the
        // text, which rules out "2024-03-05".
        if (piece.size() > 9 || piece.find_first_not_of("0123456789") != std::string::npos) bad = true;
        else numbers.push_back(std::stoi(piece));
        piece.clear();
    };
    for (char ch : _str) {
        if (ch == ' ' || ch == '/' || ch == ':') flush();
        else piece.push_back(ch);
    }
    // The last number has no separator after it, so it is taken here. "2024/3/5 08:30:00" ends as
    // 2024, 3, 5, 8, 30, 0.
    flush();
    if (bad || numbers.size() != 6) {
        Log::Error("HTTPTimeMgr: \"" + _str + "\" is not a date of the form year/month/day hour:minute:second");
        return std::nullopt;
    }
    auto stamp = GetTimeStamp({numbers[0], numbers[1], numbers[2], numbers[3], numbers[4], numbers[5]});
    if (!stamp) Log::Error("HTTPTimeMgr: \"" + _str + "\" is not a valid date");
    return stamp;
}

std::optional<int64_t> HTTPTimeMgr::GetTimeStamp(const std::array<int, 6>& time) {
    // The six numbers, year first and second last, are read as the device's local time, so the
    // stamp depends on its zone.
    auto date = DateTime::Make(time[0], time[1], time[2], time[3], time[4], time[5], DateTimeKind::Local);
    if (!date) return std::nullopt;
    return GetUnixTime(*date);
}

DateTime HTTPTimeMgr::FormattingGMT(const std::string& text) {
    // The first test that matches decides, and a text its parser refuses becomes MinValue without
    // trying the others. Removing "GMT" here turns "08:49:37 GMT+0800" into "08:49:37 +0800", the
    // form ParseExactOffset expects.
    if (text.find("+0") != std::string::npos) return ToDate(ParseExactOffset(RemoveAll(text, "GMT")));
    if (Upper(text).find("GMT") != std::string::npos) return ToDate(ParseExactGmt(text));
    return ToDate(ParseGeneral(text));
}

}  // namespace nl
