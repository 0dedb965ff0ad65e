#include "frame/GameManager.h"

#include <string>
#include <utility>

#include "frame/MPI.h"
#include "frame/SceneMgr.h"
#include "platform/core/Log.h"
#include "platform/device/DeviceInfo.h"
#include "services/Debugger.h"
#include "services/Util.h"

namespace nl {

namespace {
GameManager::Records& BoundRecords() {
    static GameManager::Records records;
    return records;
}
std::function<void(int)>& LevelSheetSaver() {
    static std::function<void(int)> save;
    return save;
}
constexpr const char* kLevelScenePrefix = "Assets/QR7740/Scenes/Levels/Level";
constexpr const char* kSceneSuffix = ".scene";
}  // namespace

void GameManager::BindRecords(Records records) { BoundRecords() = std::move(records); }

void GameManager::BindLevelSheetSaver(std::function<void(int)> save) { LevelSheetSaver() = std::move(save); }

void GameManager::GetAppMemory() {
    DeviceInfo::SetTargetFrameRate(60);
    systemMemorySize = DeviceInfo::SystemMemorySize();
    // The desktop player presents with the window's own vertical sync; no count is set here.
    const int vSyncCount = 0;
    ZOZ::Debugger::Log(Util::StringFormat("  系统内存大小: {0},QualityLevel: {1},vSyncCount: {2},targetFrameRate: {3}",
                                          systemMemorySize, DeviceInfo::QualityLevel(), vSyncCount,
                                          DeviceInfo::TargetFrameRate()));
    int quality;
    if (systemMemorySize <= 4096) {
        strMemory = "low";
        quality = 0;
    } else if (systemMemorySize <= 8192) {
        strMemory = "mid";
        quality = 1;
    } else {
        strMemory = "high";
        quality = 2;
        postProcessing = true;
    }
    DeviceInfo::SetQualityLevel(quality);
}

std::string GameManager::LevelSceneAddress(int level_sheet) {
    if (level_sheet < 0) level_sheet = 0;
    return kLevelScenePrefix + std::to_string(level_sheet + 1) + kSceneSuffix;
}

std::string GameManager::RepairStationAddress() { return std::string("Assets/QR7740/Scenes/RepairStation") + kSceneSuffix; }

std::string GameManager::NextSceneAddress() const {
    if (currentState == IngameState::Ingame_RepairStation) return RepairStationAddress();
    const auto& records = BoundRecords();
    return LevelSceneAddress(records.levelSheet ? records.levelSheet() : 0);
}

void GameManager::Loading() {
    const std::string address = NextSceneAddress();
    Log::Info("GameManager.Loading " + address);
    // A scene that cannot be loaded falls back to level 1; when even that fails the game says so
    // and gives up instead of waiting for ever.
    const std::string fallback = LevelSceneAddress(0);
    const bool savedLevel = currentState != IngameState::Ingame_RepairStation;
    SceneMgr::Instance().LoadSceneAsync(address, nullptr, LoadSceneMode::Single, true, [address, fallback, savedLevel] {
        if (address == fallback) {
            Log::Error("GameManager: level 1 (" + fallback + ") cannot be loaded; the game cannot go on");
            sceneLoadFailed = true;
            return;
        }
        Log::Error("GameManager: " + address + " cannot be loaded; loading level 1 instead");
        // The saved level follows, or the next start would ask for the same missing scene.
        const auto& records = BoundRecords();
        if (savedLevel && LevelSheetSaver()) {
            const int was = records.levelSheet ? records.levelSheet() : 0;
            LevelSheetSaver()(0);
            Log::Warning("GameManager: the saved level_sheet " + std::to_string(was) +
                         " has no scene; level_sheet is set to 0 (level 1) and saved");
        }
        SceneMgr::Instance().LoadSceneAsync(fallback, nullptr, LoadSceneMode::Single, true, [fallback] {
            Log::Error("GameManager: level 1 (" + fallback + ") cannot be loaded either; the game cannot go on");
            sceneLoadFailed = true;
        });
    });
}

void GameManager::RedMonitor(bool _show, int index) {
    if (_show)
        MPI::Instance().DisPatch("RedMonitor_Event_Show", index);
    else
        MPI::Instance().DisPatch("RedMonitor_Event_Hide", index);
}

void GameManager::RedMonitor_Logic(int index) {
    if (index == 0) RedMonitor(false, 0);
}

void GameManager::OnEnable() {
    MPI::Instance().AddEventListener<>("LoadingConnectingFalseComplete_Event", this,
                                       &GameManager::OnLoadingConnectingFalseComplete_Event);
}

void GameManager::OnDisable() {
    MPI::Instance().RemoveEventListener<>("LoadingConnectingFalseComplete_Event", this,
                                          &GameManager::OnLoadingConnectingFalseComplete_Event);
}

void GameManager::OnApplicationFocus(bool hasFocus) {
    if (hasFocus) return;
    const auto& records = BoundRecords();
    if (records.saveAllData) records.saveAllData();
}

void GameManager::OnLoadingConnectingFalseComplete_Event() { Log::Info("OnLoadingConnectingFalseComplete_Event"); }

}  // namespace nl
