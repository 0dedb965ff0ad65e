#pragma once
// The desktop build's way through the game until the screens exist: load the level of the
// saved progress, start the race on a tap of the race's touch surface, Space, Return, W, Up or a
// controller's A (or at once with the autopilot), and after the finish pay the place reward,
// advance the saved level and load the next race on the next such press — what the main view's
// start tap and the settlement view's continue do. Counts finished races for --races, saves
// screenshots (F12 into --screenshot-dir or the data folder's "screenshots"; with the autopilot
// and --screenshot-dir also at each race's start, middle and finish) and, with --drive-log,
// logs the player's car twice a second.

#include <string>

#include "platform/core/Component.h"
#include "platform/core/ObjRef.h"
#include "platform/input/PointerEvent.h"
#include "race/RaceAutopilot.h"
#include "race/UIEventSystems.h"

namespace nl {

class RaceFlow : public Behaviour {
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
    /// True once done and the last finish has been shown for a moment.
    bool readyToQuit() const;
    /// True when no level scene or no car for the player could be loaded: the game cannot go on.
    bool failed() const;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnReady();
    void OnFinished();
    void Settle();
    void Continue();
    void Screenshot(const std::string& what, const std::string& dir);
    void Screenshot(const std::string& what) { Screenshot(what, screenshotDir); }
    void OnStartTap(const PointerEvent& e);
    void HookTouchSurface();
    void LogDriving();

    RaceAutopilot pilot_;
    bool startRequested_ = false;
    bool raceCounted_ = false;
    bool continuing_ = false;  // the next scene is on its way
    bool midShot_ = false;
    bool finishShot_ = false;
    std::string pendingShot_;  // taken after this frame's drawing
    int renderHook_ = -1;
    double readySince_ = -1;   // real time the race became ready to start
    double finishedAt_ = -1;   // real time of the finish
    int racesFinished_ = 0;
    int shotCount_ = 0;
    ObjRef<UIEventSystems> surface_;  // the race's touch surface carrying the start tap
    double lastDriveLog_ = -1;
};

}  // namespace nl
