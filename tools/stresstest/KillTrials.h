#pragma once
// Kill trials: the game plays and saves while it is killed with SIGKILL at random moments. The
// game keeps a journal of every commit it makes to prefs.db (`--commit-journal`); after each kill
// the record that loads must equal the state after the last commit of the journal, or, when the
// kill cut that commit short, the state before it.

#include <cstdint>
#include <string>

namespace nl::stress {

struct KillTally {
    int ok = 0;          ///< the record is as after the game's last commit (or as before, when it made none)
    int rolledBack = 0;  ///< the kill cut the last commit short and the record is as before it
    int torn = 0;        ///< the record is as after no commit of the journal
    int lost = 0;        ///< the record cannot be read, or a commit that had landed is gone
    int commits = 0;     ///< commits the games journaled in all
};

/// Runs `trials` kills of `game` on `dataDir` (emptied first). Prints one line per bad trial and
/// the tally.
KillTally RunKillTrials(const std::string& game, const std::string& dataDir, int trials, uint32_t seed);

}  // namespace nl::stress
