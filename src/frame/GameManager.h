#pragma once
// The persistent game manager: the boot after the boot object (SDK, configuration, device class,
// saved records, languages, the boot load queue beside the remote config request, the first
// level scene behind the loading bar), the game state, the scene to load next, the corner-marker
// prompt, and saving both records when the app loses focus.
//
// The boot, step by step (each waits for the one before):
//   InitAwake                 parent under the boot object, start the clock, SdkMgr.InitSDK
//   GameStart                 SDK ready: load the configuration asset
//   (continuation)            device class, logger switch, frame meter, SDKInitCompletedCallback
//   SDKInitCompletedCallback  "load" begin, saved records, languages, remote config request and
//                             the load queue (scripted progress, sprite atlases)
//   FristLoadingGame          daily check, user properties, the level scene loaded unshown
//   delayed-load routine      the loading bar until the scene is loaded and the remote config has
//                             answered (or timed out), then "load" end and the scene activates

#include <functional>
#include <memory>
#include <string>

#include "frame/IngameState.h"
#include "frame/SingtonObjMgr.h"
#include "platform/core/ObjRef.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"

namespace nl {

class Analysis;

class GameManager : public SingtonObjMgr<GameManager> {
public:
    /// What the manager needs of the saved records; the data layer binds it at boot.
    struct Records {
        /// The player's current level scene index (`level_sheet`).
        std::function<int()> levelSheet;
        /// Saves the player and common records (`DataMgr.SaveAllData`).
        std::function<void()> saveAllData;
    };
    /// Binds the records (replaces earlier ones).
    static void BindRecords(Records records);
    /// Binds what sets the player's `level_sheet` and saves the player record at once (null: nothing).
    static void BindLevelSheetSaver(std::function<void(int)> save);

    /// Frame-rate meter, present only when the template setting `showAnalysis` is on.
    ObjRef<Analysis> analysis;
    /// Device memory, MB, read by GetAppMemory.
    int systemMemorySize = 0;
    /// The game state.
    IngameState currentState = IngameState::Ingame_None;
    /// Device class: "low", "mid" or "high".
    std::string strMemory;
    /// Post-processing on (only on "high" devices); read by the race camera.
    static inline bool postProcessing = false;
    /// Set when neither the wanted scene nor level 1 could be loaded: the game cannot go on.
    static inline bool sceneLoadFailed = false;
    /// Set when the boot cannot go on (the configuration cannot be read or used): the game stops.
    static inline bool bootFailed = false;
    /// Why the game cannot go on, naming the file, for the one screen that says so (set with
    /// `sceneLoadFailed` or `bootFailed`).
    static inline std::string stopReason;
    /// Whether the active level scene holds its race (bound by the race layer; unbound: yes).
    static inline std::function<bool()> levelSceneHasRace;
    /// The longest wait for a scene to load and show, unscaled seconds, before the game says it
    /// cannot go on.
    static constexpr float kSceneTimeLimit = 30.0f;
    /// Stops the game with `reason` (an error line, `stopReason` and `sceneLoadFailed`).
    static void StopGame(const std::string& reason);
    /// Status-bar gem and coin icons, targets of the reward fly-in effects.
    static inline ObjRef<Transform> gemTr;
    static inline ObjRef<Transform> coinTr;

    /// Device memory in MB.
    int SystemMemorySize() const { return systemMemorySize; }

    /// Entry from the boot object: parents the manager under it, notes the boot's start time and
    /// starts the SDK; GameStart follows when it reports success.
    void InitAwake();
    /// Loads the configuration asset, then the device class and SDKInitCompletedCallback(true).
    void GameStart();
    /// Reports the load's begin, reads the saved records and languages, requests the remote
    /// config and runs the boot load queue; FristLoadingGame follows.
    void SDKInitCompletedCallback(bool ad_success);
    /// The queue is done: daily check, first-loading user properties, and the level scene of the
    /// saved progress loaded without showing it while the loading bar runs.
    void FristLoadingGame();

    /// Target frame rate 60, device memory, class and render quality level (≤ 4096 MB "low" 0,
    /// ≤ 8192 MB "mid" 1, above "high" 2 with post-processing).
    void GetAppMemory();
    /// Address of the level scene for the 0-based `level_sheet` ("…/Levels/Level" + (n + 1)).
    static std::string LevelSceneAddress(int level_sheet);
    /// The repair-station scene address.
    static std::string RepairStationAddress();
    /// The scene `Loading` picks for the current state.
    std::string NextSceneAddress() const;
    /// Loads the scene of the current state through SceneMgr, single mode, activated when loaded.
    /// A scene that fails to load falls back to level 1 (an error line each), and a level scene
    /// that fails has the saved `level_sheet` set to 0, so the record names the level played; when
    /// level 1 fails too, `sceneLoadFailed` is set.
    void Loading();
    /// Posts "RedMonitor_Event_Show" (when `_show`) or "RedMonitor_Event_Hide" with `index`.
    void RedMonitor(bool _show, int index);
    /// Index 0 hides the prompt; other indices do nothing.
    void RedMonitor_Logic(int index);

    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationFocus(bool hasFocus) override;

private:
    void OnLoadingConnectingFalseComplete_Event();
    void ConfigurationLoaded();
    static Routine DelayedLoad(GameManager* self, std::string address);
    /// After `address` has been asked for: a time limit on its load, then a look at what came.
    /// A level without its race falls back to level 1 (or stops the game when it is level 1), a
    /// repair station without its garage is passed by for the next level.
    struct Arrival {
        bool loaded = false;     ///< the scene is there and active
        bool abandoned = false;  ///< its load failed and another scene was asked for instead
    };
    static Routine WatchArrival(GameManager* self, std::string address, std::shared_ptr<Arrival> arrival);
    void SceneArrivedEmpty(const std::string& address);
};

}  // namespace nl
