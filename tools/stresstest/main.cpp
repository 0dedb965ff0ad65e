// stresstest: the real game under stress.
//
//     stresstest kill --game PATH [--trials N] [--seed S] [--data-dir DIR]
//         kills the game with SIGKILL at random moments while it plays and saves; after each kill
//         the record must be as after the last commit the game journaled, or as before it when the
//         kill cut that commit short. Exit code 1 when a trial tore or lost it.
//     stresstest soak --game PATH [--races N] [--race-limit SECONDS] [--data-dir DIR] [--curve FILE]
//         N races in one game process; memory after race 5, 100 and N (and after every race in
//         the CSV file given with --curve), file sizes. A race that
//         takes longer than the limit of wall time (120 s) stops the soak. Exit code 1 when the
//         memory grew by more than 10 % or the game did not finish them.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "KillTrials.h"
#include "Soak.h"

using namespace nl::stress;

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: stresstest kill|soak --game PATH [--trials N] [--races N] [--race-limit S] [--seed S] [--data-dir DIR] [--curve FILE]\n");
        return 2;
    }
    const std::string mode = argv[1];
    std::string game, curve, dataDir = (std::filesystem::temp_directory_path() / "nl_stresstest").string();
    long trials = 1000, races = 100, seed = 1, raceLimit = 120;
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        const char* v = argv[i + 1];
        if (a == "--game") game = v;
        else if (a == "--data-dir") dataDir = v;
        else if (a == "--curve") curve = v;
        else if (a == "--trials") trials = std::strtol(v, nullptr, 10);
        else if (a == "--races") races = std::strtol(v, nullptr, 10);
        else if (a == "--race-limit") raceLimit = std::strtol(v, nullptr, 10);
        else if (a == "--seed") seed = std::strtol(v, nullptr, 10);
        else {
            std::fprintf(stderr, "stresstest: unknown argument %s\n", a.c_str());
            return 2;
        }
    }
    if (game.empty() || trials <= 0 || races <= 0 || raceLimit <= 0) {
        std::fprintf(stderr, "stresstest: --game PATH is needed, and counts above 0\n");
        return 2;
    }
    if (mode == "kill") {
        const KillTally t = RunKillTrials(game, dataDir, int(trials), uint32_t(seed));
        return t.torn == 0 && t.lost == 0 && t.ok > 0 && t.commits > 0 ? 0 : 1;
    }
    if (mode == "soak") {
        const SoakResult r = RunSoak(game, dataDir, int(races), int(raceLimit), curve);
        const bool steady = r.residentAfter5 > 0 && double(r.residentAtEnd) <= 1.1 * double(r.residentAfter5);
        return r.exitCode == 0 && r.races == races && steady ? 0 : 1;
    }
    std::fprintf(stderr, "stresstest: the mode is kill or soak, not %s\n", mode.c_str());
    return 2;
}
