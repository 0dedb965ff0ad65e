#pragma once
// The desktop build's way through the game until the screens exist: load the level of the
// saved progress, start the race on a tap (or at once with the autopilot), and after the
// finish pay the place reward, advance the saved level and load the next race — what the main
// view's start tap and the settlement view's continue do. Counts finished races for --races and
// saves screenshots into --screenshot-dir (F12, and with the autopilot at each race's start,
// middle and finish).

#include <string>

#include "platform/core/Component.h"
#include "race/RaceAutopilot.h"

namespace nl {

class RaceFlow : public Behaviour {
public:
    bool autopilot = false;
    /// Quit after this many finished races (0: never).
    int racesWanted = 0;
    std::string screenshotDir;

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
    void Screenshot(const std::string& what);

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
    int pointerListener_ = -1;
};

}  // namespace nl
