#pragma once
// The SDK's own server-time and client-IP lookups, used when a channel offers none.
//
// Overseas builds read the "Date" header of the root pages of four large public sites; domestic
// builds ask three server-info endpoints. Each address is tried in turn through the bound
// channel's HttpGet (60 s limit) until one answers usefully; the final failure carries the error
// of the last address. Hosts are settings (SdkSettings).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/SdkCallbacks.h"
#include "sdk/ServerInfo.h"

namespace Nimbo {

class HttpApi {
public:
    /// True once a domestic lookup learned the client IP.
    static inline bool hasCacheIp = false;
    /// The client IP learned from a server answer.
    static inline std::string ip;

    /// Server time and client IP, trying every address of the build's list in order.
    static void GetServerInfo(std::function<void(const ServerInfo&)> success, ActionString fail);
    /// Server time in whole seconds since 1970-01-01T00:00:00Z.
    static void GetNTP(ActionInt64 success, ActionString fail);
    /// The client IP: the cached one at once; "" at once on an overseas build (no request);
    /// otherwise from the server-info lookup.
    static void GetIp(ActionString success, ActionString fail);

    /// The addresses tried on this build, in order.
    static std::vector<std::string> Addresses(bool seaApp);
    /// Seconds since 1970-01-01T00:00:00Z of an HTTP date ("Sun, 06 Nov 1994 08:49:37 GMT", also
    /// the RFC 850 and asctime forms); nothing when unreadable.
    static std::optional<int64_t> ParseHttpDate(std::string_view text);
    /// The old info server's body "IP|seconds[.fraction]"; nothing when unreadable.
    static std::optional<ServerInfo> ParseOldInfoBody(const std::string& body);
    /// Forgets the cached IP (tests).
    static void ResetCache() {
        hasCacheIp = false;
        ip.clear();
    }
};

}  // namespace Nimbo
