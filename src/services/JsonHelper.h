#pragma once
// Thin helpers over nlohmann/json: object to text, text to object or list, validity checks.

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Log.h"

namespace nl {

class JsonHelper {
public:
    /// `obj` as compact JSON text. A json value is written as it is; other types through their
    /// to_json (the ordered form when the type supports it, so key order follows the type).
    template <class T>
    static std::string ToJsonStr(const T& obj) {
        if constexpr (IsJson<T>) {
            return obj.dump();
        } else if constexpr (std::is_constructible_v<nlohmann::ordered_json, const T&>) {
            return nlohmann::ordered_json(obj).dump();
        } else {
            return nlohmann::json(obj).dump();
        }
    }

    /// Parses `text`; nothing for an absent (empty or blank) text, or for text that is not JSON
    /// (logged).
    static std::optional<nlohmann::json> ToJson(std::string_view text);

    /// `text` read as a T; nothing for an absent text, or when it does not parse or does not fit
    /// T (logged).
    template <class T>
    static std::optional<T> ToObject(std::string_view text) {
        auto json = ToJson(text);
        if (!json) return std::nullopt;
        try {
            return json->get<T>();
        } catch (const nlohmann::json::exception& e) {
            Log::Error(std::string("JsonHelper: cannot read the JSON as an object: ") + e.what());
            return std::nullopt;
        }
    }

    /// `text` (a JSON array) read as a list of T; empty for an absent or unreadable text.
    template <class T>
    static std::vector<T> ToList(std::string_view text) {
        return ToObject<std::vector<T>>(text).value_or(std::vector<T>{});
    }

    /// True when the trimmed text starts with "{" and ends with "}" (or "[" and "]") and parses.
    static bool IsValidJson(std::string_view strInput);

    /// Valid JSON text (after removing every "&nbsp;") as an object; an empty object otherwise.
    static nlohmann::json ToJObject(std::string_view Json);

private:
    template <class T>
    static constexpr bool IsJson = std::is_same_v<T, nlohmann::json> || std::is_same_v<T, nlohmann::ordered_json>;
};

}  // namespace nl
