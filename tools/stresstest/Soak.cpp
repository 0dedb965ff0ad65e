/*
 * Runs one child game process through a set number of races and samples its resident memory on the
 * way. The child's output lines drive everything: a loading line updates the scene name kept for
 * the hang message, and a "race finished:" line counts a race, renews the deadline and takes a
 * memory reading. Once the output ends or the deadline passes, the exit code is collected and the
 * summary and file sizes are printed.
 */
#include "Soak.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "ChildGame.h"

namespace nl::stress {

namespace {
namespace fs = std::filesystem;
}

SoakResult RunSoak(const std::string& game, const std::string& dataDir, int races, int raceLimitSeconds,
                   const std::string& curveFile) {
    std::error_code ec;
    // A failed removal is ignored here, but create_directories has no error code argument and
    // throws on failure.
    fs::remove_all(dataDir, ec);
    fs::create_directories(dataDir);
    SoakResult r;
    std::ofstream curve;
    if (!curveFile.empty()) {
        curve.open(curveFile, std::ios::trunc);
        if (!curve) std::fprintf(stderr, "soak: cannot write the memory curve to %s\n", curveFile.c_str());
        else curve << "race,resident_kib\n";
    }
    ChildGame child;
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    // If the start fails, the result keeps its defaults, so exitCode stays -1 with 0 races.
    if (!child.Start(game, {"--seed", "1", "--races", std::to_string(races), "--data-dir", dataDir})) return r;
    std::string line, scene;
    // Every race must finish within the limit of wall time, or the soak stops it as hung.
    auto deadline = Clock::now() + std::chrono::seconds(raceLimitSeconds);
    // Reaching the requested count does not end the loop. The game must also close its output
    // before the deadline set by its last race, or it counts as hung.
    for (;;) {
        // Recomputed for each line, so a game that keeps logging without finishing a race still
        // runs out of time.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0 || !child.ReadLine(line, int(left))) {
            if (left <= 0 || child.TimedOut()) {
                r.hung = true;
                std::printf("soak: race %d did not finish within %d s (%s); the game is stopped\n", r.races + 1,
                            raceLimitSeconds, scene.empty() ? "no scene loaded" : scene.c_str());
                child.Kill();
            }
            break;
        }
        // 20 is the length of the searched text including its space: "GameManager.Loading Track"
        // leaves "Track".
        if (const size_t at = line.find("GameManager.Loading "); at != std::string::npos) scene = line.substr(at + 20);
        if (line.find("race finished:") == std::string::npos) continue;
        ++r.races;
        deadline = Clock::now() + std::chrono::seconds(raceLimitSeconds);
        const long resident = child.ResidentKiB();
        // Flushed per row, so the rows so far survive if the soak is cut short.
        if (curve.is_open()) curve << r.races << ',' << resident << '\n' << std::flush;
        if (r.races == 5) r.residentAfter5 = resident;
        if (r.races == 100) r.residentAfter100 = resident;
        if (r.races == races) r.residentAtEnd = resident;
        if (r.races % 100 == 0) std::printf("  %d races, resident %ld KiB\n", r.races, resident);
    }
    r.exitCode = child.Wait();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("soak: %d races in %.1f s (exit code %d)\n", r.races, seconds, r.exitCode);
    // Growth is relative to race 5: 50000 KiB then and 52000 at the end prints +4.0 %.
    if (r.residentAfter5 > 0)
        std::printf("resident memory: %ld KiB after race 5, %ld KiB after race 100, %ld KiB after race %d (%+.1f %%)\n",
                    r.residentAfter5, r.residentAfter100, r.residentAtEnd, r.races,
                    100.0 * double(r.residentAtEnd - r.residentAfter5) / double(r.residentAfter5));
    for (const char* name : {"prefs.db", "prefs.db-wal", "log.txt", "log.txt.1", "analytics.jsonl", "analytics.jsonl.1"}) {
        const fs::path p = fs::path(dataDir) / name;
        if (fs::exists(p, ec)) std::printf("  %-18s %10ju bytes\n", name, uintmax_t(fs::file_size(p, ec)));
        else std::printf("  %-18s %10s\n", name, "-");
    }
    return r;
}

}  // namespace nl::stress
