#pragma once
// Server-info records; JSON keys equal the field names.

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace Nimbo {

struct ServerInfo {
    std::string clientIp;          ///< the client's address as the server saw it ("" when unknown)
    int64_t serverTimeMillis = 0;  ///< ms since 1970-01-01T00:00:00Z
    int64_t serverTimeSeconds = 0; ///< s since 1970-01-01T00:00:00Z

    /// Reads the fields present (missing ones keep their defaults); false when `j` is not an
    /// object or a field has the wrong type.
    static bool FromJson(const nlohmann::json& j, ServerInfo& out);
};

/// Answer of the mini-game content server.
struct MiniServerInfoResult {
    bool succeed = false;
    int code = 0;
    std::string codeMsg;
    std::optional<ServerInfo> data;  ///< absent when the answer has no (or a null) "data"
    static bool FromJson(const std::string& text, MiniServerInfoResult& out);
};

/// Answer of the app user server.
struct AppServerInfoResult {
    int code = 0;
    std::string msg;
    std::string detail;
    std::optional<ServerInfo> data;  ///< absent when the answer has no (or a null) "data"
    static bool FromJson(const std::string& text, AppServerInfoResult& out);
};

}  // namespace Nimbo
