#pragma once
// A row of the car table: one car model with its base values and its upgrade line's prices.

#include <string>
#include <vector>

#include "data/ExcelDataBase.h"
#include "data/ExcelItemBase.h"

namespace nl {

/// Car table row; `id` is the car id used by `currentCar`, `yxCar` and `carID`.
struct CarsExcelItem : ExcelItemBase {
    std::string namer;                ///< display name shown in the garage
    std::string prefab3d;             ///< content address of the car model
    std::string img;                  ///< not read
    int price = 0;                    ///< not read
    int control = 0;                  ///< base control value
    int maxSpeed = 0;                 ///< base top speed, km/h
    int acceleration = 0;             ///< base acceleration
    int upStar = 0;                   ///< number of star levels of the car line
    std::vector<int> upValue;         ///< per star level, upgrade steps per attribute at that star
    int upPriceCha = 0;               ///< price increase (coins) per step already bought at the current star
    std::vector<int> upPrice1;        ///< per star level, base price (coins) of a control step
    std::vector<int> upPrice2;        ///< per star level, base price (coins) of a top-speed step
    std::vector<int> upPrice3;        ///< per star level, base price (coins) of an acceleration step

    const std::string& namer_Attribute() const { return namer; }
    const std::string& prefab3d_Attribute() const { return prefab3d; }
    const std::string& img_Attribute() const { return img; }
    int price_Attribute() const { return price; }
    int control_Attribute() const { return control; }
    int maxSpeed_Attribute() const { return maxSpeed; }
    int acceleration_Attribute() const { return acceleration; }
    int upStar_Attribute() const { return upStar; }
    const std::vector<int>& upValue_Attribute() const { return upValue; }
    int upPriceCha_Attribute() const { return upPriceCha; }
    const std::vector<int>& upPrice1_Attribute() const { return upPrice1; }
    const std::vector<int>& upPrice2_Attribute() const { return upPrice2; }
    const std::vector<int>& upPrice3_Attribute() const { return upPrice3; }
};

/// The car table.
struct CarsExcelData : ExcelDataBase<CarsExcelItem> {};

}  // namespace nl
