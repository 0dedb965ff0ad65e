/*
 * Turns the JSON text of a car list into CarRecipe records, all or nothing: one bad entry empties
 * the result and puts a message in `error`.
 */
#include "race/CarRecipe.h"

#include <nlohmann/json.hpp>

namespace nl {

std::vector<CarRecipe> CarRecipe::ListFromJson(const std::string& text, const std::string& source, std::string& error) {
    std::vector<CarRecipe> out;
    // With exceptions off here, malformed text gives a discarded value and ends in the same
    // message as a missing list.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.contains("cars") || !j.at("cars").is_array()) {
        error = source + ": expected {\"cars\": [...]}";
        return out;
    }
    try {
        for (const auto& c : j.at("cars")) {
            CarRecipe r;
            r.id = c.at("id").get<int>();
            r.line = c.value("line", 1);
            r.star = c.value("star", 1);
            r.namer = c.value("namer", std::string("Car ") + std::to_string(r.id));
            r.address = c.at("address").get<std::string>();
            r.maxSpeed = c.value("maxSpeed", r.maxSpeed);
            r.control = c.value("control", r.control);
            r.acceleration = c.value("acceleration", r.acceleration);
            r.color = c.value("color", r.color);
            out.push_back(r);
        }
    } catch (const nlohmann::json::exception& e) {
        error = source + ": " + e.what();
        out.clear();
    }
    // An empty `cars` array also returns an empty list, but leaves `error` untouched.
    return out;
}

}  // namespace nl
