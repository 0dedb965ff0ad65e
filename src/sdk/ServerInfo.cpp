#include "sdk/ServerInfo.h"

namespace Nimbo {
namespace {

template <class T>
bool Read(const nlohmann::json& j, const char* key, T& out) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return true;
    try {
        out = it->get<T>();
        return true;
    } catch (const nlohmann::json::exception&) {
        return false;
    }
}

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
    return Read(j, "clientIp", out.clientIp) && Read(j, "serverTimeMillis", out.serverTimeMillis) &&
           Read(j, "serverTimeSeconds", out.serverTimeSeconds);
}

bool MiniServerInfoResult::FromJson(const std::string& text, MiniServerInfoResult& out) {
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) return false;
    return Read(j, "succeed", out.succeed) && Read(j, "code", out.code) && Read(j, "codeMsg", out.codeMsg) &&
           ReadData(j, out.data);
}

bool AppServerInfoResult::FromJson(const std::string& text, AppServerInfoResult& out) {
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) return false;
    return Read(j, "code", out.code) && Read(j, "msg", out.msg) && Read(j, "detail", out.detail) &&
           ReadData(j, out.data);
}

}  // namespace Nimbo
