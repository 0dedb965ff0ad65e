#pragma once
// A soak: many races in one game process, its memory read after race 5 and after the last, and
// the sizes of the files it leaves in its data folder.

#include <string>

namespace nl::stress {

struct SoakResult {
    int races = 0;            ///< races finished
    long residentAfter5 = 0;  ///< KiB
    long residentAtEnd = 0;   ///< KiB, after the last race
    int exitCode = -1;
};

/// Plays `races` races on `dataDir` (emptied first) and prints the memory and file sizes.
SoakResult RunSoak(const std::string& game, const std::string& dataDir, int races);

}  // namespace nl::stress
