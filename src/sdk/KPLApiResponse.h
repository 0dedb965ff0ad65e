#pragma once
// An HTTP answer of the platform user API.

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace Nimbo {

struct KPLApiResponse {
    std::string BodyString;  ///< the body text
    int64_t StateCode = 0;   ///< HTTP status code

    /// True exactly when the status code is 200.
    bool IsSuccess() const { return StateCode == 200; }
    /// The body parsed as T (via nlohmann from_json); nothing when it does not parse.
    template <class T>
    std::optional<T> ReadBodyAs() const {
        auto j = nlohmann::json::parse(BodyString, nullptr, false);
        if (j.is_discarded()) return std::nullopt;
        try {
            return j.get<T>();
        } catch (const nlohmann::json::exception&) {
            return std::nullopt;
        }
    }
    /// A typed response whose Body holds the parsed body.
    template <class T>
    struct Typed {
        int64_t StateCode = 0;
        std::optional<T> Body;
        bool IsSuccess() const { return StateCode == 200; }
    };
    template <class T>
    Typed<T> ToResponse() const {
        return Typed<T>{StateCode, ReadBodyAs<T>()};
    }
};

}  // namespace Nimbo
