/*
 * Runs GameManager inside a headless Harness and judges it by its traces: DeviceInfo settings,
 * captured log lines, scene addresses, calls to bound records and events on the MPI bus.
 * postProcessing, the bound records and the bus are static or shared, so the tests that use them
 * reset or clear them before returning. The last test covers the static fields of GameStateData in
 * the same way.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/GameManager.h"
#include "frame/GameStateData.h"
#include "frame/MPI.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/device/DeviceInfo.h"
#include "platform/headless/Harness.h"

using namespace nl;

namespace {

struct MemoryCase {
    int megabytes;
    const char* cls;
    int quality;
    bool post;
};

TEST(GameManagerTest, MemoryClassesAtTheirThresholds) {
    const MemoryCase cases[] = {
        {2048, "low", 0, false},
        {4096, "low", 0, false},  // the boundary belongs to the lower class
        {4097, "mid", 1, false},
        {8192, "mid", 1, false},
        {8193, "high", 2, true},
    };
    for (const auto& c : cases) {
        Harness h;
        // Starting from false means the 8193 row passes only if the calls below turn the flag on,
        // and no row inherits the result of the one before.
        GameManager::postProcessing = false;
        DeviceInfo::SetSystemMemorySize(c.megabytes);
        LogCapture log;
        auto* gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
        gm->GetAppMemory();
        EXPECT_EQ(gm->strMemory, c.cls) << c.megabytes;
        EXPECT_EQ(gm->SystemMemorySize(), c.megabytes);
        EXPECT_EQ(DeviceInfo::QualityLevel(), c.quality) << c.megabytes;
        EXPECT_EQ(GameManager::postProcessing, c.post) << c.megabytes;
        EXPECT_EQ(DeviceInfo::TargetFrameRate(), 60);
        EXPECT_TRUE(log.Contains("系统内存大小: " + std::to_string(c.megabytes) + ",QualityLevel: "));
    }
    GameManager::postProcessing = false;
}

TEST(GameManagerTest, LoadingPicksTheRepairStationOnlyInItsState) {
    Harness h;
    int sheet = 0;
    // The lambda reads sheet by reference, so assigning 11 later changes the next address without
    // binding again.
    GameManager::BindRecords({[&] { return sheet; }, nullptr});
    auto* gm = GameManager::Instance();
    EXPECT_EQ(gm->currentState, IngameState::Ingame_None);
    EXPECT_EQ(gm->NextSceneAddress(), "Assets/QR7740/Scenes/Levels/Level1.scene");  // level_sheet 0 → Level1
    sheet = 11;
    gm->currentState = IngameState::Ingame_CompletedLevel;
    EXPECT_EQ(gm->NextSceneAddress(), "Assets/QR7740/Scenes/Levels/Level12.scene");
    // sheet is still 11 here, so ignoring the state would give Level12 again.
    gm->currentState = IngameState::Ingame_RepairStation;
    EXPECT_EQ(gm->NextSceneAddress(), "Assets/QR7740/Scenes/RepairStation.scene");
    // The bound lambda refers to a local variable and must be dropped before the test returns.
    GameManager::BindRecords({});
}

TEST(GameManagerTest, SavesBothRecordsWhenFocusIsLostOnly) {
    Harness h;
    int saves = 0;
    GameManager::BindRecords({nullptr, [&] { ++saves; }});
    GameManager::Instance();
    h.Step();
    Engine::SetApplicationFocus(false);
    h.Step();
    EXPECT_EQ(saves, 1);
    Engine::SetApplicationFocus(true);
    h.Step();
    // The counter is cumulative: still 1 means the second focus change added no save.
    EXPECT_EQ(saves, 1);  // regaining focus does nothing
    GameManager::BindRecords({});
}

TEST(GameManagerTest, RedMonitorPostsShowAndHideAndLogicHidesOnlyForIndexZero) {
    Harness h;
    std::vector<std::string> seen;
    // Clearing comes before the listeners and the manager are set up, because it would also drop
    // their subscriptions.
    MPI::Instance().Clear();
    MPI::Instance().AddEventListener<int>("RedMonitor_Event_Show", [&](int i) { seen.push_back("show" + std::to_string(i)); });
    MPI::Instance().AddEventListener<int>("RedMonitor_Event_Hide", [&](int i) { seen.push_back("hide" + std::to_string(i)); });
    auto* gm = GameManager::Instance();
    gm->RedMonitor(true, 3);
    gm->RedMonitor(false, 2);
    gm->RedMonitor_Logic(1);
    gm->RedMonitor_Logic(0);
    // RedMonitor_Logic(1) leaves no entry, while RedMonitor_Logic(0) adds the final hide0.
    EXPECT_EQ(seen, (std::vector<std::string>{"show3", "hide2", "hide0"}));
    MPI::Instance().Clear();
}

TEST(GameManagerTest, ListensForTheConnectingAnimationWhileEnabled) {
    Harness h;
    MPI::Instance().Clear();
    LogCapture log;
    auto* gm = GameManager::Instance();
    MPI::Instance().DisPatch("LoadingConnectingFalseComplete_Event");
    EXPECT_EQ(log.Count("OnLoadingConnectingFalseComplete_Event"), 1);
    // Deactivating the object must end the subscription, so the second post adds no log line and
    // the count stays at 1.
    gm->gameObject().SetActive(false);
    MPI::Instance().DisPatch("LoadingConnectingFalseComplete_Event");
    EXPECT_EQ(log.Count("OnLoadingConnectingFalseComplete_Event"), 1);
    MPI::Instance().Clear();
}

TEST(GameStateDataTest, InitialValues) {
    // Values other than the defaults give Reset something to undo; gameType1 goes back to -1, not
    // to 0.
    GameStateData::level = 4;
    GameStateData::gameType1 = 1;
    GameStateData::Reset();
    EXPECT_EQ(GameStateData::level, 0);
    EXPECT_EQ(GameStateData::gameType1, -1);
    EXPECT_EQ(GameStateData::rank, 0);
    EXPECT_EQ(GameStateData::playTime, 0);
}

}  // namespace
