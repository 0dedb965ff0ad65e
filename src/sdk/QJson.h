#pragma once
// JSON helpers of the SDK classes: records, lists and maps to compact JSON and back (any type
// nlohmann/json can convert), and a string-keyed JSON object.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace Nimbo {

class QJson {
public:
    /// Compact JSON text of `value` (enumerations as numbers, absent values as null).
    template <class T>
    static std::string ToJson(const T& value) {
        return nlohmann::ordered_json(value).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    /// `text` read back as T; nothing when it does not parse or does not fit.
    template <class T>
    static std::optional<T> FromJson(const std::string& text) {
        auto j = nlohmann::json::parse(text, nullptr, false);
        if (j.is_discarded()) return std::nullopt;
        try {
            return j.get<T>();
        } catch (const nlohmann::json::exception&) {
            return std::nullopt;
        }
    }
};

/// A map from string to JSON value with its JSON text form.
class QJsonObject {
public:
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    std::string ToJson() const { return values.dump(); }
    /// Nothing when `text` is not a JSON object.
    static std::optional<QJsonObject> FromJson(const std::string& text) {
        auto j = nlohmann::ordered_json::parse(text, nullptr, false);
        if (!j.is_object()) return std::nullopt;
        QJsonObject o;
        o.values = std::move(j);
        return o;
    }
};

}  // namespace Nimbo
