/*
 * Checks how the saved PLAYER text is repaired against the level and car tables when it is loaded,
 * and how the record's counters and the finish reward change afterwards. DataMgr::Initialize reads
 * the text, corrects it and writes it back; Unload drops the record in memory so that the next
 * Initialize reads the text again. DataMgr, PrefStore and the tables are shared by the process, so
 * the fixture sets them up and releases them around each test.
 */
#include "data/PlayerRecordCheck.h"

#include <gtest/gtest.h>

#include <climits>

#include "data/DataMgr.h"
#include "data/ExcelMgr.h"
#include "frame/MPI.h"
#include "platform/core/Log.h"
#include "platform/net/TempDir.h"
#include "platform/prefs/PrefStore.h"

namespace nl {
namespace {

/// Three levels and the cars 0, 3 and 5 (car 3 has two stars).
std::shared_ptr<SOCoreSource> Tables() {
    auto core = std::make_shared<SOCoreSource>();
    for (int id = 0; id < 3; ++id) {
        LevelExcelItem row;
        row.id = id;
        core->levelExcelData.items.push_back(row);
    }
    // The gaps in the ids let a value such as 4 lie between valid cars and still be missing from
    // the table.
    for (int id : {0, 3, 5}) {
        CarsExcelItem row;
        row.id = id;
        row.maxSpeed = 200;
        // Star levels count from 0, so two stars allow startLv 0 and 1; a saved 7 becomes 1.
        row.upStar = id == 3 ? 2 : 0;
        core->carsExcelData.items.push_back(row);
    }
    return core;
}

struct SavedRecordTest : ::testing::Test {
    test::TempDir dir;
    DataMgr& data = DataMgr::Instance();
    SavedRecordTest() {
        Log::SetEcho(false);
        PrefStore::Open(dir.Path());
        data.Unload();
        ExcelMgr::soCore = Tables();
        MPI::Instance().Clear();
    }
    ~SavedRecordTest() override {
        data.Unload();
        PrefStore::Close();
        ExcelMgr::soCore.reset();
        MPI::Instance().Clear();
    }
};

TEST_F(SavedRecordTest, EachOutOfRangeFieldIsRepairedLoggedAndSaved) {
    struct Case {
        const char* saved;      // fields of the PLAYER text
        const char* logged;     // part of the one warning line
        const char* expected;   // part of the saved text afterwards
    };
    // Numbers are first brought into the range of int, then checked: -1e20 is read as -2147483648
    // and then set to 0, since coins cannot be negative. The comma in an expected text such as
    // "gem":12, ends the number, so an unrepaired 12.75 would not match.
    const Case cases[] = {
        {R"("level_sheet":9999)", "level_sheet 9999 is past the level table (3 levels); set to 2", R"("level_sheet":2)"},
        {R"("level_sheet":-3)", "level_sheet -3 is negative; set to 0", R"("level_sheet":0,)"},
        {R"("currentCar":99)", "currentCar 99 is not in the car table; set to the first car 0", R"("currentCar":0)"},
        {R"("currentCar":-1)", "currentCar -1 is not in the car table", R"("currentCar":0)"},
        {R"("yxCar":4)", "yxCar 4 is not in the car table", R"("yxCar":0)"},
        {R"("ownCars":[{"carID":0},{"carID":99}])", "ownCars car 99 is not in the car table; removed",
         R"("ownCars":[{"carID":0,)"},
        {R"("ownCars":[{"carID":0},{"carID":0,"startLv":1}])", "ownCars car 0 is listed twice", R"("startLv":0)"},
        {R"("ownCars":[{"carID":3,"startLv":7}],"yxCar":3)", "ownCars car 3 startLv 7 is past its 2 stars; set to 1",
         R"("startLv":1)"},
        {R"("ownCars":[{"carID":0,"expLvs":[1,-4,2]}])", "expLvs[1] -4 is negative", R"("expLvs":[1,0,2])"},
        {R"("ownCars":[],"yxCar":5)", "ownCars has no entry for the car line yxCar 5; added", R"("ownCars":[{"carID":5,)"},
        {R"("coin":-50)", "coin -50 is negative; set to 0", R"("coin":0,)"},
        {R"("gem":-1)", "gem -1 is negative", R"("gem":0,)"},
        {R"("nitrogen":-2)", "nitrogen -2 is negative", R"("nitrogen":0,)"},
        {R"("coin":1e20)", "coin 1e+20 read as 2147483647", R"("coin":2147483647)"},
        {R"("coin":99999999999)", "coin 99999999999 read as 2147483647", R"("coin":2147483647)"},
        {R"("coin":-1e20)", "coin -1e+20 read as -2147483648", R"("coin":0,)"},
        {R"("gem":12.75)", "gem 12.75 read as 12", R"("gem":12,)"},
        {R"("showNos_ui":-9)", "showNos_ui -9 is below -1", R"("showNos_ui":-1)"},
        {R"("levelPlayNumDic":{"0":3,"2":-1})", "levelPlayNumDic key 0 is not a level number", R"("levelPlayNumDic":{"2":0})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        data.Unload();
        PrefStore::SetString("PLAYER", std::string("{") + c.saved + "}");
        LogCapture log;
        data.Initialize();
        EXPECT_EQ(log.Count(c.logged), 1);
        EXPECT_NE(PrefStore::GetString("PLAYER").find(c.expected), std::string::npos) << PrefStore::GetString("PLAYER");
        // Read again: nothing left to repair.
        data.Unload();
        LogCapture again;
        data.Initialize();
        // One pass has to repair everything: the saved result must load again without a warning.
        EXPECT_EQ(again.Count("saved record \"PLAYER\""), 0);
    }
}

TEST_F(SavedRecordTest, AHealthyRecordIsLeftAsItIs) {
    // The store is new, so this starts without a saved record; the text it leaves is the baseline
    // for the second load.
    data.Initialize();
    const std::string saved = PrefStore::GetString("PLAYER");
    data.Unload();
    LogCapture log;
    data.Initialize();
    EXPECT_EQ(log.Count("saved record"), 0);
    EXPECT_EQ(PrefStore::GetString("PLAYER"), saved);
}

TEST_F(SavedRecordTest, AdditionsStopAtTheEndsOfInt) {
    data.Initialize();
    Player_Data& p = *data.playerData;
    p.coin = INT_MAX - 10;
    p.AddCoin(100, false);
    EXPECT_EQ(p.coin, INT_MAX);
    // INT_MIN has no positive counterpart in int, so negating the amount or subtracting it in int
    // would overflow; the result is held at INT_MAX.
    p.CutCoin(INT_MIN);  // a negative cut cannot wrap either
    EXPECT_EQ(p.coin, INT_MAX);
    p.gem = INT_MIN + 1;
    p.AddGem(-100, false);
    EXPECT_EQ(p.gem, INT_MIN);
    // A cut ends at 0 even when it starts below: the gems go from INT_MIN to 0 and do not stay at
    // INT_MIN.
    p.CutGem(5);
    EXPECT_EQ(p.gem, 0);
    p.video = INT_MAX;
    p.AddVideo(1);
    EXPECT_EQ(p.video, INT_MAX);
}

TEST_F(SavedRecordTest, AFinishIsPaidOnceInOneCommit) {
    data.Initialize();
    Player_Data& p = *data.playerData;
    // Copied before the payment, which moves p.level on; passing p.level itself the second time
    // would name a different race.
    const int raceLevel = p.level;
    EXPECT_TRUE(p.PayFinish(raceLevel, 100, false, [](Player_Data& d) { d.level_sheet += 1; }));
    EXPECT_FALSE(p.PayFinish(raceLevel, 100, false, [](Player_Data& d) { d.level_sheet += 1; }));  // already paid
    EXPECT_EQ(p.coin, 100);
    EXPECT_EQ(p.level, 1);
    EXPECT_EQ(p.level_sheet, 1);
    // The file holds the reward and the level step together.
    PrefStore::Close();
    PrefStore::Open(dir.Path());
    std::string error;
    // Parsed directly from the reopened store, without DataMgr, so neither the record in memory
    // nor a repair can supply the values.
    auto saved = Player_Data::FromText(PrefStore::GetString("PLAYER"), error);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->coin, 100);
    EXPECT_EQ(saved->level, 1);
    EXPECT_EQ(saved->level_sheet, 1);
}

}  // namespace
}  // namespace nl
