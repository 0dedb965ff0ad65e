#pragma once
// What a playtester writes down about one race, read from the race's own state after every frame:
// the loops the player's car entered and came out of (and how slow it got in them), its falls off
// the road (rebirths that were neither a deadly crash nor a reset) and how long each took from
// leaving the road to the rebirth, the longest time off the road however it ended, the opponent contacts that moved it sideways more than 1 m
// away from its own lane, and the place the HUD showed when it crossed the finish beside the place
// it crossed the line in (1 + the opponents over the line before it).

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ObjRef.h"
#include "platform/spline/SplineComputer.h"

namespace nl {

class Game_SceneCtrl;
class CarMover;

class RaceWatch {
public:
    /// The figures of one race (plain data: they cross process boundaries as bytes).
    struct Figures {
        int loopsEntered = 0;
        int loopsCompleted = 0;     ///< came out of the loop's exit without a rebirth
        float loopSpeedMin = 0;     ///< lowest speed inside a loop entered, km/h (0: no loop)
        float loopExitSpeedMin = 0; ///< lowest speed 15 m past a loop's exit, km/h (0: none)
        int falls = 0;              ///< rebirths after leaving the road (not a crash, not a reset)
        float fallSecondsMax = 0;   ///< longest time from leaving the road to the rebirth, s
        float offRoadSecondsMax = 0;  ///< longest time off the road, back on it by itself or reborn, s
        int contacts = 0;           ///< contacts with opponents
        int shoves = 0;             ///< contacts that moved the car > 1 m sideways off its lane
        float shoveMaxM = 0;        ///< the largest such move, m
        int hudPlace = 0;           ///< the place the HUD showed as the car crossed (0: no finish)
        int crossingPlace = 0;      ///< 1 + the opponents that had crossed the line before it
    };

    /// Starts watching the race of `ctrl`; `loops` are the loops' (entry, exit) track fractions,
    /// `roadWidth` the road's width in m.
    void Begin(Game_SceneCtrl& ctrl, std::vector<std::pair<double, double>> loops, float roadWidth);
    /// After every frame; `resets` counts the HUD resets the driver asked for so far.
    void Frame(double now, int resets);
    /// Stops listening (the figures stay).
    void End();
    ~RaceWatch();

    Figures figures;

private:
    void OnProgress(float fraction, int rank);

    Game_SceneCtrl* ctrl_ = nullptr;
    ObjRef<CarMover> car_;
    ObjRef<SplineComputer> track_;
    SplineComputer::Hint hint_;
    std::vector<std::pair<double, double>> loops_;
    double length_ = 1;         // track length, m
    float halfWidth_ = 8;       // half the road's width, m
    bool listening_ = false;
    int lastRank_ = 0;
    bool finished_ = false;
    int opponentsOver_ = 0;     // opponents over the finish line as of the last frame
    double progress_ = -1;      // last frame's fraction
    int inLoop_ = -1;           // the loop being driven, or -1
    int exitLoop_ = -1;         // the loop whose exit speed is still to be read
    int reborn_ = 0;            // rebirths seen
    int resets_ = 0;            // driver resets seen
    bool deadSeen_ = false;     // a deadly crash since the last rebirth
    double offRoadSince_ = -1;  // when the car left the road (since the last rebirth)
    int contactsSeen_ = 0;
    double shoveUntil_ = -1;    // end of the window after a contact
    float shoveBase_ = 0;       // |offset from lane| at the contact, m
    float shoveMove_ = 0;       // largest growth of it in the window, m
    float shoveLane_ = 0;       // the lane the car held at the contact, m
    ObjRef<Behaviour> probe_;   // the contact probe on the car (the scene owns it)
};

}  // namespace nl
