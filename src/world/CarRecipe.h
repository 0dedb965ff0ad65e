#pragma once
// A car model recipe (one row of content/recipes/cars.json): the car table values of the model and
// how it looks. Cars of one line get better star by star: lower and longer body, a spoiler from
// star 2, wider wheels and brighter paint.

#include <string>
#include <vector>

namespace nl {

struct CarRecipe {
    int id = 0;                 ///< car table id
    int line = 1;               ///< car line (yxCar)
    int star = 1;               ///< star level within the line, 1..
    std::string namer;          ///< display name
    std::string address;        ///< content address of the model (prefab3d)
    int maxSpeed = 200;         ///< km/h
    int control = 220;          ///< lateral control (÷ control_sensitivity = m per screen width)
    int acceleration = 3;       ///< final-drive ratio
    std::string color = "#E84A3C";  ///< body paint

    /// Reads the list; empty with `error` when malformed.
    static std::vector<CarRecipe> ListFromJson(const std::string& text, const std::string& source, std::string& error);
};

}  // namespace nl
