#pragma once
// A soak: many races in one game process, its memory read after race 5 and after the last, and
// the sizes of the files it leaves in its data folder.

#include <string>

namespace nl::stress {

struct SoakResult {
    int races = 0;            ///< races finished
    long residentAfter5 = 0;  ///< KiB
    long residentAfter100 = 0;  ///< KiB (0 with fewer races)
    long residentAtEnd = 0;   ///< KiB, after the last race
    int exitCode = -1;
    bool hung = false;  ///< a race did not finish within the limit and the game was stopped
};

/// Plays `races` races on `dataDir` (emptied first) and prints the memory and file sizes. A race
/// that does not finish within `raceLimitSeconds` of wall time stops the soak as hung. With a
/// `curveFile`, the resident memory after every race is written there as CSV (race, KiB).
SoakResult RunSoak(const std::string& game, const std::string& dataDir, int races, int raceLimitSeconds = 120,
                   const std::string& curveFile = {});

}  // namespace nl::stress
