#pragma once
// The races of one racesim call: every level of the list with every seed of the range, each in
// a fresh engine (so each result equals its run alone), spread over worker processes that take
// the next race from a shared counter. Results come back in task order whatever the number of
// jobs; the per-level summary is what a designer reads after changing a recipe.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "session/RaceSession.h"

namespace nl {

class RaceSweep {
public:
    struct Task {
        int level = 0;
        uint32_t seed = 0;
    };
    struct Outcome {
        Task task;
        bool setUp = false;  ///< false: the level could not be set up (the result is empty)
        RaceSession::Result result;
    };
    /// Across the seeds of one level.
    struct Summary {
        int level = 0;
        int runs = 0;
        int finished = 0;
        int placeMin = 0, placeMax = 0;
        double placeMean = 0;
        std::vector<int> places;  ///< finishes per place, 1st first
        double timeMin = 0, timeMedian = 0, timeMax = 0;  ///< race time of the finished runs, s
        int rebirths = 0, rebirthsMax = 0;
        int deaths = 0;
        // The playtester's notes, summed over the runs.
        int loopsEntered = 0, loopsCompleted = 0;
        float loopSpeedMin = 0;       ///< lowest speed inside a loop, km/h (0: none entered)
        int falls = 0;
        float fallSecondsMax = 0;     ///< longest fall before its rebirth, s
        float offRoadSecondsMax = 0;  ///< longest time off the road, however it ended, s
        int shoves = 0;
        int contacts = 0;
        int placeMismatches = 0;      ///< finished runs whose paid place differs from the HUD's
    };
    using RunOne = std::function<Outcome(const Task&)>;

    /// The cores this process may run on (its affinity mask, so `taskset` counts): the default
    /// number of jobs.
    static int UsableCores();
    /// Every level with every seed from `firstSeed` to `lastSeed`, level-major.
    static std::vector<Task> Tasks(const std::vector<int>& levels, uint32_t firstSeed, uint32_t lastSeed);
    /// Runs every task, with `jobs` worker processes when more than one (the caller has started
    /// no threads yet). False with `error` when a worker died or left races unplayed.
    static bool Run(const std::vector<Task>& tasks, int jobs, const RunOne& run, std::vector<Outcome>& out,
                    std::string& error);
    /// One summary per level, in the order the levels first appear.
    static std::vector<Summary> Summarise(const std::vector<Outcome>& outcomes);

    /// One result as a JSON line (no timing: the same race gives the same line, digit for digit).
    static std::string Json(const Outcome& o, bool withSeed);
    static std::string Json(const Summary& s);
};

}  // namespace nl
