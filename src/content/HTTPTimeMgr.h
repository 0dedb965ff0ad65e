#pragma once
// A clock that does not depend on the device's settings: once started on a scene component it
// polls an HTTP time source (any web server; the URL is a setting) once a second and keeps the
// "Date" header of the answer as Unix seconds. Also converts between dates, Unix times and texts.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/core/DateTime.h"
#include "frame/SingtonMgr.h"
#include "platform/core/Routine.h"

namespace nl {

class Behaviour;

class HTTPTimeMgr : public SingtonMgr<HTTPTimeMgr> {
public:
    /// The last server time and a fallback to the device clock.
    class Time {
    public:
        /// Last server time as Unix seconds; 0 until a server answered.
        int64_t t = 0;
        /// Reads the device clock as Unix seconds (nothing when it cannot be read). Tests replace it.
        std::function<std::optional<int64_t>()> deviceClock;

        Time();
        /// `t` when set, otherwise the device's current Unix time in seconds.
        int64_t Time_Current();
        /// Stores a server time (Unix seconds).
        void Time_Http(int64_t value) { t = value; }
    };

    /// The clock, created with the manager.
    Time Timer_t;
    /// URL of the time source (a setting; ContentSettings::TimeSourceUrl by default).
    std::string timeSourceUrl;

    /// Starts polling on `host` (a component of a live scene object). A poll started earlier is stopped.
    void Init_HttpTime(Behaviour* host);
    /// True while the polling routine runs.
    bool IsPolling() const;

    /// Whole seconds from 1970-01-01 00:00:00 UTC to `nowTime`, rounded half away from zero.
    /// Local and unspecified dates are read in the device's zone (daylight saving of that date).
    static int64_t GetUnixTime(const DateTime& nowTime);
    /// 1970-01-01 00:00:00 plus `timeStamp` seconds, no zone shift (a universal date).
    static DateTime From_UnixTime(int64_t timeStamp);
    /// Splits a date text at spaces, "/" and ":" into year, month, day, hour, minute, second
    /// (e.g. "2024/03/05 14:30:00") and returns GetTimeStamp of them; nothing (and an error
    /// line) for a text that does not hold six such numbers.
    static std::optional<int64_t> GetTimeSqite(const std::string& _str);
    /// Unix seconds of the local date year, month, day, hour, minute, second; nothing when the
    /// numbers are not a date.
    static std::optional<int64_t> GetTimeStamp(const std::array<int, 6>& time);
    /// Reads an HTTP date header as local time. "... +0800" style texts (any "GMT" removed) are
    /// read as "ddd, dd MMM yyyy HH:mm:ss zzz", texts holding "GMT" as "ddd, dd MMM yyyy HH:mm:ss 'GMT'",
    /// both as universal time; any other text as a general date. Unreadable texts give DateTime::MinValue().
    static DateTime FormattingGMT(const std::string& text);

private:
    friend class SingtonMgr<HTTPTimeMgr>;
    HTTPTimeMgr();
    Routine Poll(std::string url);

    RoutineHandle poll_;
};

}  // namespace nl
