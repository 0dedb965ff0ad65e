#include "frame/M_Operation.h"

#include <cctype>
#include <charconv>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "sdk/NimboSdk.h"
#include "services/Debugger.h"

namespace nl {
namespace {

bool ParseWhole(std::string_view text, int& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

bool Blank(const std::string& s) {
    for (unsigned char c : s)
        if (!std::isspace(c)) return false;
    return true;
}

// The text of a JSON value as the remote config means it: a string as written, anything else as JSON.
std::string ValueText(const nlohmann::json& v) { return v.is_string() ? v.get<std::string>() : v.dump(); }

std::string Trimmed(std::string s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
    size_t start = 0;
    while (start < s.size() && std::isspace(static_cast<unsigned char>(s[start]))) ++start;
    return s.substr(start);
}

}  // namespace

std::optional<std::vector<int>> M_Operation::ParseIntArray(const std::string& text) {
    if (text.empty() || text.find('|') == std::string::npos) return std::nullopt;
    std::vector<std::string_view> pieces;
    std::string_view rest = text;
    for (size_t bar; (bar = rest.find('|')) != std::string_view::npos; rest.remove_prefix(bar + 1)) pieces.push_back(rest.substr(0, bar));
    pieces.push_back(rest);
    std::vector<int> out(pieces.size(), 0);
    for (size_t i = 0; i < pieces.size(); ++i)
        if (!ParseWhole(pieces[i], out[i])) {
            out[i] = 0;
            break;
        }
    return out;
}

void M_Operation::Init(std::function<void()> callback) {
    cb = std::move(callback);
    configs = OperationConfig{};
    yk_loading = true;
    Nimbo::NimboSdk::Instance()->RequestRemoteConfig(
        [](const std::string& config) { M_Operation::Instance().OnRequestRemoteConfigCompleted(config); }, kRequestTimeOut);
}

void M_Operation::OnRequestRemoteConfigCompleted(const std::string& config) {
    Log::Debug("云控配置: " + config);
    configs = OperationConfig{};

    nlohmann::json json;
    bool absent = config == "{}" || Blank(config);
    if (!absent) {
        json = nlohmann::json::parse(config, nullptr, false);
        if (!json.is_object()) {
            Log::Warning("云控配置不是JSON对象，按未加载云控处理");
            absent = true;
        }
    }

    if (absent) {
        isOperation = 0;
        Log::Debug("未加载到云控");
    } else {
        isOperation = 1;
        auto array = [&](const char* key, std::vector<int>& field) {
            auto it = json.find(key);
            if (it == json.end()) return;
            if (auto parsed = ParseIntArray(ValueText(*it))) field = *parsed;
        };
        array("rc_ad_banner", configs.rc_ad_banner);
        array("rc_ad_inter", configs.rc_ad_inter);
        array("rc_is_nos", configs.rc_is_nos);
        array("rc_is_control", configs.rc_is_control);
        if (auto it = json.find("rc_version"); it != json.end()) {
            int version = 0;
            if (ParseWhole(Trimmed(ValueText(*it)), version))
                configs.rc_version = version;
            else
                Log::Warning("rc_version is not a whole number: " + ValueText(*it));
        }
        if (auto it = json.find("rc_is_adrevive"); it != json.end()) {
            std::string text = ValueText(*it);
            Log::Debug("rc_is_adrevive ContainsKey " + text);
            if (auto parsed = ParseIntArray(text))
                configs.rc_is_adrevive = *parsed;
            else
                Log::Debug(" rc_is_adrevive 转换失败");
        } else {
            Log::Debug("无 rc_is_adrevive");
        }
        auto at = [](const std::vector<int>& v, size_t i) { return i < v.size() ? std::to_string(v[i]) : std::string(); };
        Log::Debug("加载到云控==" + at(configs.rc_is_adrevive, 0) + "," + at(configs.rc_is_adrevive, 1));
        std::string dump = "加载到云控==" + configs.ToJson().dump();
        Log::Debug(dump);
        ZOZ::Debugger::Log(dump);
    }

    yk_loading = false;
    if (cb) {
        auto callback = cb;
        callback();
    }
}

}  // namespace nl
