// The way through the game around the garage, as the game's scenes and screens run it: a race
// finishes, the result screen pays and its next button opens the repair station with the current
// car, the coins buy upgrades there (a star-up with the line's next model among them), and the
// next race's player car carries that model and the upgraded figures.
#include "StationFixture.h"
#include "data/GarageUpgrade.h"
#include "platform/physics/VehiclePhysics.h"
#include "race/CarMover.h"
#include "race/CarRace.h"
#include "race/DistanceCounter.h"
#include "race/Game_SceneCtrl.h"
#include "race/RaceHud.h"
#include "frame/GameStateData.h"
#include "ui/race/RaceScreens.h"
#include "ui/race/SettlementView.h"

namespace nl::test {
namespace {

class RaceToRace : public StationFixture {
protected:
    void PreparePlayer(Player_Data& p) override { p.coin = 3000; }
    void SetUp() override {
        StationFixture::SetUp();
        RaceScreens::Install();
        GameManager::Instance()->currentState = IngameState::Ingame_None;
    }
    void TearDown() override {
        RaceHud::screens = nullptr;
        StationFixture::TearDown();
    }
    Game_SceneCtrl* Race() { return Game_SceneCtrl::InstanceIfAny(); }
    /// Loads the level scene of the saved progress and waits until the race is set up.
    void LoadRace() {
        GameManager::Instance()->Loading();
        ASSERT_TRUE(h.WaitUntil([&] { return Race() && Race()->isReady; }, 900));
    }
    IngameState State() { return GameManager::Instance()->currentState; }
};

TEST_F(RaceToRace, TheGaragesUpgradesAndNextModelRaceTheNextLevel) {
    LoadRace();
    // The race: start, and the player's car crosses the finish.
    Race()->GameStart();
    h.Step(30);
    Race()->GameEnd();
    SettlementView* result = nullptr;
    ASSERT_TRUE(h.WaitUntil([&] {
        result = Race()->u_SettlementView ? Race()->u_SettlementView->GetComponent<SettlementView>() : nullptr;
        return result && State() == IngameState::Ingame_RepairStation && result->closeBtn->activeInHierarchy();
    }, 900));
    const int paid = player().coin;
    EXPECT_EQ(paid, 3000 + SettlementView::RewardFor(GameStateData::rank));
    EXPECT_EQ(player().level_sheet, 1);
    h.RunFor(0.5f);
    result->closeBtn->GetComponent<Button>()->Press();

    // The repair station opens with the current car driven in.
    ASSERT_TRUE(h.WaitUntil([&] { return station() && station()->currentCar && view(); }, 900));
    h.RunFor(2.2f);
    EXPECT_EQ(station()->currentCar->GetComponent<CarRace>()->carID, player().currentCar);
    // Every step of the first star level, the cheapest first, then the star-up show.
    const int n = line().upValue[0];
    int spent = 0;
    while (record().startLv == 0) {
        const int k = GarageUpgrade::CheapestAffordable(line(), record(), player().coin);
        ASSERT_GE(k, 0) << "the coins ran out before the star";
        spent += GarageUpgrade::Price(line(), record(), k);
        Press("upCarBtn" + std::to_string(k + 1));
    }
    EXPECT_EQ(player().coin, paid - spent);
    EXPECT_EQ(record().expLvs, (std::array<int, 3>{n, n, n}));
    h.RunFor(7.0f);
    ASSERT_TRUE(view()->canClose);
    const int model = player().currentCar;
    EXPECT_NE(model, 0);
    EXPECT_EQ(station()->currentCar->GetComponent<CarRace>()->carID, model);
    // One more top-speed step on the new star level.
    Press("upCarBtn2");
    EXPECT_EQ(record().expLvs[1], n + 1);
    Press("closeBtn");
    EXPECT_EQ(State(), IngameState::Ingame_None);

    // The next level: the player's car is the new model with the upgraded figures.
    ASSERT_TRUE(h.WaitUntil([&] { return Race() && Race()->isReady; }, 900));
    EXPECT_EQ(GameStateData::level, 1);
    Race()->GameStart();
    h.Step();
    CarRace* car = Race()->player.get();
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->carID, model);
    CarMover* mover = car->carMover.get();
    const auto& exp = ExcelMgr::soCore->gameTotal_SO.carExp;
    const CarsExcelItem& base = line();
    EXPECT_FLOAT_EQ(mover->maxSpeed, float(base.maxSpeed + (n + 1) * exp[1]));
    EXPECT_FLOAT_EQ(mover->vehicle()->maxSpeed(), float(base.maxSpeed + (n + 1) * exp[1]));
    EXPECT_FLOAT_EQ(mover->default_finalRatio, float(base.acceleration + n * exp[2]));
    EXPECT_FLOAT_EQ(mover->sensitivity, float(base.control + n * exp[0]) / ExcelMgr::soCore->gameTotal_SO.control_sensitivity);
}

}  // namespace
}  // namespace nl::test
