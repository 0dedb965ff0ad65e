#pragma once
// One owned car with its upgrades (element of the player record's `ownCars`).

#include <array>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace nl {

class RecordReader;

/// Owned car and its upgrade state. Attribute index: 0 control, 1 top speed, 2 acceleration.
struct CarUpAttribute {
    int carID = 0;                     ///< car id (row of the car table)
    bool isMax = false;                ///< the car reached its last star
    int startLv = 0;                   ///< current star level
    std::array<int, 3> carValues{};    ///< upgrade steps bought at the current star, per attribute
    std::array<int, 3> expLvs{};       ///< total upgrade levels per attribute
    nlohmann::ordered_json unknown = nlohmann::ordered_json::object();  ///< saved members this build does not know, kept for the next save

    /// The saved form, keys in field order.
    nlohmann::ordered_json ToJson() const;
    /// Fills from a saved object field by field (`name` names it in the reader's problems): a
    /// missing key keeps its default, a value of the wrong type keeps it too and is a problem,
    /// unknown keys are kept in `unknown`.
    static CarUpAttribute FromJson(const nlohmann::ordered_json& j, const std::string& name, RecordReader& reader);
};

}  // namespace nl
