#pragma once
// The run's watcher over the game's own way through the levels (the race scene's views and the
// race controller start races, pay and advance): it logs each race's start and finish, counts
// finished races for --races, saves screenshots (F12 into --screenshot-dir or the data folder's
// "screenshots"; with the autopilot and --screenshot-dir also of each screen it presses on),
// drives the car and presses the screens' buttons with the autopilot, and with --drive-log logs
// the player's car twice a second.

#include <memory>
#include <string>

#include "ScreenPlayer.h"
#include "platform/core/Component.h"
#include "race/RaceAutopilot.h"

namespace nl {

class PlaySession : public Behaviour {
public:
    bool autopilot = false;
    /// Quit after this many finished races (0: never).
    int racesWanted = 0;
    std::string screenshotDir;
    /// Where F12 saves when no screenshot folder was given.
    std::string f12Dir;
    /// Log the player's speed, lateral offset and progress twice a second while racing.
    bool driveLog = false;

    /// Races the player has finished this run.
    int racesFinished() const { return racesFinished_; }
    /// True once the wanted number of races has finished.
    bool done() const { return racesWanted > 0 && racesFinished_ >= racesWanted; }
    /// True once done and the last result screen has paid and shown its ways on.
    bool readyToQuit() const;
    /// True when no level scene or no car for the player could be loaded: the game cannot go on.
    bool failed() const;
    /// True once the autopilot gave up waiting for a button (its log line says which and why).
    bool stuck() const { return player_ && !player_->stuck().empty(); }

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Screenshot(const std::string& what, const std::string& dir, GameObject* view = nullptr);
    void LogDriving();
    void WriteWidgets(const std::string& png, GameObject& view) const;

    RaceAutopilot pilot_;
    std::unique_ptr<ScreenPlayer> player_;
    int lastState_ = -1;       // the game state seen last frame
    bool readyLogged_ = false;
    std::string pendingShot_;  // taken after this frame's drawing
    int renderHook_ = -1;
    double finishedAt_ = -1;   // real time of the last finish
    int racesFinished_ = 0;
    int shotCount_ = 0;
    double lastDriveLog_ = -1;
};

}  // namespace nl
