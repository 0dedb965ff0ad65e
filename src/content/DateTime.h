#pragma once
// A calendar date and time of day with whole milliseconds, and whether it is universal time,
// the device's local time, or unspecified. Proleptic Gregorian calendar, years 1..9999.

#include <cstdint>
#include <optional>
#include <string>

namespace nl {

enum class DateTimeKind { Unspecified, Utc, Local };

struct DateTime {
    int year = 1;         ///< 1..9999
    int month = 1;        ///< 1..12
    int day = 1;          ///< 1..31
    int hour = 0;         ///< 0..23
    int minute = 0;       ///< 0..59
    int second = 0;       ///< 0..59
    int millisecond = 0;  ///< 0..999
    DateTimeKind kind = DateTimeKind::Unspecified;

    /// 0001-01-01 00:00:00, the value for "no date".
    static DateTime MinValue() { return DateTime{}; }
    /// The device clock as local time / as universal time.
    static DateTime Now();
    static DateTime UtcNow();
    /// A checked date; nothing when a field is out of range (30 February, hour 24, ...).
    static std::optional<DateTime> Make(int year, int month, int day, int hour, int minute, int second,
                                        DateTimeKind kind = DateTimeKind::Unspecified);
    /// The date `seconds` (and `millisecond`) after 1970-01-01 00:00:00 on the same clock, no zone applied.
    static DateTime FromEpochSeconds(int64_t seconds, int millisecond = 0, DateTimeKind kind = DateTimeKind::Unspecified);

    bool IsValid() const;
    /// Seconds from 1970-01-01 00:00:00 to this date read on the same clock (no zone applied;
    /// negative before 1970). Milliseconds are not included.
    int64_t EpochSeconds() const;
    /// 0 = Sunday .. 6 = Saturday.
    int DayOfWeek() const;
    /// Adds whole seconds (keeps the kind).
    DateTime AddSeconds(int64_t seconds) const;
    /// Universal and unspecified dates converted to the device's local time (a local date stays).
    DateTime ToLocalTime() const;
    /// Local and unspecified dates converted to universal time by the device's zone rules for
    /// that date, daylight saving included (a universal date stays).
    DateTime ToUniversalTime() const;
    /// "yyyy-MM-dd HH:mm:ss".
    std::string ToString() const;

    bool operator==(const DateTime&) const = default;
};

}  // namespace nl
