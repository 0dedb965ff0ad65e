/*
 * Turns text into JSON without letting parse errors escape as exceptions. ToJson reports failure
 * as an empty optional, which ToObject and ToList build on. ToJObject falls back to an empty
 * object instead, so its callers get an object whatever the text was.
 */
#include "services/JsonHelper.h"

namespace nl {
namespace {

std::string_view Trim(std::string_view s) {
    constexpr std::string_view kSpace = " \t\r\n\f\v";
    const size_t first = s.find_first_not_of(kSpace);
    // For blank text first is npos, and substr would throw on it.
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(kSpace) - first + 1);
}

}  // namespace

std::optional<nlohmann::json> JsonHelper::ToJson(std::string_view text) {
    if (Trim(text).empty()) return std::nullopt;
    nlohmann::json json = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded()) {
        Log::Error("JsonHelper: the text is not JSON: " + std::string(text.substr(0, 200)));
        return std::nullopt;
    }
    return json;
}

bool JsonHelper::IsValidJson(std::string_view strInput) {
    const std::string_view text = Trim(strInput);
    if (text.empty()) return false;
    // The frame test turns away bare values such as 12, which parse as JSON on their own.
    const bool framed = (text.front() == '{' && text.back() == '}') || (text.front() == '[' && text.back() == ']');
    return framed && nlohmann::json::accept(text);
}

nlohmann::json JsonHelper::ToJObject(std::string_view Json) {
    if (!IsValidJson(Json)) return nlohmann::json::object();
    std::string text(Json);
    constexpr std::string_view kNbsp = "&nbsp;";
    // The search resumes at the erased position, so back-to-back markers all go.
    for (size_t pos = text.find(kNbsp); pos != std::string::npos; pos = text.find(kNbsp, pos)) text.erase(pos, kNbsp.size());
    nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    // An array passes IsValidJson, so "[1]" gets this far and yields an empty object.
    if (json.is_discarded() || !json.is_object()) {
        Log::Warning("JsonHelper: the JSON text is no object; using an empty one");
        return nlohmann::json::object();
    }
    return json;
}

}  // namespace nl
