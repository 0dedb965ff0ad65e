#pragma once
// The race's view of the configuration root: the tuning record and table rows, with the
// built-in defaults while no configuration is loaded.

#include "data/CarsExcelItem.h"
#include "data/GameTotal_SO.h"
#include "data/LevelExcelItem.h"

namespace nl {

class RaceTuning {
public:
    /// Race and garage tuning (defaults before the configuration has loaded).
    static const GameTotal_SO& Total();
    /// Car table row of `id`, or null.
    static const CarsExcelItem* Car(int id);
    /// The first row of the car table (the fallback car), or null.
    static const CarsExcelItem* FirstCar();
    /// Level table row of `id` (0-based), or null.
    static const LevelExcelItem* LevelRow(int id);
};

}  // namespace nl
