#pragma once
// The car model of each star of one car line.

#include <vector>

namespace nl {

/// One car line's models per star: reaching star s makes `currentCar` = `upCarID`[s − 1].
struct RaceUpGrade {
    int raceID = 0;              ///< car line id (matched against `yxCar`)
    std::vector<int> upCarID;    ///< car model id (car table row) per star
};

}  // namespace nl
