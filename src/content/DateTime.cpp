/*
 * Converts between calendar fields and seconds counted from 1970, using the std::chrono calendar
 * for the date part and the C library for the device's time zone. FromEpochSeconds and
 * EpochSeconds are the two directions, and the clock, the arithmetic and the zone conversions are
 * built on them. The count itself carries no zone; `kind` records how the fields are to be read,
 * and ToLocalTime and ToUniversalTime act on it.
 */
#include "content/DateTime.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace nl {
namespace {

using namespace std::chrono;

int64_t DaysFromCivil(int y, int m, int d) {
    return sys_days(year{y} / month{unsigned(m)} / day{unsigned(d)}).time_since_epoch().count();
}

bool ValidDay(int y, int m, int d) {
    // The plain range test comes first because chrono's month and day hold small unsigned values
    // and cannot represent any int. ok() then applies the month's length, so 29 February passes in
    // 2024 and fails in 2023.
    if (m < 1 || m > 12 || d < 1 || d > 31) return false;
    return year_month_day(year{y}, month{unsigned(m)}, day{unsigned(d)}).ok();
}

DateTime FromTm(const std::tm& tm, int ms, DateTimeKind kind) {
    DateTime d;
    d.year = tm.tm_year + 1900;
    d.month = tm.tm_mon + 1;
    d.day = tm.tm_mday;
    d.hour = tm.tm_hour;
    d.minute = tm.tm_min;
    // A std::tm may hold second 60 for a leap second, which IsValid would refuse, so it is held at
    // 59.
    d.second = std::min(tm.tm_sec, 59);
    d.millisecond = ms;
    d.kind = kind;
    return d;
}

std::tm LocalTm(std::time_t t) {
    std::tm tm{};
#ifdef _WIN32
    localtime_s(&tm, &t);
#else
    localtime_r(&t, &tm);
#endif
    return tm;
}

}  // namespace

DateTime DateTime::Now() { return UtcNow().ToLocalTime(); }

DateTime DateTime::UtcNow() {
    auto now = system_clock::now();
    int64_t ms = duration_cast<milliseconds>(now.time_since_epoch()).count();
    // Rounds down, not toward zero, so the millisecond part stays in 0..999 before 1970 too: -1 ms
    // gives second -1 and 999 ms.
    int64_t s = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
    return FromEpochSeconds(s, int(ms - s * 1000), DateTimeKind::Utc);
}

std::optional<DateTime> DateTime::Make(int y, int mo, int d, int h, int mi, int s, DateTimeKind kind) {
    DateTime dt{y, mo, d, h, mi, s, 0, kind};
    if (!dt.IsValid()) return std::nullopt;
    return dt;
}

bool DateTime::IsValid() const {
    return year >= 1 && year <= 9999 && ValidDay(year, month, day) && hour >= 0 && hour < 24 && minute >= 0 &&
           minute < 60 && second >= 0 && second < 60 && millisecond >= 0 && millisecond < 1000;
}

DateTime DateTime::FromEpochSeconds(int64_t seconds, int ms, DateTimeKind kind) {
    // Rounds down for the same reason: second -1 gives day -1 and a rest of 86399, which is
    // 1969-12-31 23:59:59.
    int64_t days = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
    int64_t rest = seconds - days * 86400;
    year_month_day ymd{sys_days{std::chrono::days{days}}};
    DateTime d;
    d.year = int(ymd.year());
    d.month = int(unsigned(ymd.month()));
    d.day = int(unsigned(ymd.day()));
    d.hour = int(rest / 3600);
    d.minute = int(rest / 60 % 60);
    d.second = int(rest % 60);
    d.millisecond = ms;
    d.kind = kind;
    return d;
}

int64_t DateTime::EpochSeconds() const {
    return DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
}

int DateTime::DayOfWeek() const {
    // The std::chrono:: prefixes are needed because the members year, month and day hide the
    // chrono types here.
    return int(weekday(sys_days(year_month_day(std::chrono::year{year}, std::chrono::month{unsigned(month)},
                                               std::chrono::day{unsigned(day)})))
                   .c_encoding());
}

DateTime DateTime::AddSeconds(int64_t seconds) const { return FromEpochSeconds(EpochSeconds() + seconds, millisecond, kind); }

// An unspecified date is taken as universal time here, but as local time in ToUniversalTime, so
// converting there and back does not mark where it started.
DateTime DateTime::ToLocalTime() const {
    if (kind == DateTimeKind::Local) return *this;
    return FromTm(LocalTm(std::time_t(EpochSeconds())), millisecond, DateTimeKind::Local);
}

DateTime DateTime::ToUniversalTime() const {
    if (kind == DateTimeKind::Utc) return *this;
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = -1;  // let the zone rules decide whether daylight saving applies on that date
    // mktime reads the fields as the device's local time and returns seconds in universal time.
    std::time_t t = std::mktime(&tm);
    return FromEpochSeconds(int64_t(t), millisecond, DateTimeKind::Utc);
}

std::string DateTime::ToString() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
    return buf;
}

}  // namespace nl
