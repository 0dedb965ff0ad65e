/*
 * Turns server answers from JSON text into records, reading the top-level fields first and the
 * nested "data" object last. The reads are chained with &&, so the first failure skips the rest,
 * while fields read before it have already been written to out.
 */
#include "sdk/ServerInfo.h"

#include "sdk/JsonField.h"

namespace Nimbo {
namespace {

// A missing or null "data" counts as success and leaves the optional as it was.
bool ReadData(const nlohmann::json& j, std::optional<ServerInfo>& data) {
    auto it = j.find("data");
    if (it == j.end() || it->is_null()) return true;
    ServerInfo info;
    if (!ServerInfo::FromJson(*it, info)) return false;
    data = info;
    return true;
}

}  // namespace

bool ServerInfo::FromJson(const nlohmann::json& j, ServerInfo& out) {
    if (!j.is_object()) return false;
    return JsonField::Read(j, "clientIp", out.clientIp) && JsonField::Read(j, "serverTimeMillis", out.serverTimeMillis) &&
           JsonField::Read(j, "serverTimeSeconds", out.serverTimeSeconds);
}

bool MiniServerInfoResult::FromJson(const std::string& text, MiniServerInfoResult& out) {
    // With exceptions turned off, malformed text gives a discarded value, which is_object()
    // rejects just as it does an array.
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) return false;
    return JsonField::Read(j, "succeed", out.succeed) && JsonField::Read(j, "code", out.code) && JsonField::Read(j, "codeMsg", out.codeMsg) &&
           ReadData(j, out.data);
}

bool AppServerInfoResult::FromJson(const std::string& text, AppServerInfoResult& out) {
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) return false;
    return JsonField::Read(j, "code", out.code) && JsonField::Read(j, "msg", out.msg) && JsonField::Read(j, "detail", out.detail) &&
           ReadData(j, out.data);
}

}  // namespace Nimbo
