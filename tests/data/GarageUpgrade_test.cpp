// The garage's upgrade rules on the saved records: prices, steps, the star-up and the last star.
#include <gtest/gtest.h>

#include "data/GarageUpgrade.h"
#include "data/Player_Data.h"
#include "platform/core/Log.h"

namespace nl {
namespace {

// A car line of three star levels: 2, 3 and 4 steps per track.
CarsExcelItem Line() {
    CarsExcelItem c;
    c.id = 0;
    c.upStar = 3;
    c.upValue = {2, 3, 4};
    c.upPriceCha = 15;
    c.upPrice1 = {100, 200, 300};
    c.upPrice2 = {110, 210, 310};
    c.upPrice3 = {120, 220, 320};
    return c;
}

GameTotal_SO Total() {
    GameTotal_SO t;
    t.raceUpGrade = {{7, {9}}, {0, {1, 2}}};  // line 0's models for stars 2 and 3 (none for a third star-up)
    return t;
}

TEST(GarageUpgrade, PriceIsTheStarLevelsFirstStepPlusTheRiseOfEveryStepBought) {
    const CarsExcelItem car = Line();
    struct Case {
        int startLv, bought, track, price;
    } cases[] = {
        {0, 0, 0, 100},            // first control step
        {1, 2, 1, 210 + 2 * 15},   // third top-speed step at star level 1: b + 2 d
        {2, 3, 2, 320 + 3 * 15},   // acceleration at the last level
        {5, 0, 0, 0},              // a star level the table has no price for
    };
    for (const Case& c : cases) {
        CarUpAttribute a;
        a.startLv = c.startLv;
        a.carValues[size_t(c.track)] = c.bought;
        EXPECT_EQ(GarageUpgrade::Price(car, a, c.track), c.price) << "star level " << c.startLv << " track " << c.track;
    }
}

TEST(GarageUpgrade, BuyingIsRefusedAtTheLastStarOnAFullTrackAndWithoutCoins) {
    const CarsExcelItem car = Line();
    CarUpAttribute a;
    EXPECT_EQ(GarageUpgrade::CanBuy(car, a, 0, 100), GarageUpgrade::Check::Ok);      // exactly the price
    EXPECT_EQ(GarageUpgrade::CanBuy(car, a, 0, 99), GarageUpgrade::Check::NoCoin);
    a.carValues = {2, 0, 0};
    EXPECT_EQ(GarageUpgrade::CanBuy(car, a, 0, 10000), GarageUpgrade::Check::Full);
    a.isMax = true;
    EXPECT_EQ(GarageUpgrade::CanBuy(car, a, 1, 0), GarageUpgrade::Check::Max);      // before the coins
    EXPECT_EQ(GarageUpgrade::CanBuy(car, a, 3, 10000), GarageUpgrade::Check::Max);
}

TEST(GarageUpgrade, AStepCountsOnItsTrackAndInTheTotal) {
    const CarsExcelItem car = Line();
    CarUpAttribute a;
    a.expLvs = {4, 0, 0};
    GarageUpgrade::AddStep(car, a, 0);
    GarageUpgrade::AddStep(car, a, 0);
    GarageUpgrade::AddStep(car, a, 0);  // held at the level's 2 steps, but counted in the total
    EXPECT_EQ(a.carValues, (std::array<int, 3>{2, 0, 0}));
    EXPECT_EQ(a.expLvs, (std::array<int, 3>{7, 0, 0}));
}

TEST(GarageUpgrade, StarUpRestartsTheCountersAndTakesTheLinesNextModel) {
    const CarsExcelItem car = Line();
    const GameTotal_SO total = Total();
    Player_Data p;
    p.AddCar(0);
    CarUpAttribute a = p.ownCars[0];
    a.carValues = {2, 2, 1};
    a.expLvs = {2, 2, 1};
    EXPECT_FALSE(GarageUpgrade::StarUp(p, a, car, total));  // one track short
    GarageUpgrade::AddStep(car, a, 2);
    ASSERT_TRUE(GarageUpgrade::StarUp(p, a, car, total));
    EXPECT_EQ(a.startLv, 1);
    EXPECT_EQ(a.carValues, (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(a.expLvs, (std::array<int, 3>{2, 2, 2}));
    EXPECT_EQ(p.currentCar, 1);
    EXPECT_FALSE(a.isMax);
    // Written back into the owned cars.
    EXPECT_EQ(p.ownCars[0].startLv, 1);
    EXPECT_EQ(p.ownCars[0].expLvs, a.expLvs);
}

TEST(GarageUpgrade, TheLastStarSetsIsMaxAndStaysOnTheLastLevel) {
    const CarsExcelItem car = Line();
    const GameTotal_SO total = Total();
    Player_Data p;
    p.AddCar(0);
    CarUpAttribute a = p.ownCars[0];
    a.startLv = 1;
    a.carValues = {3, 3, 3};
    ASSERT_TRUE(GarageUpgrade::StarUp(p, a, car, total));
    EXPECT_EQ(p.currentCar, 2);
    a.carValues = {4, 4, 4};
    LogCapture log;
    ASSERT_TRUE(GarageUpgrade::StarUp(p, a, car, total));
    EXPECT_EQ(a.startLv, 2);
    EXPECT_TRUE(a.isMax);
    // The line lists no model for a fourth star: the car keeps its model and the log says why.
    EXPECT_EQ(p.currentCar, 2);
    EXPECT_TRUE(log.Contains("car line 0 has no model for star 4"));
    EXPECT_EQ(GarageUpgrade::CanBuy(car, a, 0, 100000), GarageUpgrade::Check::Max);
}

TEST(GarageUpgrade, TheCheapestAffordableStepComesFirstAndTiesGoToTheLowerTrack) {
    CarsExcelItem car = Line();
    CarUpAttribute a;
    EXPECT_EQ(GarageUpgrade::CheapestAffordable(car, a, 1000), 0);
    a.carValues = {1, 0, 0};  // control now costs 115, top speed 110
    EXPECT_EQ(GarageUpgrade::CheapestAffordable(car, a, 1000), 1);
    car.upPrice2 = {115, 0, 0};
    EXPECT_EQ(GarageUpgrade::CheapestAffordable(car, a, 1000), 0);
    EXPECT_EQ(GarageUpgrade::CheapestAffordable(car, a, 114), -1);
}

}  // namespace
}  // namespace nl
