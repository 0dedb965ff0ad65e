/*
 * Checks how a saved player record is read back when its stored text is out of range, of the wrong
 * type or cut short, and how the record's own arithmetic stays within its limits. The tests put
 * raw text under the PLAYER key, let DataMgr load it, then look at three things: the log, the text
 * left in the store and the loaded Player_Data. Many of them load a second time to show that the
 * first load already wrote back a record that needs no further repair. The data manager, the
 * tables, the preference store and the message hub are shared by the whole process, so the fixture
 * resets them around each test.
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
    // The ids run from 0 to 2, so 2 is the highest level_sheet that fits; a saved 9999 is pulled
    // back to it.
    for (int id = 0; id < 3; ++id) {
        LevelExcelItem row;
        row.id = id;
        core->levelExcelData.items.push_back(row);
    }
    for (int id : {0, 3, 5}) {
        CarsExcelItem row;
        row.id = id;
        row.maxSpeed = 200;
        // Only car 3 has stars. With 2 of them its startLv may be 0 or 1, which is why a saved 7
        // is expected to come back as 1.
        row.upStar = id == 3 ? 2 : 0;
        core->carsExcelData.items.push_back(row);
    }
    return core;
}

// The destructor body runs before the members are destroyed, so the store is closed while its
// temporary folder still exists.
struct SavedRecordTest : ::testing::Test {
    test::TempDir dir;
    DataMgr& data = DataMgr::Instance();
    SavedRecordTest() {
        Log::SetEcho(false);
        PrefStore::Open(dir.Path());
        // Drops whatever record an earlier test left in the singleton, so that the next Initialize
        // reads from the store just opened.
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
    // Some rows pass through two repairs and name only one of them. A coin of 1e20 is first read
    // as 2147483647, the top of int, and then lowered to 999999999; the next row names that second
    // step. Likewise -1e20 is read as -2147483648 and ends as 0. A trailing comma in an expected
    // text, as in "coin":0, keeps the match from accepting a longer number.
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
        {R"("coin":1e20)", "coin 1e+20 read as 2147483647", R"("coin":999999999)"},
        {R"("coin":99999999999)", "coin 2147483647 is above 999999999; set to 999999999", R"("coin":999999999)"},
        {R"("level":2147483647)", "level 2147483647 is above 9999999", R"("level":9999999)"},
        {R"("nitrogen":2147483647)", "nitrogen 2147483647 is above 99999", R"("nitrogen":99999)"},
        {R"("ownCars":[{"carID":0,"carValues":[2147483647,0,0]}])", "carValues[0] 2147483647 is above 100000",
         R"("carValues":[100000,0,0])"},
        {R"("levelPlayNumDic":{"3":2147483647})", "levelPlayNumDic.3 2147483647 is above 9999999", R"({"3":9999999})"},
        {R"("coin":-1e20)", "coin -1e+20 read as -2147483648", R"("coin":0,)"},
        {R"("gem":12.75)", "gem 12.75 read as 12", R"("gem":12,)"},
        {R"("showNos_ui":-9)", "showNos_ui -9 is below -1", R"("showNos_ui":-1)"},
        {R"("levelPlayNumDic":{"0":3,"2":-1})", "levelPlayNumDic key 0 is not a level number", R"("levelPlayNumDic":{"2":0})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        data.Unload();
        // The row supplies just the fields under test, so the rest of the record is absent from
        // the text. Writing the whole key again also keeps one row's repairs out of the next.
        PrefStore::SetString("PLAYER", std::string("{") + c.saved + "}");
        // The capture has to exist before Initialize, because the repairs are logged during the
        // load.
        LogCapture log;
        data.Initialize();
        EXPECT_EQ(log.Count(c.logged), 1);
        // The test never asks for a save: the repaired text must already be in the store when
        // Initialize returns.
        EXPECT_NE(PrefStore::GetString("PLAYER").find(c.expected), std::string::npos) << PrefStore::GetString("PLAYER");
        // Read again: nothing left to repair.
        data.Unload();
        // This second count looks for the common prefix of the messages, not the row's own text,
        // so a complaint about another field of the record fails it too.
        LogCapture again;
        data.Initialize();
        EXPECT_EQ(again.Count("saved record \"PLAYER\""), 0);
    }
}

// A played record with one hostile value put in place of one field: everything else is kept,
// the bad field takes its default and is named in one warning, the text is kept aside, and a
// member this build does not know survives the save.
TEST_F(SavedRecordTest, OneBadFieldCostsOnlyThatField) {
    // The ordered JSON type keeps the fields in the order written here. The cut case depends on
    // it: what stands before showNos_btn must survive, while showNos_btn, nos_lv1, nos_lv2 and
    // futureField are lost.
    const nlohmann::ordered_json played = nlohmann::ordered_json::parse(R"({"namer":null,"gem":90,"coin":180,"nitrogen":3,)"
        R"("shield":0,"video":1,"level":2,"level_sheet":2,"levelPlayNumDic":{"1":2,"2":1},"isClearance":false,)"
        R"("ownCars":[{"carID":0,"isMax":false,"startLv":1,"carValues":[1,2,0],"expLvs":[4,5,0]},{"carID":3,"expLvs":[1,1,1]}],)"
        R"("currentCar":5,"yxCar":0,"dayFristInter":false,"interDay_num":0,"bannerDay_num":0,"showNos_ui":2,)"
        R"("showNos_btn":true,"nos_lv1":true,"nos_lv2":false,"futureField":{"a":1}})");
    struct Case {
        const char* field;  // the field whose value is replaced ("" for a cut text)
        const char* value;  // the raw text put in its place
        const char* named;  // part of the warning
    };
    // NaN and the infinities are not JSON values, and 1e400 is beyond the range of a double, so
    // the expected warnings show them in quotes as text. Values that JSON can hold, such as true
    // or {"n":5}, are shown bare.
    const Case cases[] = {
        {"coin", R"("abc")", R"(coin "abc" is not a number; 0 is used)"},
        {"coin", "true", "coin true is not a number"},
        {"coin", "NaN", R"(coin "NaN" is not a number)"},
        {"coin", "Infinity", R"(coin "Infinity" is not a number)"},
        {"coin", "-Infinity", R"(coin "-Infinity" is not a number)"},
        {"coin", "1e400", R"(coin "1e400" is not a number)"},
        {"coin", R"({"n":5})", R"(coin {"n":5} is not a number)"},
        {"ownCars", R"("cars")", R"(ownCars "cars" is not a list of cars)"},
        {"ownCars", R"([{"carID":0,"startLv":1,"carValues":[1,2,0],"expLvs":[4,5,0]},"car3"])", R"(ownCars[1] "car3" is not a car; left out)"},
        {"ownCars", R"([{"carID":0,"startLv":1,"carValues":[1,2,0],"expLvs":[4,5,0]},{"carID":3,"expLvs":"max"}])", R"(ownCars[1].expLvs "max" is not a list)"},
        {"levelPlayNumDic", R"({"1":2,"x":4,"2":1})", R"(levelPlayNumDic key "x" with 4 is not a level number; left out)"},
        {"levelPlayNumDic", R"({"1":2,"2":"many"})", R"(levelPlayNumDic.2 "many" is not a number)"},
        {"isClearance", R"("yes")", R"(isClearance "yes" is not true or false; false is used)"},
        {"namer", "12", "namer 12 is not a text; null is used"},
        {"", "", "the text breaks off after"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.value);
        std::string text;
        if (*c.field) {
            nlohmann::ordered_json j = played;
            // The placeholder is a valid string, so dump() accepts it. Its four characters, quotes
            // included, are then swapped for the raw text, which lets a row insert something a
            // JSON object could not hold. Assigning to an existing key leaves its position
            // unchanged.
            j[c.field] = "@@";
            text = j.dump();
            text.replace(text.find("\"@@\""), 4, c.value);
        } else {
            text = played.dump();
            // find() gives the position of the key's opening quote, so five more characters leave
            // the text ending in "show with no closing quote.
            text.resize(text.find(R"("showNos_btn")") + 5);  // cut inside showNos_btn's key
        }
        data.Unload();
        PrefStore::SetString("PLAYER", text);
        // Without this, the copy set aside in the previous row could be mistaken for one made now.
        PrefStore::DeleteKey("PLAYER_corrupt");
        LogCapture log;
        data.Initialize();
        Player_Data& p = *data.playerData;
        int warned = 0;
        // Only lines of Warning level count, so the same words logged at another level would not
        // satisfy the check.
        for (const auto& line : log.Lines())
            if (line.level == LogLevel::Warning && line.text.find(c.named) != std::string::npos) ++warned;
        EXPECT_EQ(warned, 1) << "one warning names the field";
        EXPECT_EQ(PrefStore::GetString("PLAYER_corrupt"), text) << "the text as it was is kept";
        // The rest of the progress is there.
        EXPECT_EQ(p.level, 2);
        EXPECT_EQ(p.level_sheet, 2);
        EXPECT_EQ(p.gem, 90);
        EXPECT_EQ(p.nitrogen, 3);
        // nos_lv1 is true in the played record but lies behind the cut, so the cut row must show
        // false.
        EXPECT_EQ(p.nos_lv1, *c.field != 0) << "after the cut, the defaults";
        EXPECT_EQ(p.coin, std::string(c.field) == "coin" ? 0 : 180);
        EXPECT_EQ(p.isClearance, false);
        // Each of the three ownCars rows harms car 3: the list is lost, its entry is a string, or
        // its expLvs is not a list. The car is therefore checked in the other rows only.
        if (std::string(c.field) != "ownCars") {
            ASSERT_NE(p.GetOwnCarAttribute(3), nullptr);
            EXPECT_EQ(p.GetOwnCarAttribute(3)->expLvs, (std::array<int, 3>{1, 1, 1}));
        }
        // Two of the ownCars rows still hold a good entry for car 0, and the text carValues in the
        // value tells them from the row whose whole list is replaced.
        if (std::string(c.field) != "ownCars" || std::string(c.value).find("carValues") != std::string::npos) {
            ASSERT_NE(p.GetOwnCarAttribute(0), nullptr);
            EXPECT_EQ(p.GetOwnCarAttribute(0)->expLvs, (std::array<int, 3>{4, 5, 0}));
            EXPECT_EQ(p.currentCar, 5);
        }
        // The rows that harm levelPlayNumDic both leave level 1 with its count of 2, while one of
        // them spoils the count of level 2, so the intact key is the one compared.
        if (std::string(c.field) != "levelPlayNumDic") EXPECT_EQ(p.levelPlayNumDic.at(2), 1);
        else EXPECT_EQ(p.levelPlayNumDic.at(1), 2);
        // Both fields checked here stand at or behind the cut, so they can be expected only when
        // the text was whole.
        if (*c.field) {
            EXPECT_TRUE(p.showNos_btn);
            EXPECT_NE(PrefStore::GetString("PLAYER").find(R"("futureField":{"a":1})"), std::string::npos)
                << "an unknown field survives the save";
        }
        // The saved record reads cleanly now.
        data.Unload();
        LogCapture again;
        data.Initialize();
        EXPECT_FALSE(again.Contains("cannot be read")) << PrefStore::GetString("PLAYER");
    }
}

TEST_F(SavedRecordTest, AHealthyRecordIsLeftAsItIs) {
    data.Initialize();
    // The text left by the first load in a fresh folder is the reference; loading it again must
    // neither log about it nor change a character.
    const std::string saved = PrefStore::GetString("PLAYER");
    data.Unload();
    LogCapture log;
    data.Initialize();
    EXPECT_EQ(log.Count("saved record"), 0);
    EXPECT_EQ(PrefStore::GetString("PLAYER"), saved);
}

TEST_F(SavedRecordTest, AdditionsStopAtTheRecordsRangesAndTheEndsOfInt) {
    data.Initialize();
    Player_Data& p = *data.playerData;
    // Only 10 below the limit, so adding 100 stops at kMaxCurrency instead of ending 90 above it.
    p.coin = Player_Data::kMaxCurrency - 10;
    p.AddCoin(100, false);
    EXPECT_EQ(p.coin, Player_Data::kMaxCurrency);
    // Negating INT_MIN does not fit in an int, so a plain subtraction would overflow here.
    p.CutCoin(INT_MIN);  // a negative cut cannot wrap, nor pass the range
    EXPECT_EQ(p.coin, Player_Data::kMaxCurrency);
    // One above the bottom of int, so adding -100 has to stop at INT_MIN. AddGem leaves the
    // negative total alone; the CutGem that follows is what brings it up to 0.
    p.gem = INT_MIN + 1;
    p.AddGem(-100, false);
    EXPECT_EQ(p.gem, INT_MIN);
    p.CutGem(5);
    EXPECT_EQ(p.gem, 0);
    p.video = INT_MAX;
    p.AddVideo(1);
    EXPECT_EQ(p.video, Player_Data::kMaxCount);
    p.nitrogen = Player_Data::kMaxStock - 1;
    p.AddNitrogen(3);
    EXPECT_EQ(p.nitrogen, Player_Data::kMaxStock);
}

TEST_F(SavedRecordTest, AFinishIsPaidOnceInOneCommit) {
    data.Initialize();
    Player_Data& p = *data.playerData;
    // Taken before the first payment, which moves p.level on. The second call then names a level
    // already left behind and is refused, so coin stays at 100 instead of 200 and the callback
    // does not raise level_sheet again.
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
    auto saved = Player_Data::FromText(PrefStore::GetString("PLAYER"), error);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->coin, 100);
    EXPECT_EQ(saved->level, 1);
    EXPECT_EQ(saved->level_sheet, 1);
}

}  // namespace
}  // namespace nl
