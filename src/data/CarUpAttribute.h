#pragma once
// One owned car with its upgrades (element of the player record's `ownCars`).

#include <array>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace nl {

/// Owned car and its upgrade state. Attribute index: 0 control, 1 top speed, 2 acceleration.
struct CarUpAttribute {
    int carID = 0;                     ///< car id (row of the car table)
    bool isMax = false;                ///< the car reached its last star
    int startLv = 0;                   ///< current star level
    std::array<int, 3> carValues{};    ///< upgrade steps bought at the current star, per attribute
    std::array<int, 3> expLvs{};       ///< total upgrade levels per attribute

    /// The saved form, keys in field order.
    nlohmann::ordered_json ToJson() const;
    /// Fills from a saved object; missing keys keep their defaults, unknown keys are ignored.
    /// Throws nlohmann::json::exception when a value has the wrong type. Numbers beyond int are
    /// clamped and noted in `notes` (when given).
    static CarUpAttribute FromJson(const nlohmann::json& j, std::vector<std::string>* notes = nullptr);
};

}  // namespace nl
