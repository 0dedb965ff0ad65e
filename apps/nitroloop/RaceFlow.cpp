/*
 * Runs the race loop as a small state machine polled from Update: a ready scene waits for a start
 * signal, a running race is driven and logged, and a finished one is counted, paid and followed by
 * the next scene load. Taps and keys don't act directly; they raise one shared flag, which OnReady
 * and OnFinished consume and also clear on entry, so a press left over from an earlier phase
 * starts nothing. Timestamps of -1 mean "not yet in this phase". Screenshots are queued as a path
 * and written later by the render hook.
 */
#include "RaceFlow.h"

#include <filesystem>

#include "data/DataMgr.h"
#include "data/ExcelMgr.h"
#include "frame/GameManager.h"
#include "frame/GameStateData.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/device/DeviceInfo.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "race/CarMover.h"
#include "race/CarRace.h"
#include "race/InputControl.h"
#include "race/RacePause.h"
#include "race/Game_SceneCtrl.h"
#include "services/Util.h"

namespace nl {

namespace {

// Coins for a finishing place.
int PlaceReward(int place) {
    // Any place outside 1 to 3, including 0, gets the default 70.
    switch (place) {
        case 1: return 100;
        case 2: return 90;
        case 3: return 80;
        default: return 70;
    }
}

}  // namespace

void RaceFlow::Start() {
    // Screenshots read the frame once it is drawn and before it is presented.
    renderHook_ = Engine::AddHook(EnginePhase::Render, [this] {
        if (pendingShot_.empty()) return;
        if (Renderer::Screenshot(pendingShot_, DeviceInfo::ScreenWidth(), DeviceInfo::ScreenHeight()))
            Log::Info("screenshot " + pendingShot_);
        // Cleared even when the write fails: the shot is not retried every frame, and readyToQuit,
        // which waits for an empty path, is not held up.
        pendingShot_.clear();
    }, 1500);
}

// done() turns true in the frame the last finish is counted, while the finish picture is requested
// 1.5 s later. Waiting for the request, the write and 2 s in total keeps that picture from being
// lost on exit.
bool RaceFlow::readyToQuit() const { return done() && finishShot_ && pendingShot_.empty() && Time::realtimeAsDouble() - finishedAt_ >= 2.0; }

bool RaceFlow::failed() const {
    const Game_SceneCtrl* ctrl = Game_SceneCtrl::InstanceIfAny();
    // A failed car load counts once the scene reports ready; a failed scene load counts at once.
    return GameManager::sceneLoadFailed || (ctrl && ctrl->isReady && ctrl->carLoadFailed);
}

void RaceFlow::OnDestroy() {
    // The tap handler and the render hook both point at this object, so both must be removed
    // before it goes away.
    if (surface_) surface_->UnregisterPointerDownHandler(UIEventSystemsState::PointerDown, {this, &RaceFlow::OnStartTap});
    Engine::RemoveHook(renderHook_);
}

void RaceFlow::OnStartTap(const PointerEvent&) { startRequested_ = true; }

// Each race scene brings its own touch surface; the start tap rides on its pointer-down list.
void RaceFlow::HookTouchSurface() {
    UIEventSystems* surface = GameObject::FindObjectOfType<UIEventSystems>();
    // Runs every frame, so a surface that is already hooked must be skipped or the handler would
    // be added again and again.
    if (!surface || surface == surface_.get()) return;
    if (surface_) surface_->UnregisterPointerDownHandler(UIEventSystemsState::PointerDown, {this, &RaceFlow::OnStartTap});
    surface->RegisterPointerDownHandler(UIEventSystemsState::PointerDown, {this, &RaceFlow::OnStartTap});
    surface_ = surface;
}

void RaceFlow::Update() {
    HookTouchSurface();
    if (Input::GetKeyDown(KeyCode::F12)) Screenshot("f12", screenshotDir.empty() ? f12Dir : screenshotDir);
    // Keys pressed while the pause blocks input are dropped rather than remembered.
    if (!RacePause::BlocksInput() &&
        (Input::GetKeyDown(KeyCode::Space) || Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::W) ||
         Input::GetKeyDown(KeyCode::UpArrow) || Input::GetGamepadButtonDown(GamepadButton::A)))
        startRequested_ = true;

    Game_SceneCtrl* ctrl = Game_SceneCtrl::InstanceIfAny();
    GameManager* gm = GameManager::InstanceIfAny();
    if (!ctrl || !gm) return;
    switch (gm->currentState) {
        case IngameState::Ingame_None:
            if (ctrl->isReady) OnReady();
            break;
        case IngameState::Ingame_Playing:
            if (autopilot) pilot_.Drive(*ctrl);
            if (driveLog) LogDriving();
            // midShot_ limits this to one picture per race; OnReady rearms it.
            if (autopilot && !midShot_ && ctrl->player && ctrl->player->sPath &&
                ctrl->player->sPath->GetCurrentProgress() > 0.5f) {
                midShot_ = true;
                Screenshot("middle");
            }
            break;
        case IngameState::Ingame_CompletedLevel:
            OnFinished();
            break;
        default:
            break;
    }
}

void RaceFlow::OnReady() {
    continuing_ = false;
    const double now = Time::realtimeAsDouble();
    // First frame of readiness: the wait starts here, and presses made while the scene was loading
    // are forgotten.
    if (readySince_ < 0) {
        readySince_ = now;
        startRequested_ = false;
        Log::Info(autopilot ? "race ready: the autopilot starts it" : "race ready: tap or press Space to start");
    }
    // The main view's start tap; the autopilot taps once the camera has settled.
    const bool go = autopilot ? now - readySince_ >= 1.0 : startRequested_;
    if (!go) return;
    Game_SceneCtrl* ctrl = Game_SceneCtrl::InstanceIfAny();
    pilot_.Reset();
    // At most two charges are planned: a stock of 5 gives 2, a stock of 1 gives 1, and no player
    // data gives 0.
    pilot_.plannedNitro = DataMgr::Instance().playerData ? std::min(2, DataMgr::Instance().playerData->nitrogen) : 0;
    raceCounted_ = false;
    midShot_ = false;
    finishedAt_ = -1;
    ctrl->GameStart();
    Screenshot("start");
}

void RaceFlow::OnFinished() {
    // The completed state can last for some frames after Continue has asked for the next scene;
    // this stops a second load until OnReady clears the flag.
    if (continuing_) return;
    const double now = Time::realtimeAsDouble();
    // OnFinished is called every frame of the completed state, so the count and the payout sit
    // behind this flag. Clearing startRequested_ here stops a key pressed during the race from
    // skipping the result.
    if (!raceCounted_) {
        raceCounted_ = true;
        finishedAt_ = now;
        finishShot_ = false;
        startRequested_ = false;
        ++racesFinished_;
        Log::Info("race finished: level " + std::to_string(GameStateData::level + 1) + ", place " +
                  std::to_string(GameStateData::rank) + ", " + std::to_string(GameStateData::playTime) + " s");
        // The result screen pays and moves the saved level on as it opens.
        Settle();
    }
    if (!finishShot_ && now - finishedAt_ >= 1.5) {
        finishShot_ = true;
        Screenshot("finish");
    }
    // The settlement's continue: a player taps, the autopilot waits for the parking to end.
    const bool go = autopilot ? now - finishedAt_ >= 3.0 : startRequested_;
    // After the last wanted race no new scene is loaded, so the finish stays up until readyToQuit
    // lets go.
    if (go && !done()) Continue();
}

void RaceFlow::Settle() {
    Player_Data* p = DataMgr::Instance().playerData.get();
    if (!p || !ExcelMgr::soCore) return;
    // Place reward, then the saved level moves on, in one commit; after the last row of the level
    // table every further level is a random row other than the one just played.
    const int rows = int(ExcelMgr::soCore->levelExcelData.items.size());
    p->PayFinish(GameStateData::level_dz, PlaceReward(GameStateData::rank), false, [rows](Player_Data& d) {
        d.level_sheet += 1;
        // level_sheet counts from 0: with 10 rows, finishing row 9 gives 10, which marks the table
        // as cleared and puts the value back to 9. The max keeps it at 0 for an empty table.
        if (d.level_sheet >= rows) {
            d.isClearance = true;
            d.level_sheet = std::max(0, rows - 1);
        }
        if (d.isClearance && rows > 1) {
            int r = Util::RandomRange(0, rows);
            if (r == d.level_sheet) r = r + 1 >= rows ? 0 : r + 1;
            d.level_sheet = r;
        }
    });
}

void RaceFlow::Continue() {
    Game_SceneCtrl* ctrl = Game_SceneCtrl::InstanceIfAny();
    if (!ctrl) return;
    GameStateData::gameType1 = 1;
    continuing_ = true;
    // Makes OnReady treat the next scene as new and restart its wait.
    readySince_ = -1;
    startRequested_ = false;
    raceCounted_ = false;
    finishedAt_ = -1;
    ctrl->LoadNewScene();
}

void RaceFlow::Screenshot(const std::string& what, const std::string& dir) {
    // An empty folder switches off the start, middle and finish pictures; F12 passes its own
    // folder instead.
    if (dir.empty() || Renderer::isNull()) return;
    std::error_code ec;
    // The error code overload keeps a folder that can't be created from throwing.
    std::filesystem::create_directories(dir, ec);
    char name[96];
    // The counter is raised first and levels are shown from 1, so the first picture of level 0 is
    // shot_001_level01_start.png.
    std::snprintf(name, sizeof name, "/shot_%03d_level%02d_%s.png", ++shotCount_, GameStateData::level + 1, what.c_str());
    // There is one slot: a later request before the hook runs replaces this one.
    pendingShot_ = dir + name;
}

void RaceFlow::LogDriving() {
    const double now = Time::realtimeAsDouble();
    // The initial -1 lets the first line through at once; after that lines are at least 0.5 s
    // apart.
    if (lastDriveLog_ >= 0 && now - lastDriveLog_ < 0.5) return;
    Game_SceneCtrl* ctrl = Game_SceneCtrl::InstanceIfAny();
    CarRace* player = ctrl ? ctrl->player.get() : nullptr;
    if (!player || !player->carMover || !player->sPath) return;
    lastDriveLog_ = now;
    const CarMover& car = *player->carMover;
    // Sideways distance from the track's centre line, right positive.
    float lateral = 0;
    // Projecting the offset onto the projector's right vector drops the distance along the track
    // and the height. Without a projector the value stays 0.
    if (Transform* projector = player->sPath->CurrentProjector())
        lateral = glm::dot(car.transform().position() - projector->position(), projector->right());
    const InputControl* input = InputControl::Instance();
    char line[200];
    std::snprintf(line, sizeof line, "drive: %.0f km/h, lateral %+.2f m, target %+.2f m, progress %.1f%%, throttle %s%s",
                  double(car.currentSpeed), double(lateral), double(car.targetNextPositionX),
                  100.0 * double(player->sPath->GetCurrentProgress()), input->isAccelerating ? "on" : "off",
                  car.isNitrogen ? ", nitro" : "");
    Log::Info(line);
}

}  // namespace nl
