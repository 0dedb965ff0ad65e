#pragma once
// The race controller of a level scene. On start it loads the player's car and the level's
// opponents, places them on the grid, applies the fog and waits in Ingame_None. In Ingame_Playing
// it ranks every car once per frame by progress (a stable bubble sort), records the progress
// milestones, posts "LevelProgress_Event" and relays nitro and reset requests. The player's
// finish ends the race: cars park, the camera flies to the end view and, 0.5 s of real time
// later, the settlement view opens.

#include <string>
#include <functional>
#include <string>
#include <vector>

#include "frame/SingtonObjMgr.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjRef.h"
#include "platform/core/Routine.h"
#include "platform/tween/Tween.h"
#include "race/DistanceCounter.h"
#include "race/LoadCar.h"

namespace nl {

class CarRace;
class DistanceCounter;
class Level;
class RacerCamera;

class Game_SceneCtrl : public SingtonObjMgr<Game_SceneCtrl> {
public:
    /// Makes the car object of one load entry and hands it to `done` (on a later frame or at
    /// once); a car that cannot be made is never handed over. Default: instantiation by address.
    using CarLoader = std::function<void(const LoadCar& entry, std::function<void(GameObject*)> done)>;
    /// How cars are made (tools and tests may build them directly).
    static inline CarLoader carLoader;

    /// The scene's "Canvas" object.
    ObjRef<GameObject> ui_canvas;
    /// Opponents, in the order their models arrived.
    std::vector<ObjRef<CarRace>> ais;
    /// The race camera (scene).
    ObjRef<RacerCamera> raceCam;
    /// The level (scene).
    ObjRef<Level> currentLevel;
    /// The player's car.
    ObjRef<CarRace> player;
    /// Root of the nitro offer's 3D preview, with a child "carPos" (scene).
    ObjRef<GameObject> UI_3D_Root;
    /// Set-up finished.
    bool isReady = false;
    /// Set with isReady when no car could be loaded for the player (the race cannot start).
    bool carLoadFailed = false;
    /// Race start time, then the race duration, s.
    float playTime = 0;
    /// Ranking runs only while true.
    bool canSort = false;
    /// One counter per car, sorted in place every frame.
    std::vector<ObjRef<DistanceCounter>> allDistance;
    /// Analytics milestones already reported (25, 50, 75), as a stack.
    std::vector<int> _lvGrogress;
    /// Progress quarters already recorded (25, 50, 75, 100), as a stack.
    std::vector<int> _lvGrogress1;
    /// The views (found on the scene's "Canvas" by their type names when not set).
    ObjRef<GameObject> u_mainView, u_SettlementView, u_Nos;
    /// Pays the finished race and goes on to the repair station, for a race scene without its
    /// settlement view (bound by the race screens).
    static inline std::function<void()> settleWithoutView;
    /// Spin of the nitro-offer preview.
    TweenPtr carpos_tw;
    /// The settlement view was opened (after the 0.5 s delay).
    bool settlementShown = false;

    /// Scene entry: input reset, level indices, level-entry report, then the set-up routine.
    void OutsideInitCompleted();
    /// Set-up routine: cars, fog, Ingame_None, camera at the menu pose, isReady.
    Routine InitRes();
    /// Calls `action` with a completion callback and waits frame by frame until it was called.
    Routine ExecuteAsync(std::function<void(std::function<void()>)> action);
    /// Loads and places every car, then `cb`.
    void InitCar(std::function<void()> cb);
    /// Applies the level row's fog, then `cb`.
    void InitSkyBox(std::function<void()> cb);
    /// Starts the race.
    void GameStart();
    /// Ends the race (ignored when already completed).
    void GameEnd();
    /// Input reset, gameType1 = -1, LoadNewScene.
    void GameRestart();
    /// Leaves the race for the next scene (the game manager's Loading).
    void LoadNewScene();
    /// Stops ranking and forgets the opponents.
    void AARelease();
    /// True only in Ingame_Playing while the player's car is not boosting.
    bool IsSetUpPlayerNos() const;
    /// The sound name of the current level's race music ("000_game_bg" without a level look).
    std::string RaceMusic() const;
    /// Opponents to throttle 0.3, then the player's nitro.
    void PlayerNitrogenEvent();
    /// Opponents back to throttle 1.
    void AIResetMaxSpeed();
    /// Only in Ingame_Playing: "refresh" report, then the player's reset rebirth.
    void PlayerResetSaveEvent();
    /// Ranking and milestones of one frame.
    void BubbleSort(std::vector<ObjRef<DistanceCounter>>& list);
    /// The nitro offer's spinning preview car.
    void ShowNos();
    void HideNos();
    /// Tuning hooks, forwarded to the player's car.
    void Test_MaxSpeed(float v);
    void Test_Acceleration(float v);
    void Test_Control(float v);
    /// The player's place (6 without a counter).
    int PlayerRank() const;
    /// The place of a car crossing the finish now: one behind every car over the line already.
    int CrossingPlace() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    /// Carries out the player's commands of the frame while a race tape records or plays.
    void LateUpdate() override;

private:
    /// Start, nitro, reset: carried out at once, or queued for LateUpdate while a tape records or
    /// plays (RaceTapeDeck), so the recorded race and its playback see them at the same moment.
    void Command(char command);
    void Carry(char command);
    void DoGameStart();
    void DoNitrogen();
    void DoResetSave();
    std::string pendingCommands_;
    Routine SettlementDelay();
    void OnCarLoaded(const LoadCar& entry, GameObject* car, std::vector<int>& freeSlots);
    bool endPending_ = false;
    int nosShows_ = 0;  // bumps with every ShowNos and HideNos: a preview car arriving late is let go
};

}  // namespace nl
