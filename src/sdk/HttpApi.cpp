/*
 * Finds the server time and client IP by working through a list of web addresses. A lookup is one
 * shared record that passes between asynchronous callbacks: a request goes out, its answer is
 * parsed, and the chain ends in the success callback or moves to the next address. Overseas
 * lookups take the time from a response header, while domestic ones pick a body parser by the end
 * of the address. A domestic success also fills the static IP cache, which later IP queries read
 * before anything else.
 */
#include "sdk/HttpApi.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/core/FloatChars.h"
#include "sdk/CommonTool.h"
#include "sdk/NimboSdk.h"
#include "sdk/SdkSettings.h"
#include "sdk/SdkText.h"

namespace Nimbo {
namespace {

// Used both to build the domestic addresses and to recognise them again in OnAnswer, so one edit
// changes both. "/info" does not match the two server_info paths, because those end in "_info".
constexpr std::string_view kMiniPath = "/api/game_content/server_info";
constexpr std::string_view kAppUserPath = "/inner/user/server_info";
constexpr std::string_view kOldInfoPath = "/info";

// Days from 1970-01-01 to a civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // The year is counted from March, so a leap day falls at its end and needs no special case;
    // January and February belong to the year before.
    y -= m <= 2;
    // Subtracting 399 makes the division round down for negative years, which keeps yoe within 0
    // to 399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days, and 719468 is the day number of 1970-01-01 on this
    // count. 6 Nov 1994 gives era 4, yoe 394, doy 250, doe 144155 and so day 9075.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// Month number 1 to 12 from the first three letters in any case; 0 for an unknown name, which
// ParseHttpDate refuses.
int MonthOf(const char* name) {
    static constexpr std::array<const char*, 12> months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (int i = 0; i < 12; ++i)
        if (strncasecmp(name, months[static_cast<size_t>(i)], 3) == 0) return i + 1;
    return 0;
}

// One lookup in progress: the addresses and the last error.
struct Lookup {
    bool sea = false;
    std::vector<std::string> addresses;
    size_t next = 0;
    std::string lastError;
    std::function<void(const ServerInfo&)> success;
    ActionString fail;
};

// Declared early because MoveOn and TryNext reach each other through OnAnswer.
void TryNext(std::shared_ptr<Lookup> lookup);

void MoveOn(const std::shared_ptr<Lookup>& lookup, std::string error) {
    lookup->lastError = std::move(error);
    TryNext(lookup);
}

bool EndsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

void Succeed(const std::shared_ptr<Lookup>& lookup, const ServerInfo& info) {
    // An empty IP is not cached, so a later GetIp asks again. The cache is filled before the
    // callback runs, so a GetIp made inside it is answered at once.
    if (!lookup->sea && !info.clientIp.empty()) {
        HttpApi::hasCacheIp = true;
        HttpApi::ip = info.clientIp;
    }
    Invoke(lookup->success, info);
}

void OnAnswer(const std::shared_ptr<Lookup>& lookup, const std::string& address, const HttpGetSuccessResult& r) {
    NimboSdk::Log(SdkText::Format("TryGetServerInfo code={0}, data={1}", {std::to_string(r.StatusCode), r.Data}));
    if (lookup->sea) {
        const std::string* date = nullptr;
        // HTTP header names are case-insensitive, hence the comparison without case.
        for (const auto& [k, v] : r.Header)
            if (strcasecmp(k.c_str(), "Date") == 0) date = &v;
        if (!date) return MoveOn(lookup, "header no  key:Date");
        auto seconds = HttpApi::ParseHttpDate(*date);
        if (!seconds) return MoveOn(lookup, "header Date unreadable: " + *date);
        ServerInfo info;
        info.serverTimeSeconds = *seconds;
        info.serverTimeMillis = *seconds * 1000;
        return Succeed(lookup, info);
    }
    if (!r.Data.empty() && EndsWith(address, kMiniPath)) {
        MiniServerInfoResult result;
        if (!MiniServerInfoResult::FromJson(r.Data, result)) return MoveOn(lookup, address + " MiniServerInfoResult unreadable");
        // A body that parses but carries no data counts as a failure of this address, not of the
        // whole lookup.
        if (!result.data) return MoveOn(lookup, "MiniServerInfoResult.data为空");
        return Succeed(lookup, *result.data);
    }
    if (!r.Data.empty() && EndsWith(address, kAppUserPath)) {
        AppServerInfoResult result;
        if (!AppServerInfoResult::FromJson(r.Data, result)) return MoveOn(lookup, address + " AppServerInfoResult unreadable");
        if (!result.data) return MoveOn(lookup, "AppServerInfoResult.data为空");
        return Succeed(lookup, *result.data);
    }
    if (!r.Data.empty() && EndsWith(address, kOldInfoPath)) {
        auto info = HttpApi::ParseOldInfoBody(r.Data);
        if (!info) return MoveOn(lookup, address + " info unreadable");
        return Succeed(lookup, *info);
    }
    // An empty body also ends here, whichever domestic address sent it.
    MoveOn(lookup, address + " 域名出错了");
}

void TryNext(std::shared_ptr<Lookup> lookup) {
    if (lookup->next >= lookup->addresses.size()) {
        Invoke(lookup->fail, lookup->lastError);
        return;
    }
    // The index advances before the request, so a failure reported from either callback finds the
    // following address. With three addresses it runs 0, 1, 2, and at 3 the lookup fails.
    std::string address = lookup->addresses[lookup->next++];
    // Both callbacks hold the shared pointer, which keeps the lookup alive after GetServerInfo has
    // returned.
    NimboSdk::Instance()->HttpGet(
        address, [lookup, address](const HttpGetSuccessResult& r) { OnAnswer(lookup, address, r); },
        [lookup](const std::string& error) { MoveOn(lookup, error); }, nullptr, 60);
}

}  // namespace

std::vector<std::string> HttpApi::Addresses(bool seaApp) {
    if (seaApp) {
        std::vector<std::string> out;
        for (const std::string& site : SdkSettings::TimeSources()) out.push_back(site + "/");
        return out;
    }
    return {SdkSettings::MiniServerHost() + std::string(kMiniPath), SdkSettings::AppUserServerHost() + std::string(kAppUserPath),
            SdkSettings::OldInfoServerHost() + std::string(kOldInfoPath)};
}

void HttpApi::GetServerInfo(std::function<void(const ServerInfo&)> success, ActionString fail) {
    NimboSdk::Log("[HttpApi] GetServerInfo..");
    auto lookup = std::make_shared<Lookup>();
    // Read once and stored, so the address list and the way answers are parsed agree for the whole
    // lookup.
    lookup->sea = CommonTool::IsSeaApp();
    lookup->addresses = Addresses(lookup->sea);
    lookup->success = std::move(success);
    lookup->fail = std::move(fail);
    TryNext(lookup);
}

void HttpApi::GetNTP(ActionInt64 success, ActionString fail) {
    GetServerInfo([success = std::move(success)](const ServerInfo& info) { Invoke(success, info.serverTimeSeconds); },
                  std::move(fail));
}

void HttpApi::GetIp(ActionString success, ActionString fail) {
    // The cache is checked first, so a domestic IP already learned costs no request.
    if (hasCacheIp) return Invoke(success, ip);
    if (CommonTool::IsSeaApp()) return Invoke(success, std::string());
    GetServerInfo([success = std::move(success)](const ServerInfo& info) { Invoke(success, info.clientIp); }, std::move(fail));
}

std::optional<int64_t> HttpApi::ParseHttpDate(std::string_view text) {
    std::string s(text);
    // The widths 15 and 3 in the formats below leave room for the terminating zero in these
    // buffers.
    char wday[16] = {}, mon[4] = {};
    int day = 0, year = 0, hh = 0, mm = 0, ss = 0;
    int month = 0;
    // RFC 1123: "Sun, 06 Nov 1994 08:49:37 GMT"
    if (std::sscanf(s.c_str(), "%15[A-Za-z], %d %3s %d %d:%d:%d", wday, &day, mon, &year, &hh, &mm, &ss) == 7) {
        month = MonthOf(mon);
    } else if (std::sscanf(s.c_str(), "%15[A-Za-z], %d-%3s-%d %d:%d:%d", wday, &day, mon, &year, &hh, &mm, &ss) == 7) {
        // RFC 850: "Sunday, 06-Nov-94 08:49:37 GMT"
        month = MonthOf(mon);
        // Two-digit years split at 70: 94 becomes 1994, 69 becomes 2069.
        if (year < 100) year += year < 70 ? 2000 : 1900;
    } else if (std::sscanf(s.c_str(), "%15[A-Za-z] %3s %d %d:%d:%d %d", wday, mon, &day, &hh, &mm, &ss, &year) == 7) {
        // asctime: "Sun Nov  6 08:49:37 1994"
        month = MonthOf(mon);
    }
    // Month is still 0 when no format matched or the name was unknown. Second 60 is let through
    // for leap seconds.
    if (month == 0 || day < 1 || day > 31 || hh < 0 || hh > 23 || mm < 0 || mm > 59 || ss < 0 || ss > 60) return std::nullopt;
    // Continuing the 1994 example, 9075 days and 08:49:37 (31777 s) give 784111777.
    return DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 86400 + hh * 3600 + mm * 60 + ss;
}

std::optional<ServerInfo> HttpApi::ParseOldInfoBody(const std::string& body) {
    size_t bar = body.find('|');
    if (bar == std::string::npos) return std::nullopt;
    // Trailing whitespace, such as a final newline, has to go because the number must fill the
    // whole text.
    std::string secondsText = body.substr(bar + 1);
    while (!secondsText.empty() && std::isspace(static_cast<unsigned char>(secondsText.back()))) secondsText.pop_back();
    double seconds = 0;
    auto [end, ec] = nl::FloatFromChars(secondsText.data(), secondsText.data() + secondsText.size(), seconds);
    if (ec != std::errc() || end != secondsText.data() + secondsText.size() || !std::isfinite(seconds)) return std::nullopt;
    // Beyond this the milliseconds do not fit 64 bits: no server time, an unreadable body.
    if (std::fabs(seconds) >= 9.0e15) return std::nullopt;
    ServerInfo info;
    info.clientIp = body.substr(0, bar);
    info.serverTimeSeconds = static_cast<int64_t>(std::trunc(seconds));
    // Computed from the unrounded value to keep the fraction: 1700000000.25 gives 1700000000
    // seconds and 1700000000250 milliseconds.
    info.serverTimeMillis = static_cast<int64_t>(std::trunc(seconds * 1000.0));
    return info;
}

}  // namespace Nimbo
