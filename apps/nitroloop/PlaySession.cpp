/*
 * Watches the game's state once a frame and acts on its changes: entering play resets the
 * autopilot's plan, and entering the completed state counts a race. Screenshots are taken in two
 * steps, since Update only notes a path and a render hook saves the picture once the frame is
 * drawn. GameApp polls the session after each frame, and a picture still pending holds back the
 * quit. The screen player exists only with the autopilot, so its uses in Update depend on it being
 * there.
 */
#include "PlaySession.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "data/DataMgr.h"
#include "frame/GameManager.h"
#include "frame/GameStateData.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/device/DeviceInfo.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "race/CarMover.h"
#include "race/CarRace.h"
#include "race/Game_SceneCtrl.h"
#include "race/InputControl.h"
#include "race/PlayerNitro.h"

namespace nl {

namespace {

// Asks for the manager only if there is one, so looking at the state reads as Ingame_None when no
// manager exists.
IngameState State() {
    const GameManager* gm = GameManager::InstanceIfAny();
    return gm ? gm->currentState : IngameState::Ingame_None;
}

}  // namespace

void PlaySession::Start() {
    // Screenshots read the frame once it is drawn and before it is presented.
    renderHook_ = Engine::AddHook(EnginePhase::Render, [this] {
        // Runs on every drawn frame; an empty path means that no picture was asked for.
        if (pendingShot_.empty()) return;
        if (Renderer::Screenshot(pendingShot_, DeviceInfo::ScreenWidth(), DeviceInfo::ScreenHeight()))
            Log::Info("screenshot " + pendingShot_);
        // Cleared even when saving failed; otherwise the save would be tried again each frame and
        // readyToQuit would stay false.
        pendingShot_.clear();
    }, 1500);
    if (autopilot) {
        player_ = std::make_unique<ScreenPlayer>();
        // Passes screenshotDir without F12's fallback, so the autopilot's pictures are saved only
        // when a folder was given.
        player_->screenshot = [this](const std::string& what, GameObject& view) { Screenshot(what, screenshotDir, &view); };
        // The in-race nitro button is pressed like the others; without it shown, the N key's way.
        pilot_.fireNitro = [this] { return player_->Press("MainView", "nitrogenBtn") || PlayerNitro::Fire(); };
    }
}

// Both waits count from the finish, not from the result screen. For a finish at 100 s, a settled
// result lets the run quit from 103 s on; one that settles at 108 s quits at once, and one that
// never settles quits at 115 s. `done` needs a counted race, so finishedAt_ is set by then.
bool PlaySession::readyToQuit() const {
    if (!done() || !pendingShot_.empty()) return false;
    const double now = Time::realtimeAsDouble();
    // The last result has paid and shows its ways on (its picture taken), or it never came.
    const Game_SceneCtrl* ctrl = Game_SceneCtrl::InstanceIfAny();
    const bool settled = ctrl && ctrl->settlementShown && State() == IngameState::Ingame_RepairStation;
    return (settled && now - finishedAt_ >= 3.0) || now - finishedAt_ >= 15.0;
}

bool PlaySession::failed() const {
    const Game_SceneCtrl* ctrl = Game_SceneCtrl::InstanceIfAny();
    // A car's load failure counts only once the controller is ready; a failed scene load counts at
    // once.
    return GameManager::sceneLoadFailed || (ctrl && ctrl->isReady && ctrl->carLoadFailed);
}

// The hook captures `this`, so it must not outlive the session.
void PlaySession::OnDestroy() { Engine::RemoveHook(renderHook_); }

void PlaySession::Update() {
    if (Input::GetKeyDown(KeyCode::F12)) Screenshot("f12", screenshotDir.empty() ? f12Dir : screenshotDir);
    Game_SceneCtrl* ctrl = Game_SceneCtrl::InstanceIfAny();
    const IngameState state = State();
    // True only in the first frame of a new state. Without it a finish would be counted again on
    // each frame the completed state lasts.
    const bool changed = int(state) != lastState_;
    lastState_ = int(state);
    // Cleared when the level's controller is gone, and again at each finish, so the ready line
    // appears once per race.
    if (!ctrl) readyLogged_ = false;
    if (ctrl && ctrl->isReady && state == IngameState::Ingame_None && !readyLogged_) {
        readyLogged_ = true;
        Log::Info(autopilot ? "race ready: the autopilot starts it" : "race ready: tap or press Space to start");
    }
    if (ctrl && state == IngameState::Ingame_Playing && changed) {
        pilot_.Reset();
        const Player_Data* p = DataMgr::Instance().playerData.get();
        // Plans at most two nitros and never more than the player owns: 5 owned gives 2, 1 gives
        // 1, and no player data gives 0.
        pilot_.plannedNitro = p ? std::min(2, p->nitrogen) : 0;
    }
    if (ctrl && state == IngameState::Ingame_CompletedLevel && changed) {
        ++racesFinished_;
        finishedAt_ = Time::realtimeAsDouble();
        readyLogged_ = false;
        // The level is stored from 0 and shown from 1, here as in the screenshot names.
        Log::Info("race finished: level " + std::to_string(GameStateData::level + 1) + ", place " +
                  std::to_string(GameStateData::rank) + ", " + std::to_string(GameStateData::playTime) + " s");
    }
    if (ctrl && state == IngameState::Ingame_Playing) {
        // Comes after the reset above, so the first frame of a race already drives with the new
        // plan.
        if (autopilot) pilot_.Drive(*ctrl);
        if (driveLog) LogDriving();
    }
    if (player_) {
        // After the last wanted race the player only looks at the result.
        player_->pressing = !done();
        player_->Frame();
    }
}

// Only queues the picture; the hook added in Start saves it. The first shot on level index 0 asked
// for by F12 is named shot_001_level01_f12.png.
void PlaySession::Screenshot(const std::string& what, const std::string& dir, GameObject* view) {
    // Leaving before the path is set means that a run without a renderer never has a picture
    // pending to hold back its quit.
    if (dir.empty() || Renderer::isNull()) return;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    char name[96];
    std::snprintf(name, sizeof name, "/shot_%03d_level%02d_%s.png", ++shotCount_, GameStateData::level + 1, what.c_str());
    pendingShot_ = dir + name;
    if (view) WriteWidgets(pendingShot_, *view);
}

// Beside each screen's picture: where its named texts, pictures and buttons are on the screen
// (px, origin bottom-left), so a check of the picture knows where to look.
void PlaySession::WriteWidgets(const std::string& png, GameObject& view) const {
    nlohmann::ordered_json widgets = nlohmann::ordered_json::object();
    for (Graphic* g : view.GetComponentsInChildren<Graphic>()) {
        GameObject& go = g->gameObject();
        const bool named = !go.name().empty() && go.name()[0] == '#';
        // Keeps graphics whose name starts with '#' and those on a button. When a name occurs
        // twice, the first one found is kept.
        if (!named && !go.GetComponent<Button>()) continue;
        auto* rect = dynamic_cast<RectTransform*>(&go.transform());
        if (!rect || widgets.contains(go.name())) continue;
        const Rect r = rect->ScreenRect();
        widgets[go.name()] = {r.x, r.y, r.width, r.height};
    }
    nlohmann::ordered_json doc;
    doc["view"] = view.name();
    doc["screen"] = {DeviceInfo::ScreenWidth(), DeviceInfo::ScreenHeight()};
    doc["widgets"] = widgets;
    // Swaps the last four characters for the new ending, so `png` has to end in ".png":
    // shot_002_level01_x.png gets shot_002_level01_x.json beside it.
    std::ofstream(png.substr(0, png.size() - 4) + ".json") << doc.dump(1) << "\n";
}

void PlaySession::LogDriving() {
    const double now = Time::realtimeAsDouble();
    // The starting value of -1 lets the first line through; after a line at 10.0 s the next comes
    // from 10.5 s on.
    if (lastDriveLog_ >= 0 && now - lastDriveLog_ < 0.5) return;
    Game_SceneCtrl* ctrl = Game_SceneCtrl::InstanceIfAny();
    CarRace* player = ctrl ? ctrl->player.get() : nullptr;
    if (!player || !player->carMover || !player->sPath) return;
    // Set only once a car and its path are found, so a frame without them does not use up the half
    // second.
    lastDriveLog_ = now;
    const CarMover& car = *player->carMover;
    // Sideways distance from the track's centre line, right positive.
    float lateral = 0;
    // Projects the car's offset onto the track's right direction: 1.5 m to the right gives +1.50,
    // the same to the left -1.50. Without a projector the value stays 0.
    if (Transform* projector = player->sPath->CurrentProjector())
        lateral = glm::dot(car.transform().position() - projector->position(), projector->right());
    const InputControl* input = InputControl::Instance();
    char line[200];
    // Progress is scaled by 100 for the percent sign, so 0.25 is logged as 25.0%.
    std::snprintf(line, sizeof line, "drive: %.0f km/h, lateral %+.2f m, target %+.2f m, progress %.1f%%, throttle %s%s",
                  double(car.currentSpeed), double(lateral), double(car.targetNextPositionX),
                  100.0 * double(player->sPath->GetCurrentProgress()), input->isAccelerating ? "on" : "off",
                  car.isNitrogen ? ", nitro" : "");
    Log::Info(line);
}

}  // namespace nl
