#include "frame/GameManager.h"

#include <string>
#include <utility>

#include "data/DataMgr.h"
#include "data/ExcelMgr.h"
#include "data/MultMgr.h"
#include "frame/GameFrameEngine.h"
#include "frame/GameStateData.h"
#include "frame/LoadCommandQueue.h"
#include "frame/LoadSplashAtlasComand.h"
#include "frame/LoadSplashComand.h"
#include "frame/MPI.h"
#include "frame/M_Operation.h"
#include "frame/RepairStation_SceneCtrl.h"
#include "frame/SceneMgr.h"
#include "platform/content/ContentStore.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/device/DeviceInfo.h"
#include "platform/prefs/PrefStore.h"
#include "services/Analysis.h"
#include "services/Debugger.h"
#include "services/KVPairItems.h"
#include "services/SdkMgr.h"
#include "services/SoundMgr.h"
#include "services/Util.h"
#include "ui/UIMgr.h"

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

// The saved advert counters of the player record, for the SDK manager.
class PlayerAdverts : public SdkMgr::PlayerRecord {
public:
    int& interDay_num() override { return P().interDay_num; }
    bool& dayFristInter() override { return P().dayFristInter; }
    int& bannerDay_num() override { return P().bannerDay_num; }
    int level() const override { return P().level; }
    void Save() override { DataMgr::Instance().SaveData(DataMgr::kPlayer); }

private:
    static Player_Data& P() { return *DataMgr::Instance().playerData; }
};

// The boot's only way to say it cannot go on: an error line and the flag the launcher watches.
void StopBoot(const std::string& why) {
    Log::Error(why + "; the game does not start");
    GameManager::stopReason = why;
    GameManager::bootFailed = true;
}
}  // namespace

void GameManager::StopGame(const std::string& reason) {
    Log::Error("GameManager: " + reason + "; the game cannot go on");
    if (stopReason.empty()) stopReason = reason;
    sceneLoadFailed = true;
}

void GameManager::BindRecords(Records records) { BoundRecords() = std::move(records); }

void GameManager::BindLevelSheetSaver(std::function<void(int)> save) { LevelSheetSaver() = std::move(save); }

void GameManager::InitAwake() {
    if (GameFrameEngine::Tr) transform().SetParent(GameFrameEngine::Tr.get());
    GameStateData::firstFrame_Timer = Time::time();
    Log::Debug("<color=#00FF0B>GameManager============</color>");
    SdkMgr* sdk = SdkMgr::Instance();
    if (GameFrameEngine::Tr) sdk->transform().SetParent(GameFrameEngine::Tr.get());
    ObjRef<GameManager> self(this);
    try {
        sdk->InitSDK([self](bool b) {
            if (b && self) self->GameStart();
        });
    } catch (const std::exception& e) {
        // A channel that cannot be built leaves the game without adverts, not without a game.
        Log::Warning(std::string("SDK channel unavailable on this build: ") + e.what());
        GameStart();
    }
}

void GameManager::GameStart() {
    ObjRef<GameManager> self(this);
    ExcelMgr::Initialize([self] {
        if (self) self->ConfigurationLoaded();
    });
    // The configuration loader only logs a failure; the boot stops on it instead of waiting.
    ContentStore::LoadAssetAsync<SOCoreSource>(ExcelMgr::kCoreSourceAddress).Completed([](const ContentHandle& h) {
        if (h.Status() != AsyncOperationStatus::Succeeded)
            StopBoot("the configuration asset did not load: " + h.OperationException());
    });
}

void GameManager::ConfigurationLoaded() {
    if (!ExcelMgr::soCore) return;
    // Content the race cannot run on is refused here, naming the file and the field.
    if (std::string invalid; !ExcelMgr::soCore->Validate("SOCoreSource.asset", invalid)) {
        StopBoot("the game's configuration is not usable: " + invalid);
        return;
    }
    SoundMgr::Instance().SetAudioConfig(ExcelMgr::soCore->audioConfig);
    GetAppMemory();
    const TemplateSettings& settings = ExcelMgr::ComConstantTemplateSet();
    ZOZ::Debugger::logEnabled = settings.isLog;
    if (settings.showAnalysis && !gameObject().GetComponent<Analysis>())
        analysis = ObjRef<Analysis>(gameObject().AddComponent<Analysis>());
    SDKInitCompletedCallback(true);
}

void GameManager::SDKInitCompletedCallback(bool ad_success) {
    ZOZ::Debugger::Log(std::string("SDK Initializenit==") + (ad_success ? "True" : "False"));
    KVPairItems begin;
    begin.Set("load_begin", 1);
    SdkMgr::Instance()->Report("load", &begin);
    DataMgr::Instance().Initialize();
    BindRecords({[] { return DataMgr::Instance().playerData->level_sheet; }, [] { DataMgr::Instance().SaveAllData(); }});
    BindLevelSheetSaver([](int sheet) {
        DataMgr::Instance().playerData->level_sheet = sheet;
        DataMgr::Instance().SaveData(DataMgr::kPlayer);
    });
    SdkMgr::SetPlayerRecord(std::make_shared<PlayerAdverts>());
    MultMgr::Instance().Initialize();
    // The game's canvas comes up before any level scene, so every scene controller can hand its
    // camera over to it.
    UIMgr::Instance();

    auto queue = std::make_shared<LoadCommandQueue>();
    queue->Add(std::make_shared<LoadSplashComand>());
    queue->Add(std::make_shared<LoadSplashAtlasComand>());
    // The remote config request runs beside the queue; the delayed-load routine waits for it.
    M_Operation::Instance().Init(nullptr);
    ObjRef<GameManager> self(this);
    queue->Execute([self] {
        if (self) self->FristLoadingGame();
    });
}

void GameManager::FristLoadingGame() {
    DataMgr::Instance().LoginDayCheck(nullptr);
    KVPairItems props;
    if (PrefStore::HasKey("first_firebase")) {
        props.Set("is_firebase_active", M_Operation::isOperation);
        props.Set("game_performance", strMemory);
        props.Set("rc_version", M_Operation::Instance().configs.rc_version);
    } else {
        // The markers are on disk before their properties go: a game killed before its next save
        // must not report a first start again.
        PrefStore::SetInt("first_firebase", 1);
        PrefStore::Save();
        props.Set("is_firebase", M_Operation::isOperation);
        props.Set("game_performance", strMemory);
        props.Set("rc_version", M_Operation::Instance().configs.rc_version);
        props.Set("device_memory", systemMemorySize);
    }
    SdkMgr::Instance()->SetUserProperty(&props);
    if (!PrefStore::HasKey("first_Game")) {
        PrefStore::SetInt("first_Game", 1);
        PrefStore::Save();
        KVPairItems inter;
        inter.Set("uad_inter", M_Operation::isOperation);
        SdkMgr::Instance()->SetUserProperty(&inter);
    }
    GameStateData::gameType1 = 1;
    const auto& records = BoundRecords();
    const std::string address = LevelSceneAddress(records.levelSheet ? records.levelSheet() : 0);
    SceneMgr::Instance().LoadSceneAsync(address, false);
    StartCoroutine(DelayedLoad(this, address));
}

Routine GameManager::DelayedLoad(GameManager*, std::string address) {
    MPI& bus = MPI::Instance();
    SceneMgr& scenes = SceneMgr::Instance();
    float p = 0;
    bus.DisPatch("progressLoadingTxt_Event", std::string("Game Launch..."));
    bus.DisPatch("progressUpdate_Event", p);
    bus.DisPatch("LoadingConnectingFalse_Event");
    const float since = Time::unscaledTime();
    for (;;) {
        const bool done = scenes.SceneInstanceIsDone();
        const bool held = M_Operation::yk_loading;
        if (!done && Time::unscaledTime() - since > kSceneTimeLimit) {
            StopGame(address + " did not load within " + std::to_string(int(kSceneTimeLimit)) + " s");
            co_return;
        }
        if (done && scenes._sceneInstance.Status() != AsyncOperationStatus::Succeeded) {
            // A level scene that cannot be loaded falls back to level 1; without that the game
            // cannot go on.
            const std::string fallback = LevelSceneAddress(0);
            if (address == fallback) {
                StopGame("level 1 (" + fallback + ") cannot be loaded: " + scenes._sceneInstance.OperationException());
                co_return;
            }
            Log::Error("GameManager: " + address + " cannot be loaded; loading level 1 instead");
            address = fallback;
            scenes.LoadSceneAsync(address, false);
        } else if (done && !held) {
            p = 1;
            bus.DisPatch("progressUpdate_Event", p);
            // The load is complete: the loading view's own bar runs on to the end.
            bus.DisPatch("progressComplete_Event");
            GameStateData::enfFrame_Timer = Time::time() - GameStateData::firstFrame_Timer;
            KVPairItems end;
            end.Set("load_end", 1);
            end.Set("load_time", Nimbo::KVValue(double(GameStateData::enfFrame_Timer)));
            SdkMgr::Instance()->Report("load", &end);
            auto arrival = std::make_shared<Arrival>();
            scenes.SceneInstanceActivateAsync().Completed([arrival](const ContentHandle&) { arrival->loaded = true; });
            if (GameManager* gm = GameManager::InstanceIfAny()) gm->StartCoroutine(WatchArrival(gm, address, arrival));
            co_return;
        } else if (held) {
            p += 0.001f;
        } else {
            p += 0.003f;
        }
        bus.DisPatch("progressUpdate_Event", p);
        co_await Seconds{0.02f};
    }
}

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
    Log::Debug("GameManager.Loading " + address);
    // A scene that cannot be loaded falls back to level 1; when even that fails the game says so
    // and gives up instead of waiting for ever.
    const std::string fallback = LevelSceneAddress(0);
    const bool savedLevel = currentState != IngameState::Ingame_RepairStation;
    // The loading screen covers the way from one scene to the next: its bar creeps while the
    // scene loads, runs to the end once it is there, and then the screen goes.
    UIMgr::Instance().ShowLoadingView();
    MPI& bus = MPI::Instance();
    bus.DisPatch("progressLoadingTxt_Event", std::string("Loading..."));
    bus.DisPatch("progressUpdate_Event", 0.0f);
    bus.DisPatch("LoadingConnectingFalse_Event");
    auto arrival = std::make_shared<Arrival>();
    auto loaded = [] { MPI::Instance().DisPatch("progressComplete_Event"); };
    StartCoroutine(WatchArrival(this, address, arrival));
    SceneMgr::Instance().LoadSceneAsync(address, [arrival, loaded] {
        arrival->loaded = true;
        loaded();
    }, LoadSceneMode::Single, true, [this, address, fallback, savedLevel, loaded, arrival] {
        arrival->abandoned = true;
        if (address == fallback) {
            StopGame("level 1 (" + fallback + ") cannot be loaded");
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
        auto second = std::make_shared<Arrival>();
        StartCoroutine(WatchArrival(this, fallback, second));
        SceneMgr::Instance().LoadSceneAsync(fallback, [second, loaded] {
            second->loaded = true;
            loaded();
        }, LoadSceneMode::Single, true, [fallback, second] {
            second->abandoned = true;
            StopGame("level 1 (" + fallback + ") cannot be loaded either");
        });
    });
}

Routine GameManager::WatchArrival(GameManager* self, std::string address, std::shared_ptr<Arrival> arrival) {
    const float since = Time::unscaledTime();
    while (!arrival->loaded) {
        if (arrival->abandoned || sceneLoadFailed || bootFailed) co_return;
        if (Time::unscaledTime() - since > kSceneTimeLimit) {
            StopGame(address + " did not load within " + std::to_string(int(kSceneTimeLimit)) + " s");
            co_return;
        }
        co_await NextFrame{};
    }
    // The scene's objects wake when it activates and its controller starts with the next frames.
    for (int i = 0; i < 3; ++i) co_await NextFrame{};
    if (!sceneLoadFailed) self->SceneArrivedEmpty(address);
}

void GameManager::SceneArrivedEmpty(const std::string& address) {
    if (address == RepairStationAddress()) {
        if (RepairStation_SceneCtrl::Instance) return;
        // The garage is a stop on the way, not the way: without it the next level comes.
        Log::Error("GameManager: " + address + " holds no repair station (its file is damaged or empty); going on to the next level");
        currentState = IngameState::Ingame_None;
        Loading();
        return;
    }
    if (!levelSceneHasRace || levelSceneHasRace()) return;
    const std::string fallback = LevelSceneAddress(0);
    if (address == fallback) {
        StopGame("level 1 (" + fallback + ") holds no race (see the lines above)");
        return;
    }
    Log::Error("GameManager: " + address + " holds no race (see the lines above); loading level 1 instead");
    if (LevelSheetSaver()) LevelSheetSaver()(0);
    currentState = IngameState::Ingame_None;
    Loading();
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

void GameManager::OnLoadingConnectingFalseComplete_Event() { Log::Debug("OnLoadingConnectingFalseComplete_Event"); }

}  // namespace nl
