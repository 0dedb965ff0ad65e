#pragma once
// Records a race's tape (RaceTape) or plays one back. Recording starts when a race scene arrives
// (its controller wakes): the clocks, the random generator and the player's records are noted,
// and from then on every frame's time scale, every throttle and lane read of the player's car and
// every command the race controller carries out (start, nitro, reset). Playing back restores the
// clocks and the generator at the same moment (racesim, a fresh process) and hands the car and the
// controller the tape's reads and commands in place of live input, frame by frame.
//
// Commands reach the controller from the screens at any point of a frame; while a tape records or
// plays, the controller carries them out at one point (its LateUpdate), so both runs see them at
// the same moment.

#include <string>

#include "race/RaceTape.h"

namespace nl {

class RaceTapeDeck {
public:
    enum class Mode { Off, Record, Play };

    /// Records the next race into `path` (written when the player finishes).
    static void Record(const std::string& path);
    /// Plays `tape` back in the next race; `restoreStart` also restores its clocks and random
    /// generator when the race scene arrives (a process that did not run the game up to there).
    static void Play(RaceTape tape, bool restoreStart);
    /// Back to live input; drops what was recorded.
    static void Stop();
    /// Recording a race that has not finished (the game quits mid-race): writes the tape so far,
    /// with no finish, so the race up to there can be replayed. Nothing otherwise.
    static void WriteUnfinished();
    static Mode mode();

    // ---- called by the race ----
    /// The race scene's controller woke (level 1-based): frame 0 of the tape.
    static void SceneArrived(int level);
    /// The player's car reads the throttle (`live`: the finger / key state) and gets the tape's.
    static bool Accelerating(bool live);
    /// The player's car reads the lane input (`live`, screen widths) and gets the tape's.
    static float Shift(float live);
    /// The controller carried out command 'S' (start), 'N' (nitro) or 'R' (reset).
    static void Carried(char command);
    /// Playing: the commands the tape holds for the current frame ("" otherwise).
    static std::string DueCommands();

    // ---- results ----
    /// Frames since the race scene arrived (-1 before).
    static int frame();
    /// The frame the player finished in and the place (-1 / 0 before the finish).
    static int finishFrame();
    static int place();
    /// Playing: why the tape and the race parted (the tape ran out, reads out of step); "" if not.
    static const std::string& fault();
    /// Recording: the tape so far.
    static const RaceTape& tape();
};

}  // namespace nl
