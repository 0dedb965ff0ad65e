#pragma once
// A recorded race: what the race began with and the player's input, frame by frame, as the
// player's car and the race controller took it. Played back (RaceTapeDeck) from the same start in
// the game or in racesim, it gives the same race to the frame and the bit.
//
// The file is JSON lines: a header object, then one object per frame from the race scene's
// arrival (frame 0):
//     {"t": "0x0p+0"}                 time scale of the frame, when not 1 (a paused race)
//     {"a": "110", "s": ["0x1p-3"]}   the throttle reads (1: finger down) and lane reads, in order
//     {"c": "S"}                      commands the controller carried out: S start, N nitro, R reset
// Floats are hexadecimal, so they read back exactly.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace nl {

class RaceTape {
public:
    struct Frame {
        float timeScale = 1;
        std::string accelerating;   ///< one '0' / '1' per read
        std::vector<float> shifts;  ///< one per read
        std::string commands;       ///< 'S', 'N', 'R' in the order carried out
    };
    int level = 0;               ///< 1-based level raced
    Engine::Clock clock;         ///< the engine's clocks when the race scene arrived
    std::string random;          ///< the game's random generator's state then (std::mt19937 text)
    std::string player;          ///< the player record then (its saved JSON)
    std::string common;          ///< the common record then (its saved JSON)
    std::vector<Frame> frames;
    int finishFrame = -1;        ///< frame the player finished in (-1: did not)
    int place = 0;               ///< finishing place (0: did not finish)

    /// Writes the tape to `path`; false with `error`.
    bool Save(const std::string& path, std::string& error) const;
    /// Reads a tape; std::nullopt with `error` naming the line when the file is not one.
    static std::optional<RaceTape> Load(const std::string& path, std::string& error);
};

}  // namespace nl
