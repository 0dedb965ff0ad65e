#include "platform/core/DateTime.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>

#include "platform/core/Time.h"

namespace nl {
namespace {

using namespace std::chrono;

constexpr std::int64_t kTicksPerMinute = 60 * DateTime::kTicksPerSecond;

// Days from 0001-01-01 to 1970-01-01.
constexpr std::int64_t kEpochDays = DateTime::kUnixEpochTicks / DateTime::kTicksPerDay;

year_month_day Civil(std::int64_t ticks) {
    const std::int64_t days = ticks / DateTime::kTicksPerDay - kEpochDays;
    return year_month_day(sys_days(std::chrono::days(days)));
}

// Offset of the local zone at the Unix time `seconds`, in seconds. Where time_t is 32 bits
// (32-bit ARM) an instant outside its range is moved by whole 28-year cycles, after which the
// calendar (weekdays and leap years alike, within 1901-2099) and so the zone's rules repeat.
std::int64_t OffsetAt(std::int64_t seconds) {
    constexpr std::int64_t kCycle = (std::int64_t(28) * 365 + 7) * 86400;  // 10227 days
    constexpr std::int64_t kMax = std::numeric_limits<std::time_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::time_t>::min();
    while (seconds > kMax) seconds -= kCycle;
    while (seconds < kMin) seconds += kCycle;
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    localtime_r(&t, &local);
    return static_cast<std::int64_t>(local.tm_gmtoff);
}

// Rounds halves away from zero (1.5 gives 2, -1.5 gives -2), so a product that lands just below a
// whole tick does not lose that tick.
std::int64_t RoundTicks(double ticks) { return static_cast<std::int64_t>(std::llround(ticks)); }

}  // namespace

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond, DateTimeKind kind)
    : kind_(kind) {
    // Normalise the month into 1..12, then let sys_days carry day overflow.
    int y = year + (month - 1) / 12;
    // m counts from 0 here. Month 14 of 2023 gives year 2024 and m = 1, February; month 0 of 2024
    // gives m = -1, which the branch below turns into December 2023.
    int m = (month - 1) % 12;
    if (m < 0) {
        m += 12;
        --y;
    }
    const sys_days first = sys_days(std::chrono::year(y) / (m + 1) / 1);
    const std::int64_t days = first.time_since_epoch().count() + kEpochDays + (day - 1);
    ticks_ = days * kTicksPerDay + hour * 3600 * kTicksPerSecond + minute * kTicksPerMinute + second * kTicksPerSecond +
             millisecond * kTicksPerMillisecond;
}

std::optional<DateTime> DateTime::Make(int year, int month, int day, int hour, int minute, int second,
                                      DateTimeKind kind) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || hour < 0 || hour > 23 || minute < 0 ||
        minute > 59 || second < 0 || second > 59)
        return std::nullopt;
    // The last valid day depends on month and leap year, so the calendar decides: 29 February
    // passes for 2024 and yields nothing for 2023.
    const auto ymd = std::chrono::year(year) / month / day;
    if (!ymd.ok()) return std::nullopt;
    return DateTime(year, month, day, hour, minute, second, 0, kind);
}

DateTime DateTime::FromEpochSeconds(std::int64_t seconds, int millisecond, DateTimeKind kind) {
    return FromTicks(kUnixEpochTicks + seconds * kTicksPerSecond + std::int64_t(millisecond) * kTicksPerMillisecond,
                     kind);
}

std::int64_t DateTime::EpochSeconds() const {
    std::int64_t t = ticks_ - kUnixEpochTicks;
    std::int64_t s = t / kTicksPerSecond;
    // Division truncates toward zero, so a negative remainder needs one step down: 1.5 s before
    // 1970 divides to -1 and becomes -2.
    if (t % kTicksPerSecond < 0) --s;
    return s;
}

DateTime DateTime::FromTicks(std::int64_t ticks, DateTimeKind kind) {
    DateTime dt;
    dt.ticks_ = ticks;
    dt.kind_ = kind;
    return dt;
}

namespace {
std::optional<std::int64_t> gRunClockStart;  // ticks, UTC
}  // namespace

void DateTime::SetRunClock(std::optional<DateTime> startUtc) {
    // Only the ticks are kept; the kind is neither checked nor converted, so the caller must pass
    // UTC.
    gRunClockStart = startUtc ? std::optional<std::int64_t>(startUtc->Ticks()) : std::nullopt;
}

DateTime DateTime::UtcNow() {
    // The start value belongs to real time zero, not to the moment SetRunClock was called: at real
    // time 2.5 the result is the start plus 25,000,000 ticks.
    if (gRunClockStart)
        return FromTicks(*gRunClockStart + std::int64_t(std::llround(Time::realtimeAsDouble() * double(kTicksPerSecond))),
                         DateTimeKind::Utc);
    // A duration unit of 1/10,000,000 s is exactly one tick, so the count can be added to the
    // epoch unscaled.
    const auto since = duration_cast<duration<std::int64_t, std::ratio<1, 10'000'000>>>(
        system_clock::now().time_since_epoch());
    return FromTicks(kUnixEpochTicks + since.count(), DateTimeKind::Utc);
}

DateTime DateTime::Now() { return UtcNow().ToLocalTime(); }

DateTime DateTime::Today() { return Now().Date(); }

std::int64_t DateTime::LocalUtcOffset(const DateTime& utc) {
    return OffsetAt((utc.ticks_ - kUnixEpochTicks) / kTicksPerSecond) * kTicksPerSecond;
}

std::int64_t DateTime::LocalBaseUtcOffset() {
    // Daylight saving only ever adds time, so standard time is the smaller of midwinter and
    // midsummer offsets (north or south of the equator).
    const int year = UtcNow().Year();
    const DateTime january(year, 1, 15), july(year, 7, 15);
    return std::min(LocalUtcOffset(january), LocalUtcOffset(july));
}

int DateTime::Year() const { return static_cast<int>(Civil(ticks_).year()); }
int DateTime::Month() const { return static_cast<int>(static_cast<unsigned>(Civil(ticks_).month())); }
int DateTime::Day() const { return static_cast<int>(static_cast<unsigned>(Civil(ticks_).day())); }

DateTime DateTime::AddMilliseconds(double ms) const { return AddTicks(RoundTicks(ms * kTicksPerMillisecond)); }
DateTime DateTime::AddSeconds(double seconds) const { return AddTicks(RoundTicks(seconds * kTicksPerSecond)); }
// A day is a fixed 24 hours, so on a local date the clock reading is kept even across a daylight
// saving change.
DateTime DateTime::AddDays(double days) const { return AddTicks(RoundTicks(days * kTicksPerDay)); }

DateTime DateTime::ToLocalTime() const {
    if (kind_ == DateTimeKind::Local) return *this;
    return FromTicks(ticks_ + LocalUtcOffset(*this), DateTimeKind::Local);
}

DateTime DateTime::ToUniversalTime() const {
    if (kind_ == DateTimeKind::Utc) return *this;
    // The offset of the local wall time: take the offset at the instant it would be in UTC,
    // then correct once more in case that instant sits on the other side of a zone change.
    std::int64_t offset = LocalUtcOffset(*this);
    // Say the zone goes from +1 h to +2 h at 01:00 UTC. Local 01:30 that day, read as UTC, first
    // gives +2 h, which points to 23:30 UTC the day before; there the offset is +1 h, so the
    // result is 00:30 UTC.
    offset = LocalUtcOffset(FromTicks(ticks_ - offset));
    return FromTicks(ticks_ - offset, DateTimeKind::Utc);
}

std::string DateTime::ToString() const {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", Year(), Month(), Day(), Hour(), Minute(), Second());
    return text;
}

}  // namespace nl
