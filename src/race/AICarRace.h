#pragma once
// The hover racer: a hover body (RaceBase) pushed by a smoothed thrust along the waypoint marker,
// weaving round the route (every 4 to 5 s its lateral goal follows a sine of time for 0.5 s), with
// a turbo, a finish into the level's parking slot of its rank, and resets: 3 s after a crash into
// a deadly obstacle it goes 5 waypoints on or 10 back at random; 1 s after falling more than 3 m
// below the route it goes 10 back, then 5 on at the next fall, and so on in turn.

#include "platform/core/Routine.h"
#include "race/RaceBase.h"

namespace nl {

class AICarRace : public RaceBase {
public:
    /// Remaining time of the current sine stretch, s.
    float randOffestTime = 0.5f;
    /// When the next sine stretch begins (game time, s).
    float randOffestTimeMax = 0;
    /// The last height test: how far the racer lies below the marker, m.
    float outSideNum = 0;
    /// Direction of the next fall reset: −1 back, +1 on (flips before each one).
    int outside_sign = 1;
    /// Resets so far: falls and crashes.
    int fallResets = 0;
    int crashResets = 0;

    /// `bendFactor` for a racer of speed multiplier `raceSpeed`.
    static float BendFactorFor(float raceSpeed);
    /// The weave push direction for a lateral position and goal (m): 0 inside the 0.5 m dead
    /// band, else the sign of goal − lateral.
    static float WeaveDirection(float lateral, float goal);
    /// Waypoint a fall reset goes to, for the sign in force (−1 back 10, +1 on 5).
    static int FallResetWaypoint(int accident, int sign);
    /// Waypoint a crash reset goes to for a drawn sign (+1 on 5, −1 back 10).
    static int CrashResetWaypoint(int accident, int sign);

    void RaceInGo() override;
    void EndToPoint() override;
    void Turbo_On() override;
    void Turbo_Off() override;
    void ImpactReset() override;
    void OutsideReset() override;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const Collision& collision) override;
    void OnTriggerEnter(Collider& other) override;

private:
    void OutBoundsJudgment();
    void ShowPart(GameObject* part, bool show);
    void RaceAgain();
    RoutineHandle turboOff_{};
};

}  // namespace nl
