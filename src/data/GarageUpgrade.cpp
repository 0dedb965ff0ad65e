/*
 * Works out what an upgrade step costs, whether it can be bought, and what a purchase or star-up
 * changes in the records. CanBuy builds on Steps and Price, AddStep then raises the counters, and
 * StarUp acts once LevelFull holds. Table look-ups outside a list yield 0 instead of failing, so
 * short configuration lists are tolerated.
 */
#include "data/GarageUpgrade.h"

#include <algorithm>
#include <string>

#include "data/Player_Data.h"
#include "data/SafeInt.h"
#include "platform/core/Log.h"

namespace nl {

namespace {

int At(const std::vector<int>& list, int i) { return i >= 0 && size_t(i) < list.size() ? list[size_t(i)] : 0; }

const std::vector<int>& PriceList(const CarsExcelItem& car, int k) {
    return k == 0 ? car.upPrice1 : k == 1 ? car.upPrice2 : car.upPrice3;
}

bool ValidTrack(int k) { return k >= 0 && k < 3; }

}  // namespace

int GarageUpgrade::Steps(const CarsExcelItem& car, const CarUpAttribute& attr) { return At(car.upValue, attr.startLv); }

int GarageUpgrade::Price(const CarsExcelItem& car, const CarUpAttribute& attr, int k) {
    if (!ValidTrack(k)) return 0;
    // The sum is formed in 64 bits and then narrowed by SafeInt, so large table values cannot
    // overflow int. With a base price of 100, an increase of 50 and 2 steps bought, the next step
    // costs 200.
    return SafeInt::Saturate(int64_t(At(PriceList(car, k), attr.startLv)) +
                             int64_t(attr.carValues[size_t(k)]) * int64_t(car.upPriceCha));
}

GarageUpgrade::Check GarageUpgrade::CanBuy(const CarsExcelItem& car, const CarUpAttribute& attr, int k, int coins) {
    if (attr.isMax) return Check::Max;
    // An unknown track is reported as Full. So is a star level without a table entry, because its
    // step count is 0; that keeps a step with a missing price from being sold for nothing.
    if (!ValidTrack(k) || attr.carValues[size_t(k)] >= Steps(car, attr)) return Check::Full;
    if (coins < Price(car, attr, k)) return Check::NoCoin;
    return Check::Ok;
}

void GarageUpgrade::AddStep(const CarsExcelItem& car, CarUpAttribute& attr, int k) {
    if (!ValidTrack(k)) return;
    int& cur = attr.carValues[size_t(k)];
    // Only the per-star counter is capped; the total on the next line rises on every call, so
    // CanBuy has to be asked first.
    cur = std::min(cur + 1, Steps(car, attr));
    attr.expLvs[size_t(k)] = SafeInt::Add(attr.expLvs[size_t(k)], 1);
}

bool GarageUpgrade::LevelFull(const CarsExcelItem& car, const CarUpAttribute& attr) {
    const int n = Steps(car, attr);
    return std::all_of(attr.carValues.begin(), attr.carValues.end(), [n](int v) { return v == n; });
}

bool GarageUpgrade::StarUp(Player_Data& player, CarUpAttribute& attr, const CarsExcelItem& car, const GameTotal_SO& total) {
    if (!LevelFull(car, attr)) return false;
    attr.startLv += 1;
    for (const RaceUpGrade& line : total.raceUpGrade) {
        if (line.raceID != player.yxCar) continue;
        // The car line's model of the new star; a table too short for it keeps the model.
        const int index = attr.startLv - 1;
        if (index >= 0 && size_t(index) < line.upCarID.size())
            player.currentCar = line.upCarID[size_t(index)];
        else
            Log::Error("GarageUpgrade: car line " + std::to_string(line.raceID) + " has no model for star " +
                       std::to_string(attr.startLv + 1) + "; the car keeps model " + std::to_string(player.currentCar));
        break;
    }
    // Levels count from 0. With upStar 5 the last one is 4, so a raise to 5 is set back to 4 and
    // marks the car as finished.
    if (attr.startLv > car.upStar - 1) {
        attr.startLv = std::max(0, car.upStar - 1);
        attr.isMax = true;
    }
    attr.carValues = {0, 0, 0};
    // The caller's attr may be a separate copy, so the result is written to the first owned car
    // with the same id.
    for (CarUpAttribute& own : player.ownCars)
        if (own.carID == attr.carID) {
            own = attr;
            break;
        }
    return true;
}

int GarageUpgrade::CheapestAffordable(const CarsExcelItem& car, const CarUpAttribute& attr, int coins) {
    int best = -1;
    for (int k = 0; k < 3; ++k)
        if (CanBuy(car, attr, k, coins) == Check::Ok && (best < 0 || Price(car, attr, k) < Price(car, attr, best))) best = k;
    return best;
}

int GarageUpgrade::Gain(const GameTotal_SO& total, int k) { return ValidTrack(k) ? At(total.carExp, k) : 0; }

}  // namespace nl
