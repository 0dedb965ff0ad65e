#include "frame/M_Operation.h"

#include <cctype>
#include <charconv>
#include <climits>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "sdk/NimboSdk.h"
#include "services/Debugger.h"

namespace nl {
namespace {

// Accepts the text only if the number uses up all of it: "12" passes, while "12a", " 12", "+12"
// and values beyond int fail.
bool ParseWhole(std::string_view text, int& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

bool Blank(const std::string& s) {
    // The unsigned type matters because isspace is undefined for negative char values, which UTF-8
    // bytes can be.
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

// The range each element of an array field may take; a value outside it takes the default.
struct Limits {
    int low, high;
};
// Switches are read as "is 1" or "is not 0", so any count serves for them too.
constexpr Limits kAny{0, 100000};  // a switch, a level, a count of the day or a race count

const std::vector<Limits>& FieldLimits(const std::string& key) {
    static const std::vector<Limits> banner{kAny, kAny}, inter{kAny, kAny, kAny, kAny},
        nos{kAny, kAny, kAny, kAny, kAny}, control{kAny, kAny, kAny}, adrevive{kAny, kAny}, none;
    if (key == "rc_ad_banner") return banner;
    if (key == "rc_ad_inter") return inter;
    if (key == "rc_is_nos") return nos;
    if (key == "rc_is_control") return control;
    if (key == "rc_is_adrevive") return adrevive;
    return none;
}

const char* JsonKind(const nlohmann::json& v) {
    if (v.is_object()) return "an object";
    if (v.is_array()) return "an array";
    if (v.is_boolean()) return "true or false";
    if (v.is_null()) return "null";
    return "a value";
}

// Reads an array field's value as the remote config means it (M_Operation::ParseIntArray), and
// then holds each element to its range: a value of the wrong kind, a piece that is not a whole
// number, and a number out of range are each named in a warning; an element out of range takes
// its default. False when no array results (the field keeps its default).
bool ReadArrayField(const std::string& key, const nlohmann::json& value, std::vector<int>& field) {
    if (!value.is_string() && !value.is_number()) {
        Log::Warning("云控 " + key + ": " + JsonKind(value) + " is not a text of whole numbers separated by \"|\"; the default is kept");
        return false;
    }
    const std::string text = ValueText(value);
    std::optional<std::vector<int>> parsed = M_Operation::ParseIntArray(text);
    if (!parsed) {
        Log::Warning("云控 " + key + ": \"" + text + "\" is not whole numbers separated by \"|\"; the default is kept");
        return false;
    }
    const std::vector<int> defaults = field;
    const std::vector<Limits>& limits = FieldLimits(key);
    std::string_view rest = text;
    for (size_t i = 0; i < parsed->size(); ++i) {
        const size_t bar = rest.find('|');
        const std::string_view piece = rest.substr(0, bar);
        rest.remove_prefix(bar == std::string_view::npos ? rest.size() : bar + 1);
        const int fallback = i < defaults.size() ? defaults[i] : 0;
        int v = 0;
        auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), v);
        if (ec == std::errc::result_out_of_range && end == piece.data() + piece.size()) {
            Log::Warning("云控 " + key + "[" + std::to_string(i) + "]: " + std::string(piece) +
                         " is out of range; the default " + std::to_string(fallback) + " is used");
            (*parsed)[i] = fallback;
            continue;
        }
        if (ec != std::errc() || end != piece.data() + piece.size() || piece.empty()) {
            // From the first piece that is not a whole number on, the elements read as 0.
            Log::Warning("云控 " + key + "[" + std::to_string(i) + "]: \"" + std::string(piece) +
                         "\" is not a whole number; it and the elements after it read as 0");
            break;
        }
        if (i < limits.size() && (v < limits[i].low || v > limits[i].high)) {
            Log::Warning("云控 " + key + "[" + std::to_string(i) + "]: " + std::to_string(v) + " is outside " +
                         std::to_string(limits[i].low) + " .. " + std::to_string(limits[i].high) + "; the default " +
                         std::to_string(fallback) + " is used");
            v = fallback;
        }
        (*parsed)[i] = v;
    }
    field = std::move(*parsed);
    return true;
}

}  // namespace

// "2|7" gives {2, 7}, "2|x|5" gives {2, 0, 0}, and "7" gives none because it has no bar.
std::optional<std::vector<int>> M_Operation::ParseIntArray(const std::string& text) {
    if (text.empty() || text.find('|') == std::string::npos) return std::nullopt;
    std::vector<std::string_view> pieces;
    std::string_view rest = text;
    // Empty pieces are kept, so "1||3" yields three pieces and parsing stops at the middle one.
    for (size_t bar; (bar = rest.find('|')) != std::string_view::npos; rest.remove_prefix(bar + 1)) pieces.push_back(rest.substr(0, bar));
    pieces.push_back(rest);
    std::vector<int> out(pieces.size(), 0);
    for (size_t i = 0; i < pieces.size(); ++i)
        if (!ParseWhole(pieces[i], out[i])) {
            // from_chars has already stored 5 when it rejects "5x", so the element is set back to
            // 0.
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
            if (it != json.end()) ReadArrayField(key, *it, field);
        };
        array("rc_ad_banner", configs.rc_ad_banner);
        array("rc_ad_inter", configs.rc_ad_inter);
        array("rc_is_nos", configs.rc_is_nos);
        array("rc_is_control", configs.rc_is_control);
        if (auto it = json.find("rc_version"); it != json.end()) {
            int version = 0;
            if (!it->is_string() && !it->is_number())
                Log::Warning(std::string("云控 rc_version: ") + JsonKind(*it) + " is not a whole number; the default 0 is kept");
            else if (ParseWhole(Trimmed(ValueText(*it)), version) && version >= 0)
                configs.rc_version = version;
            else
                Log::Warning("云控 rc_version: " + ValueText(*it) + " is not a whole number from 0 to " +
                             std::to_string(INT_MAX) + "; the default 0 is kept");
        }
        if (auto it = json.find("rc_is_adrevive"); it != json.end()) {
            std::string text = ValueText(*it);
            Log::Debug("rc_is_adrevive ContainsKey " + text);
            if (!ReadArrayField("rc_is_adrevive", *it, configs.rc_is_adrevive)) Log::Debug(" rc_is_adrevive 转换失败");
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
