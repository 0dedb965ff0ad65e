/*
 * Runs a race scene from loading to settlement. Start sets the level and launches a coroutine that
 * waits for the cars, then for the fog, before the scene counts as ready. The start, nitrogen and
 * reset requests pass through one command gate, so that a race tape can record them or put its own
 * in their place. While the state is Playing and `canSort` is set, each frame orders the shared
 * list of distance counters, gives out the places and sends the player's progress to the HUD. The
 * end of the race stops that ranking, fixes the result and brings up the settlement after a short
 * delay.
 */
#include "race/Game_SceneCtrl.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "data/DataMgr.h"
#include "frame/GameManager.h"
#include "frame/GameStateData.h"
#include "frame/MPI.h"
#include "platform/content/ContentStore.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/RenderSettings.h"
#include "platform/tween/TransformTweens.h"
#include "race/CarMover.h"
#include "race/CarRace.h"
#include "race/DistanceCounter.h"
#include "race/InputControl.h"
#include "race/RaceTapeDeck.h"
#include "race/Level.h"
#include "race/CarEngineSound.h"
#include "race/LevelAtmosphere.h"
#include "race/LevelReportSource.h"
#include "race/NitroCountDisplay.h"
#include "race/RaceSounds.h"
#include "race/RaceTuning.h"
#include "race/RacerCamera.h"
#include "services/Debugger.h"
#include "services/LG_lEVEL.h"
#include "services/SdkMgr.h"
#include "services/Util.h"

namespace nl {

namespace {

GameManager& Gm() { return *GameManager::Instance(); }

bool Has(const std::vector<int>& stack, int v) { return std::find(stack.begin(), stack.end(), v) != stack.end(); }

// The loader InitCar uses when `carLoader` is not set. A failed load still calls `done`, with
// null, because InitCar counts the calls to know when it is finished.
void LoadByAddress(const LoadCar& entry, std::function<void(GameObject*)> done) {
    ContentStore::InstantiateAsync(entry.ab_carPath).Completed([entry, done](const ContentHandle& h) {
        auto go = h.Result<GameObject>();
        if (!go) {
            Log::Error("Game_SceneCtrl: car model " + entry.ab_carPath + " failed to load: " + h.OperationException());
            done(nullptr);
            return;
        }
        done(go.get());
    });
}

}  // namespace

void Game_SceneCtrl::Awake() {
    // A race tape starts here: the race scene has arrived.
    if (const Player_Data* p = DataMgr::Instance().playerData.get()) RaceTapeDeck::SceneArrived(p->level_sheet + 1);
    // The milestone stacks fill mid-race: room for all of them now.
    _lvGrogress.reserve(3);
    _lvGrogress1.reserve(4);
    LevelReportSource::Bind();
    if (GameObject* canvas = GameObject::Find("Canvas")) ui_canvas = canvas;
    // The race scene's views live on its canvas under their type names.
    if (ui_canvas) {
        // A view that is already set is kept. One that is not found stays null, which InitRes and
        // SettlementDelay check for.
        auto find = [this](ObjRef<GameObject>& view, const char* name) {
            if (view) return;
            if (Transform* t = ui_canvas->transform().Find(name)) view = &t->gameObject();
        };
        find(u_mainView, "MainView");
        find(u_SettlementView, "SettlementView");
        find(u_Nos, "U_Nos");
    }
}

void Game_SceneCtrl::OnEnable() {
    MPI::Instance().AddEventListener<>("Nitrogen_Event", this, &Game_SceneCtrl::PlayerNitrogenEvent);
    MPI::Instance().AddEventListener<>("ResetSave_Event", this, &Game_SceneCtrl::PlayerResetSaveEvent);
}

// Takes off the same pair of listeners that OnEnable adds; the two lists must stay in step.
void Game_SceneCtrl::OnDisable() {
    MPI::Instance().RemoveEventListener<>("Nitrogen_Event", this, &Game_SceneCtrl::PlayerNitrogenEvent);
    MPI::Instance().RemoveEventListener<>("ResetSave_Event", this, &Game_SceneCtrl::PlayerResetSaveEvent);
}

void Game_SceneCtrl::Start() { OutsideInitCompleted(); }

// Input goes off here and comes back in DoGameStart, so the car cannot be driven while the scene
// is still loading.
void Game_SceneCtrl::OutsideInitCompleted() {
    ZOZ::Debugger::Log("OutsideInitCompleted");
    InputControl::Instance()->SetInputControl(false);
    // Must come before InitRes starts: InitCar and InitSkyBox pick their table row by
    // GameStateData::level. Without player data the values already there are used.
    if (Player_Data* p = DataMgr::Instance().playerData.get()) {
        GameStateData::level = p->level_sheet;
        GameStateData::level_dz = p->level;
    }
    // -1 means there is nothing to report; setting it afterwards makes the report go out once. The
    // level counts from 0 here, so a `level_dz` of 4 is reported as 5.
    if (GameStateData::gameType1 != -1) {
        KVPairItems bag;
        bag.Set("id", GameStateData::level_dz + 1);
        SdkMgr::Instance()->Report("level", &bag);
        GameStateData::gameType1 = -1;
    }
    StartCoroutine(InitRes());
}

Routine Game_SceneCtrl::InitRes() {
    MPI::Instance().DisPatch("UpdateLevelTxt_Event");
    // Each of these waits holds the coroutine until the step calls back, so `isReady` is set only
    // after every car has loaded or been given up.
    co_await ExecuteAsync([this](std::function<void()> cb) { InitCar(std::move(cb)); });
    co_await ExecuteAsync([this](std::function<void()> cb) { InitSkyBox(std::move(cb)); });
    Gm().currentState = IngameState::Ingame_None;
    if (raceCam) raceCam->ChangeCameraPos(0, false);
    isReady = true;
    // Without the menu nothing would ever start the race: it starts at once.
    if (ui_canvas && !u_mainView && !carLoadFailed) {
        Log::Error("Game_SceneCtrl: the race scene has no main view (see the lines above); the race starts without its menu");
        // This start also goes through Command, so while a tape plays it is dropped and the tape's
        // own start is the one that counts.
        GameStart();
    }
}

// Lets a coroutine wait for a step that reports by callback. The flag is shared because the
// callback may come frames later; a step that calls back at once costs no frame. A step that never
// calls back would hold the coroutine for ever, so each one must call it on failure too.
Routine Game_SceneCtrl::ExecuteAsync(std::function<void(std::function<void()>)> action) {
    auto done = std::make_shared<bool>(false);
    action([done] { *done = true; });
    while (!*done) co_await NextFrame{};
}

// Loads the player's car and the level's opponents side by side and runs `cb` once, when the last
// of them is accounted for. The callbacks may come in any order, at once or frames later.
void Game_SceneCtrl::InitCar(std::function<void()> cb) {
    allDistance.clear();
    ais.clear();
    std::vector<LoadCar> list;
    Player_Data* p = DataMgr::Instance().playerData.get();
    const int playerCar = p ? p->currentCar : 0;
    const CarsExcelItem* playerRow = RaceTuning::Car(playerCar);
    // The player's entry is added even without a table row, with an empty address. The list is
    // therefore never empty, and `cb` always has a callback that can trigger it.
    list.push_back({playerCar, playerRow ? playerRow->prefab3d : std::string(), true});
    if (const LevelExcelItem* row = RaceTuning::LevelRow(GameStateData::level))
        for (int id : row->ai) {
            const CarsExcelItem* car = RaceTuning::Car(id);
            list.push_back({id, car ? car->prefab3d : std::string(), false});
        }
    // Shared by all the load callbacks and kept alive by them. `loaded` counts finished attempts,
    // not successes.
    struct Pending {
        int loaded = 0;
        int total = 0;
        std::vector<int> freeSlots;
        std::function<void()> cb;
    };
    auto pending = std::make_shared<Pending>();
    // Fixed before the first load starts: a loader that calls back at once would otherwise meet
    // the total too early.
    pending->total = int(list.size());
    pending->cb = std::move(cb);
    const int slots = currentLevel ? int(currentLevel->StartPoints().size()) : 0;
    for (int i = 0; i < slots; ++i) pending->freeSlots.push_back(i);
    const CarLoader loader = carLoader ? carLoader : CarLoader(LoadByAddress);
    ObjRef<Game_SceneCtrl> self(this);
    // A car that fails to load still counts as done, so the set-up never waits for ever: the
    // player's car falls back to the first car of the table, an opponent is left out.
    auto load = std::make_shared<std::function<void(const LoadCar&, bool)>>();
    *load = [self, pending, loader, weak = std::weak_ptr(load)](const LoadCar& entry, bool isFallback) {
        // The function keeps only a weak reference to itself, as a strong one would never let it
        // go. Each callback takes a strong one, so the function is still there if a fallback has
        // to be loaded.
        loader(entry, [self, entry, pending, load = weak.lock(), isFallback](GameObject* go) {
            Game_SceneCtrl* ctrl = self.get();
            // The controller may be gone by the time a car arrives; nothing is counted then and
            // `cb` does not run.
            if (!ctrl) return;
            if (!go && entry.isPlayer && !isFallback) {
                const CarsExcelItem* first = RaceTuning::FirstCar();
                // The fallback must be a different model, since asking again for the address that
                // just failed gains nothing.
                if (first && first->prefab3d != entry.ab_carPath) {
                    Log::Error("Game_SceneCtrl: the player's car " + std::to_string(entry.carID) +
                               " cannot be loaded; the race uses the first car " + std::to_string(first->id));
                    (*load)(LoadCar{first->id, first->prefab3d, true}, true);
                    // Leaves before the count below: the fallback's own callback counts this
                    // entry, so it is counted once.
                    return;
                }
            }
            if (!go && entry.isPlayer) Log::Error("Game_SceneCtrl: no car for the player could be loaded; the race cannot start");
            if (!go && !entry.isPlayer)
                Log::Error("Game_SceneCtrl: opponent car " + std::to_string(entry.carID) + " cannot be loaded; it is left out");
            if (go) ctrl->OnCarLoaded(entry, go, pending->freeSlots);
            // With a player and three opponents `total` is 4, and the fourth callback ends the
            // step, whichever car it belongs to.
            if (++pending->loaded == pending->total) {
                // Judged by `player` and not by the load result, because OnCarLoaded also turns
                // away an object that loaded but is not a car model.
                if (!ctrl->player) ctrl->carLoadFailed = true;
                if (pending->cb) pending->cb();
            }
        });
    };
    // The loaders' callbacks hold `load` while they wait; the last one to finish lets it go.
    for (const LoadCar& entry : list) (*load)(entry, false);
}

// Places a loaded car on the grid, sets it up for the player or as an opponent, and enters it for
// ranking. A car turned away here returns early and so gets neither a counter in `allDistance` nor
// an engine sound.
void Game_SceneCtrl::OnCarLoaded(const LoadCar& entry, GameObject* go, std::vector<int>& freeSlots) {
    CarRace* car = go->GetComponent<CarRace>();
    // Fills in the mover from the model's children, which the next check relies on.
    if (car) car->Resolve();
    if (!car || !car->carMover) {
        Log::Error("Game_SceneCtrl: " + entry.ab_carPath + " is not a car model (CarRace with a CarMover on child 1)");
        return;
    }
    Level* level = currentLevel.get();
    CarMover* mover = car->carMover.get();
    car->carID = entry.carID;
    if (entry.isPlayer) {
        player = car;
        if (level && level->startPoint)
            go->transform().SetPositionAndRotation(level->startPoint->position(), level->startPoint->rotation());
        mover->isAI = false;
        mover->ShowHideDisCounter(false);
        // Must follow the placing above: Initialize brings the rigid body to where the model
        // stands and takes the start sample, used for rebirth, from this position.
        car->Initialize(go->transform().position());
        if (raceCam) raceCam->Initialize(car);
    } else {
        // A level with more opponents than start points gives the surplus cars back.
        if (freeSlots.empty() || !level) {
            Log::Error("Game_SceneCtrl: no free grid slot for opponent car " + std::to_string(entry.carID));
            car->AARelease();
            return;
        }
        // Draws a position in the list of free slots, not a slot number. With free slots 0, 2 and
        // 3, a pick of 1 gives slot 2 and leaves 0 and 3, so two opponents never get the same
        // start point.
        const int pick = Util::RandomRange(0, int(freeSlots.size()));
        const int slot = freeSlots[size_t(pick)];
        freeSlots.erase(freeSlots.begin() + pick);
        Transform* t = level->startPoints[size_t(slot)].get();
        if (t) go->transform().SetPositionAndRotation(t->position(), t->rotation());
        // Set before Initialize, which gives a random colour only to a car with this flag.
        mover->isAI = true;
        car->Initialize(go->transform().position());
        ais.emplace_back(car);
    }
    // The player's counter joins the opponents' because they are ranked together, while `ais`
    // holds opponents only.
    allDistance.emplace_back(mover->disCounter());
    go->AddComponent<CarEngineSound>()->isPlayer = entry.isPlayer;
}

void Game_SceneCtrl::InitSkyBox(std::function<void()> cb) {
    if (const LevelExcelItem* row = RaceTuning::LevelRow(GameStateData::level)) {
        const LevelAtmosphere* look = currentLevel ? currentLevel->GetComponent<LevelAtmosphere>() : nullptr;
        // Fog from the level's row wins, and the theme is then not applied here. Otherwise the
        // theme is applied, and fog goes off only when there is no theme or Apply returns false.
        if (row->isFog) {
            RenderSettings::SetFog(true);
            RenderSettings::SetFogExponential(false);
            RenderSettings::SetFogColor(Util::ParseHtmlString(row->fog));
            RenderSettings::SetFogDensity(row->density);
        } else if (!look || !look->Apply()) {
            RenderSettings::SetFog(false);  // the level's own haze stays when it has a theme
        }
    }
    // Called even when the level has no table row, because InitRes is waiting for it.
    if (cb) cb();
}

void Game_SceneCtrl::GameStart() { Command('S'); }

void Game_SceneCtrl::Command(char command) {
    switch (RaceTapeDeck::mode()) {
        case RaceTapeDeck::Mode::Off: Carry(command); break;
        // Held until LateUpdate, so that a recorded command takes effect at the same point of the
        // frame as a played one.
        case RaceTapeDeck::Mode::Record: pendingCommands_ += command; break;
        case RaceTapeDeck::Mode::Play: break;  // the tape's commands, not the screens', drive this race
    }
}

void Game_SceneCtrl::LateUpdate() {
    if (RaceTapeDeck::mode() == RaceTapeDeck::Mode::Play) {
        for (char c : RaceTapeDeck::DueCommands()) Carry(c);
        return;
    }
    if (pendingCommands_.empty()) return;
    // The batch is taken out first, so a command queued while these are carried out waits for the
    // next frame and does not change the string being walked.
    const std::string due = std::move(pendingCommands_);
    // A string that has been moved from may hold anything, so it is emptied explicitly.
    pendingCommands_.clear();
    for (char c : due) {
        RaceTapeDeck::Carried(c);
        Carry(c);
    }
}

// S starts the race, N fires nitrogen and R resets the car; other letters are ignored.
void Game_SceneCtrl::Carry(char command) {
    if (command == 'S') DoGameStart();
    else if (command == 'N') DoNitrogen();
    else if (command == 'R') DoResetSave();
}

void Game_SceneCtrl::DoGameStart() {
    Gm().currentState = IngameState::Ingame_Playing;
    SdkMgr::Instance()->HideBanner();
    if (Player_Data* p = DataMgr::Instance().playerData.get()) p->GetLevelPlayNumValue(GameStateData::level);
    InputControl::Instance()->SetInputControl(true);
    if (currentLevel) currentLevel->ShowEndFx(false);
    // Holds the start time during the race; GameEnd turns it into the race's length.
    playTime = Time::time();
    GameStateData::playTime = 0;
    canSort = true;
    LG_lEVEL::Report(Level_status::start);
    if (player && player->carMover) {
        player->carMover->ActivateRace();
        player->carMover->ShowHideDisCounter(true);
        if (DistanceCounter* own = player->carMover->disCounter()) own->givesWay = true;
    }
    // AI_Go also shows each opponent's label, as the block above does for the player.
    for (auto& ai : ais)
        if (ai) ai->AI_Go();
    if (raceCam) raceCam->ChangeCameraPos(1, true);
}

void Game_SceneCtrl::Update() {
    if (Gm().currentState == IngameState::Ingame_Playing && canSort) BubbleSort(allDistance);
}

// Answers 6 when there is no player car or mover, so BubbleSort and GameEnd can use the result
// without a check of their own.
int Game_SceneCtrl::PlayerRank() const {
    return player && player->carMover ? player->carMover->GetRank() : 6;
}

// The place for a car that is crossing now: one more than the cars already over. Ask before that
// car's own `finished` is set, or it counts itself: with two cars over the answer is 3, and
// afterwards it would be 4.
int Game_SceneCtrl::CrossingPlace() const {
    int over = 0;
    for (const auto& c : allDistance)
        if (c && c->finished) ++over;
    return over + 1;
}

// Orders the counters by progress, gives out the places, then records the player's milestones and
// tells the HUD. The list keeps its new order for the next frame.
void Game_SceneCtrl::BubbleSort(std::vector<ObjRef<DistanceCounter>>& list) {
    const size_t n = list.size();
    if (n < 2) {
        if (n == 1 && list[0]) list[0]->rank = 1;
    } else {
        // An empty entry counts as -1, below any real progress, and so sinks to the end.
        auto dist = [](const ObjRef<DistanceCounter>& c) { return c ? c->distance : -1.0f; };
        // Each pass moves the smallest value left to the end, so the next can stop one entry
        // sooner: 0.2, 0.5, 0.4 becomes 0.5, 0.4, 0.2 in one pass. Only a strictly smaller value
        // is swapped, so cars level with each other keep their order and their places do not
        // flicker.
        for (size_t k = 0; k + 1 < n; ++k)
            for (size_t j = 0; j + 1 < n - k; ++j)
                if (dist(list[j]) < dist(list[j + 1])) std::swap(list[j], list[j + 1]);
        // A car that has crossed the finish keeps the place it crossed in (the place the HUD showed
        // then); the others take the places left over, in order of progress. A finished car stops
        // moving along the track, so ranking it by progress would let the next car to cross pass
        // it by a frame's worth of distance.
        uint64_t taken = 0;
        // Bit r of the mask stands for place r, which is why only places 1 to 63 are entered.
        for (size_t i = 0; i < n; ++i)
            if (list[i] && list[i]->finished && list[i]->rank >= 1 && list[i]->rank < 64) taken |= uint64_t(1) << list[i]->rank;
        int next = 1;
        // With a finished car in place 2, the cars still driving get 1, 3, 4 and so on, in order
        // of progress.
        for (size_t i = 0; i < n; ++i) {
            DistanceCounter* c = list[i].get();
            if (!c || c->finished) continue;
            while (next < 63 && (taken >> next & 1u)) ++next;
            c->rank = next++;
            c->Redraw();
        }
    }
    const float fraction = player && player->sPath ? player->sPath->GetCurrentProgress() : 0.0f;
    const float p = fraction * 100.0f;
    // At most one milestone a frame, and each one once. A jump straight to 55 gives 25 now and 50
    // on the next frame; from 75 on, a missed 50 is no longer given.
    int milestone = 0;
    if (p >= 25 && !Has(_lvGrogress, 25))
        milestone = 25;
    else if (p >= 50 && p < 75 && !Has(_lvGrogress, 50))
        milestone = 50;
    else if (p >= 75 && !Has(_lvGrogress, 75))
        milestone = 75;
    if (milestone) {
        GameStateData::LevelProgress = milestone;
        _lvGrogress.push_back(milestone);
        LG_lEVEL::Report(Level_status::process);
    }
    // Unlike the milestones, this names the quarter the player is in by its upper end: at 30
    // percent it is 50 while the milestone is 25, and at 0 it is already 25.
    int quarter = 0;
    if (p <= 25 && !Has(_lvGrogress1, 25))
        quarter = 25;
    else if (p > 25 && p <= 50 && !Has(_lvGrogress1, 50))
        quarter = 50;
    else if (p > 50 && p <= 75 && !Has(_lvGrogress1, 75))
        quarter = 75;
    else if (p > 75 && p <= 100 && !Has(_lvGrogress1, 100))
        quarter = 100;
    if (quarter) {
        GameStateData::LevelProgress1 = quarter;
        _lvGrogress1.push_back(quarter);
    }
    // Sent after the ranking above, so the HUD gets this frame's place.
    MPI::Instance().DisPatch("LevelProgress_Event", fraction, PlayerRank());
}

void Game_SceneCtrl::GameEnd() {
    // A second call does nothing, so the settlement, the sounds and the end report come once.
    if (Gm().currentState == IngameState::Ingame_CompletedLevel) return;
    Gm().currentState = IngameState::Ingame_CompletedLevel;
    InputControl::Instance()->SetInputControl(false);
    // Runs before the rank is read below, so the result is the place that holds after the finish.
    if (player && player->carMover) player->carMover->OnFinish();
    GameStateData::rank = PlayerRank();
    // The HUD shows the place the line gave (in a photo finish the last frame's order by progress
    // can be a place off).
    MPI::Instance().DisPatch("LevelProgress_Event", player && player->sPath ? player->sPath->GetCurrentProgress() : 1.0f,
                             GameStateData::rank);
    if (raceCam) raceCam->GameEnd();
    canSort = false;
    StartCoroutine(SettlementDelay());
    if (currentLevel) currentLevel->ShowEndFx(true);
    RaceSounds::StopMusic();
    RaceSounds::Play("007_finish");
    RaceSounds::Play("008_win");
    if (Common_Data* c = DataMgr::Instance().commonData.get()) {
        c->unlock_3 = true;
        DataMgr::Instance().SaveData(DataMgr::kCommon);
    }
    // From start time to duration: a start at 12.0 and an end at 75.5 give 63.5, stored as 63
    // whole seconds. An infinite value has no valid conversion to int and is stored as 0.
    playTime = Time::time() - playTime;
    GameStateData::playTime = std::isinf(playTime) ? 0 : int(playTime);
    LG_lEVEL::Report(Level_status::end);
    SdkMgr::Instance()->SHowBanner();
}

Routine Game_SceneCtrl::SettlementDelay() {
    co_await RealSeconds{0.5f};
    if (ui_canvas && !u_SettlementView && settleWithoutView) {
        Log::Error("Game_SceneCtrl: the race scene has no settlement view (see the lines above); the race is paid and the game goes on without it");
        settleWithoutView();
    }
    if (u_SettlementView) u_SettlementView->SetActive(true);
    if (u_mainView) u_mainView->SetActive(false);
    // Set with or without a settlement view, so it tells that the delay is over and not that a
    // view is on screen.
    settlementShown = true;
}

void Game_SceneCtrl::GameRestart() {
    InputControl::Instance()->SetInputControl(false);
    // Keeps OutsideInitCompleted from sending the level report again when the scene comes back.
    GameStateData::gameType1 = -1;
    LoadNewScene();
}

void Game_SceneCtrl::LoadNewScene() {
    SdkMgr::Instance()->HideBanner();
    if (raceCam) raceCam->gameObject().SetActive(false);
    // The state may still be Playing here, so this flag is what keeps Update from ranking cars
    // while the scene changes.
    canSort = false;
    ais.clear();
    Gm().Loading();
}

// Only stops the ranking and drops the references to the opponents; the cars themselves are not
// given back here.
void Game_SceneCtrl::AARelease() {
    canSort = false;
    ais.clear();
}

std::string Game_SceneCtrl::RaceMusic() const {
    const LevelAtmosphere* look = currentLevel ? currentLevel->GetComponent<LevelAtmosphere>() : nullptr;
    return look ? look->RaceMusic() : std::string("000_game_bg");
}

// True only during the race and while the player's nitrogen is not already running. It looks the
// game manager up without Gm(), so without one the answer is false and no null is dereferenced.
bool Game_SceneCtrl::IsSetUpPlayerNos() const {
    const GameManager* gm = GameManager::InstanceIfAny();
    if (!gm || gm->currentState != IngameState::Ingame_Playing) return false;
    return player && player->carMover && !player->carMover->isNitrogen;
}

void Game_SceneCtrl::PlayerNitrogenEvent() { Command('N'); }

// Opponents keep the 0.3 until AIResetMaxSpeed puts them back to 1; nothing here does that by
// itself.
void Game_SceneCtrl::DoNitrogen() {
    for (auto& ai : ais)
        if (ai && ai->carMover) ai->carMover->speedReduce = 0.3f;
    if (player && player->carMover) player->carMover->Nitrogen();
}

void Game_SceneCtrl::AIResetMaxSpeed() {
    for (auto& ai : ais)
        if (ai && ai->carMover) ai->carMover->speedReduce = 1;
}

void Game_SceneCtrl::PlayerResetSaveEvent() { Command('R'); }

void Game_SceneCtrl::DoResetSave() {
    // Checked when the command is carried out, not when it is queued, so a reset that arrives
    // after the finish is dropped.
    if (Gm().currentState != IngameState::Ingame_Playing) return;
    LG_lEVEL::Report(Level_status::refresh);
    if (player && player->carMover) player->carMover->BeRebornCar_Reset();
}

void Game_SceneCtrl::ShowNos() {
    if (u_Nos) u_Nos->SetActive(true);
    if (!UI_3D_Root) return;
    UI_3D_Root->SetActive(true);
    Transform* carPos = UI_3D_Root->transform().Find("carPos");
    if (!carPos) return;
    // The turn repeats without end, so HideNos has to kill it. FastBeyond360 is needed because a
    // target of 360 degrees is otherwise the same rotation as the start.
    carpos_tw = DOLocalRotate(*carPos, Vec3(0, 360, 0), 3.0f, RotateMode::FastBeyond360)
                    ->SetEase(Ease::Linear)
                    ->SetLoops(-1, LoopType::Restart)
                    ->SetUpdate(true);
    ObjRef<Transform> pos(carPos);
    ObjRef<Game_SceneCtrl> self(this);
    // Numbers this showing. If showing 1 is closed, HideNos raises the count to 2, and the car
    // still loading for showing 1 sees that it is late.
    const int showing = ++nosShows_;
    ContentStore::InstantiateAsync("UI_Car", carPos).Completed([pos, self, showing](const ContentHandle& h) {
        auto go = h.Result<GameObject>();
        if (!go) return;
        // An offer closed (or shown again) before its car arrived lets that car go again.
        if (!pos || !self || self->nosShows_ != showing) {
            if (!ContentStore::ReleaseInstance(go.get())) Destroy(go.get());
            return;
        }
        go->transform().SetLocalPosition(Vec3(0));
    });
}

void Game_SceneCtrl::HideNos() {
    // Makes any car still on its way outdated before the stand is cleared.
    ++nosShows_;
    if (carpos_tw) carpos_tw->Kill();
    carpos_tw.reset();
    if (UI_3D_Root) {
        if (Transform* carPos = UI_3D_Root->transform().Find("carPos")) {
            carPos->SetLocalRotation(math::Identity());
            if (carPos->childCount() > 0) {
                GameObject* first = &carPos->GetChild(0)->gameObject();
                // When the store does not take the object back, it is destroyed directly.
                if (!ContentStore::ReleaseInstance(first)) Destroy(first);
            }
        }
        UI_3D_Root->SetActive(false);
    }
    // Calls the display directly: sending Nitrogen_Event would also reach this controller and fire
    // the nitrogen.
    if (u_mainView)
        if (auto* view = u_mainView->GetComponent<NitroCountDisplay>()) view->PlayerNitrogenEvent();
}

// The three test setters act on the player's car at once and, unlike the screens' commands, are
// not queued for the race tape.
void Game_SceneCtrl::Test_MaxSpeed(float v) {
    if (player && player->carMover) player->carMover->Test_MaxSpeed(v);
}
void Game_SceneCtrl::Test_Acceleration(float v) {
    if (player && player->carMover) player->carMover->Test_Acceleration(v);
}
void Game_SceneCtrl::Test_Control(float v) {
    if (player && player->carMover) player->carMover->Test_Control(v);
}

}  // namespace nl
