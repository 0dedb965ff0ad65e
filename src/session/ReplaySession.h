#pragma once
// A recorded race (RaceTape, written by the game's --record) raced again headless: the level scene
// is loaded from the generated content as the game loads it, the tape restores the clocks, the
// random generator and the player's records of the moment the scene arrived, and the player's car
// and the race controller take the tape's input and commands frame by frame.

#include <functional>
#include <string>

#include "race/RaceTape.h"

namespace nl {

class ReplaySession {
public:
    struct Result {
        bool ran = false;        ///< the scene loaded and the tape played to its end
        int finishFrame = -1;    ///< frame the player finished in (-1: did not)
        int place = 0;           ///< finishing place (0: did not finish)
        int frames = 0;          ///< frames played after the scene arrived
        std::string fault;       ///< where the tape and the race parted, or why it did not run
    };
    /// `contentRoot`: the generated content folder (RaceSession::GeneratedContentDir()).
    /// `onFrame` (may be empty) runs after every frame after the arrival with its number.
    static Result Run(const RaceTape& tape, const std::string& contentRoot,
                      const std::function<void(int frame, double seconds)>& onFrame = {});
};

}  // namespace nl
