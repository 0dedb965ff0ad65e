#pragma once
// Drives the player's car the way a steady player would: throttle held, the lateral input
// steering back toward the track's centre line (harder the farther out), nitro spread over the
// race while the stock allows, and the HUD's reset when the car has made no headway for 5 s.
// Call Drive() once per frame before the frame runs, while the race is on.

#include <functional>

namespace nl {

class Game_SceneCtrl;

class RaceAutopilot {
public:
    /// Nitro charges the autopilot plans to spend in one race (spread from 15 % to 85 % of the track).
    int plannedNitro = 1;
    /// Fires one nitro charge; true when it was used (default: the HUD nitro button's own action).
    std::function<bool()> fireNitro;

    /// One frame of driving; does nothing without a player car.
    void Drive(Game_SceneCtrl& ctrl);
    /// Forgets the last race (call at a race start).
    void Reset();

private:
    double stuckSince_ = -1;
    float stuckProgress_ = 0;
    int nitroUsed_ = 0;
};

}  // namespace nl
