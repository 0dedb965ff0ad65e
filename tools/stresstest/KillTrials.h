#pragma once
// Kill trials: the game plays and saves while it is killed with SIGKILL at random moments; after
// each kill the saved record must load and hold either a whole finish or none of it.

#include <cstdint>
#include <string>

namespace nl::stress {

struct KillTally {
    int ok = 0;          ///< a finish or more landed since the last trial, each whole
    int rolledBack = 0;  ///< no finish of this trial landed: the record is as before it
    int torn = 0;        ///< a reward without its level step (or the other way round)
    int lost = 0;        ///< the record cannot be read, or progress went backwards
};

/// Runs `trials` kills of `game` on `dataDir` (emptied first). Prints one line per bad trial and
/// the tally.
KillTally RunKillTrials(const std::string& game, const std::string& dataDir, int trials, uint32_t seed);

}  // namespace nl::stress
