/*
 * Turns the text of a car list into checked recipes, all or nothing. ListFromJson settles the
 * outer shape without exceptions, then walks the array and throws at the first bad row; the
 * handlers turn that into one message led by `source` and empty the list, so a caller never gets a
 * partial result.
 */
#include "world/CarRecipe.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "world/RecipeNumber.h"

namespace nl {

// `error` is written only on failure, so an older message in it survives a good read; the empty
// list is the sign of failure.
std::vector<CarRecipe> CarRecipe::ListFromJson(const std::string& text, const std::string& source, std::string& error) {
    std::vector<CarRecipe> out;
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.contains("cars") || !j.at("cars").is_array()) {
        error = source + ": expected {\"cars\": [...]}";
        return out;
    }
    try {
        const auto& list = j.at("cars");
        for (size_t i = 0; i < list.size(); ++i) {
            const auto& c = list[i];
            const std::string at = "cars[" + std::to_string(i) + "]";
            if (!c.is_object()) throw std::runtime_error(at + ": expected an object");
            CarRecipe r;
            if (!c.contains("id")) throw std::runtime_error(at + ".id: missing");
            r.id = RecipeNumber::GetInt(c, "id", 0, 0, 1000000, at);
            r.line = RecipeNumber::GetInt(c, "line", 1, 0, 1000000, at);
            r.star = RecipeNumber::GetInt(c, "star", 1, 1, 100, at);
            // Without a "namer", car 7 is called "Car 7".
            r.namer = c.value("namer", std::string("Car ") + std::to_string(r.id));
            r.address = c.at("address").get<std::string>();
            if (r.address.empty()) throw std::runtime_error(at + ".address: empty");
            r.maxSpeed = RecipeNumber::GetInt(c, "maxSpeed", r.maxSpeed, 1, 1000, at);
            r.control = RecipeNumber::GetInt(c, "control", r.control, 1, 100000, at);
            r.acceleration = RecipeNumber::GetInt(c, "acceleration", r.acceleration, 1, 100, at);
            r.color = c.value("color", r.color);
            if (!RecipeNumber::IsColour(r.color)) throw std::runtime_error(at + ".color: \"" + r.color + "\" is not a colour");
            // Compares with the rows already accepted, so the later of two equal ids is the one
            // reported.
            for (const CarRecipe& earlier : out)
                if (earlier.id == r.id) throw std::runtime_error(at + ".id: car " + std::to_string(r.id) + " is listed twice");
            out.push_back(r);
        }
        if (out.empty()) throw std::runtime_error("cars: the list is empty");
    } catch (const nlohmann::json::exception& e) {
        // The library's exceptions do not derive from std::runtime_error, so they need a handler
        // of their own.
        error = source + ": " + e.what();
        out.clear();
    } catch (const std::runtime_error& e) {
        error = source + ": " + e.what();
        out.clear();
    }
    return out;
}

}  // namespace nl
