#pragma once
// One entry of the race's car load list.

#include <string>

namespace nl {

struct LoadCar {
    /// Car table id.
    int carID = 0;
    /// Content address of the car model (the row's prefab3d).
    std::string ab_carPath;
    /// The player's car (else an opponent).
    bool isPlayer = false;
};

}  // namespace nl
