#pragma once
// A calendar date and time of day in 100 ns ticks since 0001-01-01 00:00, as the game's clocks,
// daily resets and time stamps use it.

#include <compare>
#include <cstdint>
#include <optional>
#include <string>

namespace nl {

/// Whether a DateTime holds a UTC, a local or an unspecified wall-clock time.
enum class DateTimeKind { Unspecified, Utc, Local };

class DateTime {
public:
    static constexpr std::int64_t kTicksPerMillisecond = 10'000;
    static constexpr std::int64_t kTicksPerSecond = 10'000'000;
    static constexpr std::int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
    /// Ticks of 1970-01-01 00:00.
    static constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

    /// 0001-01-01 00:00, unspecified.
    DateTime() = default;
    /// The given calendar date and time (month 1..12, day 1..31); out-of-range fields are carried
    /// over as a calendar would (day 32 of January is February 1).
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0,
             DateTimeKind kind = DateTimeKind::Unspecified);
    static DateTime FromTicks(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    /// 0001-01-01 00:00, the value for "no date".
    static DateTime MinValue() { return DateTime(); }
    /// A checked date: nothing when a field is out of range (30 February, hour 24, ...).
    static std::optional<DateTime> Make(int year, int month, int day, int hour, int minute, int second,
                                        DateTimeKind kind = DateTimeKind::Unspecified);
    /// The date `seconds` (and `millisecond`) after 1970-01-01 00:00 on the same clock, no zone applied.
    static DateTime FromEpochSeconds(std::int64_t seconds, int millisecond = 0,
                                     DateTimeKind kind = DateTimeKind::Unspecified);

    /// The current UTC time (the run clock's while one is set).
    static DateTime UtcNow();
    /// Fixed-dt runs read the calendar from a clock of their own: `startUtc` plus the engine's
    /// real time, which advances by each frame's dt, so a run repeats exactly on any day.
    /// Nothing: the wall clock again.
    static void SetRunClock(std::optional<DateTime> startUtc);
    /// The current local time (with daylight saving).
    static DateTime Now();
    /// Today's local date at 00:00.
    static DateTime Today();
    /// Offset of the local zone from UTC at the UTC instant `utc`, daylight saving included (ticks).
    static std::int64_t LocalUtcOffset(const DateTime& utc);
    /// The local zone's base (standard-time) offset from UTC, without daylight saving (ticks).
    static std::int64_t LocalBaseUtcOffset();

    std::int64_t Ticks() const { return ticks_; }
    DateTimeKind Kind() const { return kind_; }
    /// The same wall-clock value marked as `kind` (no conversion).
    DateTime WithKind(DateTimeKind kind) const { return FromTicks(ticks_, kind); }
    /// Whole seconds from 1970-01-01 00:00 read on the same clock (no zone applied; negative
    /// before 1970, rounded toward the past). Milliseconds are not included.
    std::int64_t EpochSeconds() const;
    int Year() const;
    /// 1..12
    int Month() const;
    /// 1..31
    int Day() const;
    int Hour() const { return static_cast<int>(TimeOfDay() / (3600 * kTicksPerSecond)); }
    int Minute() const { return static_cast<int>(TimeOfDay() / (60 * kTicksPerSecond) % 60); }
    int Second() const { return static_cast<int>(TimeOfDay() / kTicksPerSecond % 60); }
    int Millisecond() const { return static_cast<int>(TimeOfDay() / kTicksPerMillisecond % 1000); }
    /// 0 = Sunday .. 6 = Saturday.
    int DayOfWeek() const { return static_cast<int>((ticks_ / kTicksPerDay + 1) % 7); }
    /// Ticks since midnight.
    std::int64_t TimeOfDay() const { return ticks_ % kTicksPerDay; }
    /// The same day at 00:00.
    DateTime Date() const { return FromTicks(ticks_ - TimeOfDay(), kind_); }

    DateTime AddTicks(std::int64_t ticks) const { return FromTicks(ticks_ + ticks, kind_); }
    DateTime AddMilliseconds(double ms) const;
    DateTime AddSeconds(double seconds) const;
    DateTime AddDays(double days) const;

    /// This UTC (or unspecified) time in the local zone.
    DateTime ToLocalTime() const;
    /// This local (or unspecified) time in UTC.
    DateTime ToUniversalTime() const;

    /// "yyyy-MM-dd HH:mm:ss".
    std::string ToString() const;

    /// Ticks from `b` to `a`.
    friend std::int64_t operator-(const DateTime& a, const DateTime& b) { return a.ticks_ - b.ticks_; }
    /// Compared by ticks only (as the game compares dates), whatever the kinds.
    friend bool operator==(const DateTime& a, const DateTime& b) { return a.ticks_ == b.ticks_; }
    friend std::strong_ordering operator<=>(const DateTime& a, const DateTime& b) { return a.ticks_ <=> b.ticks_; }

private:
    std::int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

}  // namespace nl
