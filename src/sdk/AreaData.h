#pragma once
// Where the player is, as the IP-geolocation service (or the overseas default) tells it.

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace Nimbo {

struct AreaData {
    std::string country;
    std::string short_name;
    std::string province;
    std::string city;
    std::string area;
    std::string isp;
    std::string net;
    std::string ip;
    int64_t code = 0;
    std::string desc;

    /// Reads the fields present; false when the text is not a JSON object or a field has the wrong type.
    static bool FromJson(const std::string& text, AreaData& out);
    /// The record as a JSON object (fields in declaration order).
    nlohmann::ordered_json ToJson() const;
};

}  // namespace Nimbo
