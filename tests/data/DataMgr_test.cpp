/*
 * Checks that the two saved records, PLAYER and COMMON, are created, read, changed and written as
 * exact texts in the preference store. The fixture gives each test its own store directory and
 * drops the records that the shared DataMgr holds, so Initialize has to start from what the store
 * contains. Tests then change the records in memory and look at the stored text, either directly
 * or after Reboot, to tell a saved change from one that was only made in memory. The clock is a
 * replaceable function, which lets the daily check be run on different days.
 */
#include "data/DataMgr.h"

#include <gtest/gtest.h>

#include "data/AssetsState.h"
#include "data/ExcelMgr.h"
#include "frame/GameStateData.h"
#include "frame/MPI.h"
#include "platform/core/Log.h"
#include "platform/net/TempDir.h"
#include "platform/prefs/PrefStore.h"

namespace nl {
namespace {

// Compared as a whole string, so the key order, the absence of spaces and each default count. A
// new player owns car 0 and has 100 gems.
constexpr const char* kNewPlayer =
    R"({"namer":null,"gem":100,"coin":0,"nitrogen":0,"shield":0,"video":0,"level":0,"level_sheet":0,)"
    R"("levelPlayNumDic":{},"isClearance":false,"ownCars":[{"carID":0,"isMax":false,"startLv":0,"carValues":[0,0,0],)"
    R"("expLvs":[0,0,0]}],"currentCar":0,"yxCar":0,"dayFristInter":false,"interDay_num":0,"bannerDay_num":0,)"
    R"("showNos_ui":-1,"showNos_btn":false,"nos_lv1":false,"nos_lv2":false})";
// loginDay is null here because only the daily check fills it; Initialize alone does not.
constexpr const char* kNewCommon =
    R"({"firstUserGame":true,"loginDay":null,"isComment":false,"isComment_Fisrt":false,"guide":0,)"
    R"("unlock_1":false,"unlock_2":false,"unlock_3":false,"unlock_4":false,"unlock_5":false})";

/// A fresh preference file per test and a data store that has read nothing yet.
struct DataMgrTest : ::testing::Test {
    test::TempDir dir;
    DataMgr& data = DataMgr::Instance();
    DataMgrTest() {
        PrefStore::Open(dir.Path());
        // DataMgr is one object shared by the whole process, so records read by an earlier test
        // must go before this test reads its own store.
        data.Unload();
        data.now = [] { return std::time(nullptr); };
        // One test installs a configuration that turns saving on focus loss on. Without this reset
        // the next test would inherit it.
        ExcelMgr::soCore.reset();
        MPI::Instance().Clear();
    }
    ~DataMgrTest() override {
        data.Unload();
        data.now = [] { return std::time(nullptr); };
        PrefStore::Close();
        // Drops listeners that captured a test's local variables by reference; a later event would
        // otherwise reach variables that no longer exist.
        MPI::Instance().Clear();
        GameStateData::level = 0;
    }
    /// Closes and reopens the file, as a new run would.
    void Reboot() {
        PrefStore::Close();
        PrefStore::Open(dir.Path());
        data.Unload();
    }
};

TEST_F(DataMgrTest, NewPlayerTextsAreExact) {
    data.Initialize();
    EXPECT_EQ(PrefStore::GetString("PLAYER"), kNewPlayer);
    EXPECT_EQ(PrefStore::GetString("COMMON"), kNewCommon);
    EXPECT_TRUE(data.canSaveBackground);
    Reboot();  // written durably at once
    EXPECT_EQ(PrefStore::GetString("PLAYER"), kNewPlayer);
}

TEST_F(DataMgrTest, RecordsRoundTripThroughAReload) {
    data.Initialize();
    Player_Data& p = *data.playerData;
    p.AddCoin(350, false);
    // A negative amount is subtracted: 100 - 20 gives the 80 gems checked after the reload.
    p.AddGem(-20, true);
    p.AddCar(4);
    // Written straight into the record with no save of its own; it reaches the store with a later
    // save of the whole record.
    p.GetOwnCarAttribute(4)->expLvs = {1, 2, 3};
    GameStateData::level = 6;  // the level in play
    // This is more than a getter: each call counts one more play and returns the new count. The
    // key is the level in play plus one, so two calls at level 6 store "7":2.
    EXPECT_EQ(p.GetLevelPlayNumValue(99), 1);  // the argument is not used
    EXPECT_EQ(p.GetLevelPlayNumValue(0), 2);
    data.commonData->unlock_3 = true;
    // Fields set directly need an explicit save, whereas the PLAYER text read next was saved by
    // the record's own methods.
    data.SaveData("COMMON");
    const std::string saved = PrefStore::GetString("PLAYER");
    EXPECT_NE(saved.find(R"("levelPlayNumDic":{"7":2})"), std::string::npos);
    Reboot();
    data.Initialize();
    EXPECT_EQ(data.playerData->ToJson().dump(), saved);
    EXPECT_EQ(data.playerData->coin, 350);
    EXPECT_EQ(data.playerData->gem, 80);
    EXPECT_EQ(data.playerData->GetOwnCarAttribute(4)->expLvs[2], 3);
    EXPECT_TRUE(data.commonData->unlock_3);
}

TEST_F(DataMgrTest, ReadingKeepsDefaultsForMissingKeysAndIgnoresUnknownOnes) {
    PrefStore::SetString("PLAYER", R"({"coin":5,"ownCars":[{"carID":2}],"somethingNew":1})");
    data.Initialize();
    EXPECT_EQ(data.playerData->coin, 5);
    EXPECT_EQ(data.playerData->gem, 100);
    EXPECT_EQ(data.playerData->showNos_ui, -1);
    ASSERT_EQ(data.playerData->ownCars.size(), 1u);  // no car 0 added to a stored record
    EXPECT_EQ(data.playerData->ownCars[0].carID, 2);
}

// Covers two kinds of bad text: one that is not JSON at all, and one that is valid JSON but an
// array where an object is needed. The backup takes the first free name, so PLAYER goes to
// _corrupt_2 and COMMON to _corrupt.
TEST_F(DataMgrTest, ATextThatIsNoRecordIsKeptAsideAndDefaultsUsed) {
    PrefStore::SetString("PLAYER", R"(lots of coins)");
    PrefStore::SetString("PLAYER_corrupt", "an older backup");
    PrefStore::SetString("COMMON", R"([1, 2])");
    LogCapture log;
    data.Initialize();
    EXPECT_TRUE(log.Contains("the saved record \"PLAYER\" cannot be read (not a JSON object"));
    EXPECT_EQ(PrefStore::GetString("PLAYER_corrupt"), "an older backup");  // nothing else is deleted
    EXPECT_EQ(PrefStore::GetString("PLAYER_corrupt_2"), R"(lots of coins)");
    EXPECT_EQ(PrefStore::GetString("COMMON_corrupt"), R"([1, 2])");
    EXPECT_EQ(PrefStore::GetString("PLAYER"), kNewPlayer);
    EXPECT_EQ(PrefStore::GetString("COMMON"), kNewCommon);
}

TEST_F(DataMgrTest, CurrencyOperationsSaveAndPost) {
    data.Initialize();
    std::vector<std::tuple<float, bool, AssetsState>> posts;
    MPI::Instance().AddEventListener<float, bool, AssetsState>(
        "updateAsset_Event", [&](float a, bool d, AssetsState s) { posts.emplace_back(a, d, s); });
    Player_Data& p = *data.playerData;
    p.AddCoin(200, false);
    // Only 200 coins are there, so the balance stops at 0 instead of going to -300. The event
    // still carries the requested 500, as the check on posts[1] shows.
    p.CutCoin(500);
    EXPECT_EQ(p.coin, 0);
    p.CutGem(1000);
    EXPECT_EQ(p.gem, 0);
    p.AddVideo(2);
    ASSERT_EQ(posts.size(), 2u);  // CutGem posts nothing
    EXPECT_EQ(posts[1], std::make_tuple(500.0f, true, AssetsState::Coin));
    std::string error;
    // Parsed from the store, not taken from memory, to prove that AddVideo and CutGem saved
    // without a call to SaveData.
    auto stored = Player_Data::FromText(PrefStore::GetString("PLAYER"), error);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->video, 2);
    EXPECT_EQ(stored->gem, 0);
    // Adding a car that is already owned leaves the list alone.
    p.AddCar(0);
    EXPECT_EQ(p.ownCars.size(), 1u);
}

TEST_F(DataMgrTest, SaveWithOtherKeysOrBeforeReadingWritesNothing) {
    data.SaveAllData();  // focus loss before Initialize
    EXPECT_FALSE(PrefStore::HasKey("PLAYER"));
    data.Initialize();
    data.playerData->coin = 9;
    // Record keys are case-sensitive, so the lower-case name matches no record and coin 9 stays in
    // memory only.
    data.SaveData("player");
    data.SaveAllData();  // canOpenLoseFocusSave is off by default
    EXPECT_EQ(PrefStore::GetString("PLAYER"), kNewPlayer);
    ExcelMgr::soCore = std::make_shared<SOCoreSource>();
    ExcelMgr::soCore->comConstant.templateSettings.canOpenLoseFocusSave = true;
    data.SaveAllData();
    EXPECT_NE(PrefStore::GetString("PLAYER").find(R"("coin":9)"), std::string::npos);
}

TEST_F(DataMgrTest, DailyCheckFirstStartSameDayAndLaterDay) {
    const std::time_t day1 = std::time(nullptr);
    data.now = [day1] { return day1; };
    data.Initialize();
    data.playerData->bannerDay_num = 3;
    data.playerData->interDay_num = 2;
    data.playerData->dayFristInter = true;
    LogCapture log;
    int answer = -1;
    // The callback gets 0 on the first login of a day and 1 on a repeated one.
    data.LoginDayCheck([&](int v) { answer = v; });  // first start
    EXPECT_EQ(answer, 0);
    EXPECT_TRUE(log.Contains("人生第一次登录游戏"));
    EXPECT_TRUE(log.Contains("每日第一次登录"));
    EXPECT_TRUE(data.firstUpGame);
    // Still true after the very first login; it turns false on the first login of a later day.
    EXPECT_TRUE(data.commonData->firstUserGame);
    EXPECT_EQ(data.playerData->bannerDay_num, 0);
    EXPECT_EQ(*data.commonData->loginDay, DataMgr::FormatLoginDay(day1));
    EXPECT_EQ(data.commonData->loginDay->size(), 19u);  // MM/dd/yyyy HH:mm:ss

    Reboot();  // a second boot the same day
    data.now = [day1] { return day1 + 1; };
    data.Initialize();
    data.playerData->interDay_num = 4;
    data.LoginDayCheck([&](int v) { answer = v; });
    EXPECT_EQ(answer, 1);
    EXPECT_FALSE(data.firstUpGame);
    EXPECT_EQ(data.playerData->interDay_num, 4);
    EXPECT_TRUE(data.commonData->firstUserGame);

    Reboot();  // a boot two days later
    data.now = [day1] { return day1 + 2 * 24 * 3600; };
    data.Initialize();
    data.playerData->interDay_num = 4;
    // Stores the 4 first, so the 0 found after the reboot can only come from the check's own save.
    data.SaveData("PLAYER");
    // A null callback is accepted, and the check does its work all the same.
    data.LoginDayCheck(nullptr);
    EXPECT_TRUE(data.firstUpGame);
    EXPECT_FALSE(data.commonData->firstUserGame);
    Reboot();
    data.Initialize();
    EXPECT_EQ(data.playerData->interDay_num, 0);  // saved at once
    EXPECT_FALSE(data.commonData->firstUserGame);
    EXPECT_EQ(*data.commonData->loginDay, DataMgr::FormatLoginDay(day1 + 2 * 24 * 3600));
}

}  // namespace
}  // namespace nl
