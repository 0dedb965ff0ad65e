#include <gtest/gtest.h>

#include <set>

#include "RaceWorld.h"
#include "data/DataMgr.h"
#include "platform/core/Log.h"

namespace nl::testing {
namespace {

class CarLoadFallbackTest : public RaceWorld {
protected:
    /// Runs the race controller's car set-up again with the models of `missing` cars gone.
    bool SetUpCarsWithout(const std::set<int>& missing) {
        const Game_SceneCtrl::CarLoader real = Game_SceneCtrl::carLoader;
        Game_SceneCtrl::carLoader = [real, missing](const LoadCar& entry, std::function<void(GameObject*)> done) {
            if (missing.count(entry.carID)) {
                done(nullptr);  // as the content store reports a failed load
                return;
            }
            real(entry, std::move(done));
        };
        bool finished = false;
        ctrl()->player = nullptr;
        ctrl()->InitCar([&] { finished = true; });
        for (int i = 0; i < 120 && !finished; ++i) h.Step(1);
        Game_SceneCtrl::carLoader = real;
        return finished;
    }
};

TEST_F(CarLoadFallbackTest, APlayerCarThatCannotLoadRacesTheFirstCarAndAMissingOpponentIsLeftOut) {
    Build(2);
    DataMgr::Instance().playerData->currentCar = 3;
    LogCapture log;
    ASSERT_TRUE(SetUpCarsWithout({3}));
    ASSERT_TRUE(ctrl()->player);
    EXPECT_EQ(ctrl()->player->carID, 0);
    EXPECT_EQ(log.Count("the player's car 3 cannot be loaded; the race uses the first car 0"), 1);
    EXPECT_FALSE(ctrl()->carLoadFailed);

    // The opponents (car 0) gone: the race goes on without them.
    DataMgr::Instance().playerData->currentCar = 3;
    LogCapture without;
    ASSERT_TRUE(SetUpCarsWithout({0}));
    EXPECT_TRUE(ctrl()->player);
    EXPECT_TRUE(ctrl()->ais.empty());
    EXPECT_EQ(without.Count("opponent car 0 cannot be loaded; it is left out"), 2);
}

TEST_F(CarLoadFallbackTest, NoCarAtAllEndsTheSetUpWithAClearLine) {
    Build(1);
    DataMgr::Instance().playerData->currentCar = 3;
    LogCapture log;
    ASSERT_TRUE(SetUpCarsWithout({0, 3}));  // the set-up ends instead of waiting for ever
    EXPECT_FALSE(ctrl()->player);
    EXPECT_TRUE(ctrl()->carLoadFailed);
    EXPECT_EQ(log.Count("no car for the player could be loaded; the race cannot start"), 1);
}

}  // namespace
}  // namespace nl::testing
