#pragma once
// The garage's upgrade rules on the saved records, shared by the upgrade screen and the career
// simulator: the steps of a star level, the price of the next step, buying a step and the star-up
// when all three tracks of a star level are full. Nothing here saves, takes coins or reports; the
// callers do that in their own order.
//
// Tracks (attribute index): 0 control, 1 top speed, 2 acceleration.

#include <array>

#include "data/CarUpAttribute.h"
#include "data/CarsExcelItem.h"
#include "data/GameTotal_SO.h"

namespace nl {

struct Player_Data;

class GarageUpgrade {
public:
    /// Why a step can or cannot be bought.
    enum class Check { Ok, Full, Max, NoCoin };

    /// Steps per track at the record's star level (`upValue`[`startLv`]; 0 when the table has no
    /// entry for it).
    static int Steps(const CarsExcelItem& car, const CarUpAttribute& attr);
    /// Price of the next step of track `k`: P[`startLv`] + `carValues`[k] × `upPriceCha`, P being
    /// `upPrice1`, `upPrice2` or `upPrice3` (P[`startLv`] is 0 when the table has no entry).
    static int Price(const CarsExcelItem& car, const CarUpAttribute& attr, int k);
    /// Whether track `k` can take a step with `coins` coins (in the screen's order: a car at its
    /// last star and a full track come before the coins).
    static Check CanBuy(const CarsExcelItem& car, const CarUpAttribute& attr, int k, int coins);
    /// One step on track `k`: its counter (held at most at the star level's steps) and its total.
    static void AddStep(const CarsExcelItem& car, CarUpAttribute& attr, int k);
    /// Whether all three counters have reached the star level's steps.
    static bool LevelFull(const CarsExcelItem& car, const CarUpAttribute& attr);
    /// The star-up, when the level is full: star level + 1, the car line's model for the new star
    /// becomes `currentCar`, the last star sets `isMax` (the star level stays on the last one), the
    /// counters restart and the record is written back into `ownCars`. False (nothing changed)
    /// when the level is not full.
    static bool StarUp(Player_Data& player, CarUpAttribute& attr, const CarsExcelItem& car, const GameTotal_SO& total);
    /// The track whose next step is cheapest and affordable with `coins` (ties: the lower index),
    /// or -1 when none can be bought.
    static int CheapestAffordable(const CarsExcelItem& car, const CarUpAttribute& attr, int coins);
    /// The figure gained per step of track `k` (`carExp`[k], 0 when absent).
    static int Gain(const GameTotal_SO& total, int k);
};

}  // namespace nl
