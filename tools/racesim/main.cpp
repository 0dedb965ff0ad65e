// racesim: loads level scenes headless, lets the race controller set them up, starts the race and
// drives the player's car with the autopilot in frames of exactly 1/60 s.
//
//     racesim [--level N | --level A-B | --all] [--seed S | --seeds A-B] [--jobs N] [--json]
//             [--limit SECONDS] [--after SECONDS] [--scenery] [--driver autopilot|hold|lazy|nitro]
//             [--trace FILE]
//     racesim --career N [--seed S] [--adverts] [--level N | --level A-B] [--json]
//     racesim --replay TAPE [--trace FILE] [--json]
//
// Every race runs in a fresh engine, so a race gives the same result alone, inside --all or in a
// sweep on any number of jobs. With more than one seed a summary per level follows the races.
// Timing (race loops and the whole process) goes to stderr with --json, as the JSON lines repeat
// exactly. Exit code 1 when the player did not finish a race, 2 on bad arguments or content.
// --career plays levels 1..N in order through the saved-record rules with garage visits between
// the races (Career.h): one line per race, then the last level raced with a new car and with the
// career's car. Headless races skip the render-only scenery; --scenery builds it anyway (the
// races come out the same). --driver picks who drives the player's car (PlaytestDriver.h): the
// autopilot by default, or a model of a person; every race notes the loops entered and completed,
// the falls off the road, the opponents' shoves and the HUD's place at the crossing (RaceWatch.h),
// and a sweep ends with the totals a playtest is judged by. --trace writes one race's
// frame-by-frame trace (FrameTrace.h), the exact state of every rigid body, for finding where two
// builds part. --replay races a tape the game recorded (nitroloop --record) again and says whether
// it finished in the same frame and place (exit code 1 if not).

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <sys/resource.h>

#include "Career.h"
#include "FrameTrace.h"
#include "race/RaceTape.h"
#include "session/ReplaySession.h"
#include "RaceSweep.h"
#include "platform/core/Log.h"
#include "platform/headless/Harness.h"
#include "sdk/AppConfig.h"
#include "sdk/AppConfigAsset.h"
#include "session/PlaytestDriver.h"
#include "session/RaceSession.h"
#include "world/LevelBuilder.h"
#include "world/RaceContent.h"

using namespace nl;

namespace {

void Usage() {
    std::fprintf(stderr,
                 "usage: racesim [--level N | --level A-B | --all] [--seed S | --seeds A-B] [--jobs N] [--json]\n"
                 "               [--limit SECONDS] [--after SECONDS] [--recipes DIR] [--build-in-memory]\n"
                 "               [--scenery] [--driver %s] [--trace FILE]\n"
                 "       racesim --career N [--seed S] [--adverts] [--level N | --level A-B] [--json]\n"
                 "       racesim --replay TAPE [--trace FILE] [--json]\n",
                 PlaytestDriver::Names());
}

bool ParseInt(const char* s, long& out) {
    char* end = nullptr;
    out = std::strtol(s, &end, 10);
    return end && *end == 0 && end != s;
}

// "N" or "A-B" with A <= B.
bool ParseRange(const char* s, long& first, long& last) {
    const std::string text = s;
    const size_t dash = text.find('-', 1);
    if (dash == std::string::npos) return ParseInt(s, first) && (last = first, true);
    return ParseInt(text.substr(0, dash).c_str(), first) && ParseInt(text.substr(dash + 1).c_str(), last) &&
           first <= last;
}

int RunCareer(const RaceContent& content, int races, uint32_t seed, bool adverts, float limit,
              const std::string& contentRoot, bool json, int compareFirst, int compareLast) {
    Career::Options o;
    o.compareFirst = compareFirst;
    o.compareLast = compareLast;
    o.races = races;
    o.seed = seed;
    o.adverts = adverts;
    o.limitSeconds = limit;
    o.contentRoot = contentRoot;
    if (!json)
        std::printf("%-4s %-5s %-5s %7s %6s %6s %6s %4s %-5s %4s %-4s %-11s %-11s %s\n", "race", "level", "place", "time_s",
                    "reward", "spent", "coins", "buys", "car", "star", "max", "counters", "expLvs", "figures (ctl/top/acc)");
    auto triple = [](const std::array<int, 3>& a) {
        return std::to_string(a[0]) + "/" + std::to_string(a[1]) + "/" + std::to_string(a[2]);
    };
    std::string error;
    double newTotal = 0, careerTotal = 0;
    int newWins = 0, careerWins = 0, levels = 0;
    bool header = false;
    const bool ok = Career::Run(
        content, o,
        [&](const Career::Race& r) {
            if (json) {
                std::printf("%s\n", Career::Json(r).c_str());
            } else {
                const std::string car = std::to_string(r.car) + (r.nextCar != r.car ? ">" + std::to_string(r.nextCar) : "");
                std::printf("%-4d %-5d %-5s %7.2f %6d %6d %6d %4d %-5s %4d %-4s %-11s %-11s %s\n", r.race, r.level,
                            r.finished ? std::to_string(r.place).c_str() : "DNF", r.time, r.reward, r.spent, r.coins, r.bought,
                            car.c_str(), r.star, r.isMax ? "yes" : "", triple(r.counters).c_str(), triple(r.expLvs).c_str(),
                            triple(r.figures).c_str());
            }
            std::fflush(stdout);
        },
        [&](const Career::Comparison& c) {
            newTotal += c.newCarTime;
            careerTotal += c.careerCarTime;
            newWins += c.newCarPlace == 1;
            careerWins += c.careerCarPlace == 1;
            ++levels;
            if (json) {
                std::printf("%s\n", Career::Json(c).c_str());
            } else {
                if (!header) std::printf("\nevery level with a new car and with the career's car %d:\n%-5s %10s %9s %10s %9s\n",
                                         c.careerCar, "level", "new_s", "new_place", "career_s", "career_place");
                header = true;
                std::printf("%-5d %10.2f %9d %10.2f %9d\n", c.level, c.newCarTime, c.newCarPlace, c.careerCarTime, c.careerCarPlace);
            }
            std::fflush(stdout);
        },
        error);
    if (!ok) {
        std::fprintf(stderr, "racesim: %s\n", error.c_str());
        return 2;
    }
    std::fprintf(json ? stderr : stdout,
                 "career: %d levels raced again: a new car %.1f s in all (%d wins), the career's car %.1f s (%d wins), "
                 "%.0f %% of the time\n",
                 levels, newTotal, newWins, careerTotal, careerWins, newTotal > 0 ? 100.0 * careerTotal / newTotal : 0.0);
    return 0;
}

// --replay: a tape the game recorded, raced again; the same finish frame and place or exit code 1.
int RunReplay(const std::string& path, const std::string& tracePath, bool json) {
    std::string error;
    std::optional<RaceTape> tape = RaceTape::Load(path, error);
    if (!tape) {
        std::fprintf(stderr, "racesim: %s\n", error.c_str());
        return 2;
    }
    Harness h;
    FrameTrace trace;
    if (!tracePath.empty() && !trace.Open(tracePath)) return 2;
    const ReplaySession::Result r = ReplaySession::Run(*tape, RaceSession::GeneratedContentDir(), [&](int frame, double t) {
        if (!tracePath.empty()) trace.Write(frame, t);
    });
    const bool same = r.ran && r.finishFrame == tape->finishFrame && r.place == tape->place;
    if (json)
        std::printf("{\"replay\": \"%s\", \"level\": %d, \"finish_frame\": %d, \"place\": %d, \"recorded_finish_frame\": %d, "
                    "\"recorded_place\": %d, \"same\": %s}\n",
                    path.c_str(), tape->level, r.finishFrame, r.place, tape->finishFrame, tape->place, same ? "true" : "false");
    else
        std::printf("replay of %s (level %d): finished in frame %d, place %d; recorded: frame %d, place %d: %s\n", path.c_str(),
                    tape->level, r.finishFrame, r.place, tape->finishFrame, tape->place, same ? "the same" : "DIFFERENT");
    if (!r.fault.empty()) std::fprintf(stderr, "racesim: the replay parted from the tape: %s\n", r.fault.c_str());
    return same ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const auto process0 = std::chrono::steady_clock::now();
    long levelFirst = 1, levelLast = 1, seedFirst = 1, seedLast = 1, limit = 180, after = 0;
    long jobs = RaceSweep::UsableCores();
    bool all = false, json = false, builder = false, adverts = false, levelGiven = false;
    long career = 0;
    std::string recipes = RaceContent::DefaultDir();
    PlaytestDriver::Model driver = PlaytestDriver::Model::Autopilot;
    std::string tracePath, replayPath;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&](long& v) { return i + 1 < argc && ParseInt(argv[++i], v); };
        auto range = [&](long& first, long& last) { return i + 1 < argc && ParseRange(argv[++i], first, last); };
        if (a == "--level") {
            if (!range(levelFirst, levelLast) || levelFirst < 1) return Usage(), 2;
            levelGiven = true;
        } else if (a == "--seed" || a == "--seeds") {
            if (!range(seedFirst, seedLast) || seedFirst < 0 || seedLast > long(UINT32_MAX)) return Usage(), 2;
        } else if (a == "--jobs") {
            if (!next(jobs) || jobs < 1) return Usage(), 2;
        } else if (a == "--limit") {
            if (!next(limit) || limit <= 0) return Usage(), 2;
        } else if (a == "--after") {
            if (!next(after) || after < 0) return Usage(), 2;
        } else if (a == "--recipes" && i + 1 < argc) {
            recipes = argv[++i];
        } else if (a == "--career") {
            if (!next(career) || career < 1) return Usage(), 2;
        } else if (a == "--driver" && i + 1 < argc) {
            const auto model = PlaytestDriver::FromName(argv[++i]);
            if (!model) {
                std::fprintf(stderr, "racesim: no driver \"%s\" (%s)\n", argv[i], PlaytestDriver::Names());
                return Usage(), 2;
            }
            driver = *model;
        } else if (a == "--adverts") {
            adverts = true;
        } else if (a == "--all") {
            all = true;
        } else if (a == "--build-in-memory") {
            builder = true;
        } else if (a == "--json") {
            json = true;
        } else if (a == "--replay" && i + 1 < argc) {
            replayPath = argv[++i];
        } else if (a == "--trace" && i + 1 < argc) {
            tracePath = argv[++i];
        } else if (a == "--scenery") {
            LevelBuilder::SetSceneryWhenHeadless(true);
        } else if (a == "--help") {
            Usage();
            return 0;
        } else {
            Usage();
            return 2;
        }
    }
    Log::SetEcho(std::getenv("NL_RACESIM_LOG") != nullptr);
    // Analytics and adverts go to the SDK's test channel.
    Nimbo::AppConfigAsset channel;
    channel.CHANNEL = Nimbo::AppChannel::Test;
    Nimbo::AppConfig::SetAsset(channel);
    if (!replayPath.empty()) return RunReplay(replayPath, tracePath, json);
    RaceContent content;
    std::string error;
    if (!content.Load(recipes, error)) {
        std::fprintf(stderr, "racesim: %s\n", error.c_str());
        return 2;
    }
    // The generated level scenes and car models of this build; built in memory without them.
    const std::string contentRoot = builder ? std::string() : RaceSession::GeneratedContentDir();
    // With --career, --level narrows the levels raced again after it (default: all).
    if (career > 0)
        return RunCareer(content, int(career), uint32_t(seedFirst), adverts, float(limit), contentRoot, json,
                         all || !levelGiven ? 1 : int(levelFirst), all || !levelGiven ? 1 << 30 : int(levelLast));
    std::vector<int> levels;
    for (const auto& l : content.levels)
        if (all || (l.level >= levelFirst && l.level <= levelLast)) levels.push_back(l.level);
    if (levels.empty()) {
        std::fprintf(stderr, "racesim: no level %ld%s\n", levelFirst,
                     levelLast != levelFirst ? ("-" + std::to_string(levelLast)).c_str() : "");
        return 2;
    }
    const bool sweep = seedLast > seedFirst;
    if (!tracePath.empty() && (levels.size() != 1 || sweep)) {
        std::fprintf(stderr, "racesim: --trace follows one race: give one --level and one --seed\n");
        return 2;
    }
    const std::vector<RaceSweep::Task> tasks = RaceSweep::Tasks(levels, uint32_t(seedFirst), uint32_t(seedLast));
    const RaceSweep::RunOne runOne = [&](const RaceSweep::Task& task) {
        RaceSweep::Outcome o;
        o.task = task;
        Harness h;
        RaceSession session;
        session.driver = driver;
        // The nitro player has a few charges to fire (a new player's stock after the nitro offers).
        if (driver == PlaytestDriver::Model::Nitro) session.nitroStock = 3;
        o.setUp = session.Setup(content, task.level, task.seed, 0, contentRoot);
        FrameTrace trace;
        if (!tracePath.empty()) {
            if (!trace.Open(tracePath)) o.setUp = false;
            session.onFrame = [&trace](int frame, double seconds) { trace.Write(frame, seconds); };
        }
        if (o.setUp) o.result = session.Run(float(limit), float(after));
        o.result.level = task.level;
        return o;
    };
    std::vector<RaceSweep::Outcome> outcomes;
    const bool ran = RaceSweep::Run(tasks, int(jobs), runOne, outcomes, error);

    if (!json)
        std::printf("%-5s %-6s %-8s %-5s %8s %8s %7s %6s %8s %6s %9s %8s %8s %3s %7s %5s %5s %6s\n", "level", "seed", "finished",
                    "place", "sim_s", "wall_s", "frames", "deaths", "rebirths", "opps", "opps_done", "sim/wall", "below_m",
                    "hud", "crossed", "loops", "falls", "shoves");
    bool allFinished = ran, setUp = true;
    double simTotal = 0, loopTotal = 0;
    for (const RaceSweep::Outcome& o : outcomes) {
        const RaceSession::Result& r = o.result;
        if (!o.setUp) {
            std::fprintf(stderr, "racesim: level %d (seed %u) could not be set up\n", o.task.level, o.task.seed);
            setUp = false;
            continue;
        }
        allFinished = allFinished && r.finished;
        simTotal += r.sim_seconds;
        loopTotal += r.wall_seconds;
        if (json)
            std::printf("%s\n", RaceSweep::Json(o, sweep).c_str());
        else
        {
            const RaceWatch::Figures& f = r.playtest;
            char loops[16];
            std::snprintf(loops, sizeof loops, "%d/%d", f.loopsCompleted, f.loopsEntered);
            std::printf("%-5d %-6u %-8s %-5d %8.2f %8.3f %7d %6d %8d %6d %9d %8.0f %8.2f %3d %7d %5s %5d %6d\n", r.level,
                        o.task.seed, r.finished ? "yes" : "NO", r.place, r.sim_seconds, r.wall_seconds, r.frames, r.deaths,
                        r.rebirths, r.opponents, r.opponents_finished,
                        r.wall_seconds > 0 ? r.sim_seconds / r.wall_seconds : 0.0, r.lowestBelowRoad, f.hudPlace, f.crossingPlace, loops,
                        f.falls, f.shoves);
        }
        for (int i = 0; !json && i < r.hoverCount; ++i) {
            const auto& hv = r.hovers[size_t(i)];
            std::printf("      hover %d: finished %-3s time %7.2f rank %d resets %d (falls %d, crashes %d) below_m %.2f "
                        "end: %s, %.2f m off the route\n",
                        i, hv.finished ? "yes" : "NO", hv.time, hv.rank, hv.falls + hv.crashes, hv.falls, hv.crashes,
                        hv.belowRoad, hv.endBelowRoad ? "BELOW the road" : "on the road", hv.endOffRoute);
        }
    }
    if (sweep) {
        const auto summaries = RaceSweep::Summarise(outcomes);
        if (!json)
            std::printf("\n%-5s %5s %8s %11s %10s %22s %9s %7s %7s %8s %5s %6s %9s %8s %8s\n", "level", "runs", "finished",
                        "place", "mean", "race time min/med/max", "rebirths", "deaths", "loops", "loop_kmh", "falls",
                        "fall_s", "offroad_s", "shoves", "hud!=won");
        for (const RaceSweep::Summary& s : summaries) {
            if (json) {
                std::printf("%s\n", RaceSweep::Json(s).c_str());
            } else {
                char places[16];
                std::snprintf(places, sizeof places, "%d-%d", s.placeMin, s.placeMax);
                char loops[16];
                std::snprintf(loops, sizeof loops, "%d/%d", s.loopsCompleted, s.loopsEntered);
                std::printf("%-5d %5d %7.0f%% %11s %10.2f %7.1f %6.1f %7.1f %9d %7d %7s %8.0f %5d %6.2f %9.2f %8d %8d\n", s.level,
                            s.runs, s.runs ? 100.0 * s.finished / s.runs : 0.0, places, s.placeMean, s.timeMin,
                            s.timeMedian, s.timeMax, s.rebirths, s.deaths, loops, s.loopSpeedMin, s.falls,
                            s.fallSecondsMax, s.offRoadSecondsMax, s.shoves, s.placeMismatches);
            }
        }
    }
    // The totals a playtest is judged by.
    {
        int races = 0, finished = 0, entered = 0, completed = 0, falls = 0, earlyFalls = 0, shoves = 0, mismatches = 0;
        float fallMax = 0, offRoadMax = 0;
        std::vector<int> placeCount;
        for (const RaceSweep::Outcome& o : outcomes) {
            if (!o.setUp) continue;
            const RaceSession::Result& r = o.result;
            const RaceWatch::Figures& f = r.playtest;
            ++races;
            entered += f.loopsEntered;
            completed += f.loopsCompleted;
            falls += f.falls;
            if (o.task.level <= 3) earlyFalls += f.falls;
            fallMax = std::max(fallMax, f.fallSecondsMax);
            offRoadMax = std::max(offRoadMax, f.offRoadSecondsMax);
            shoves += f.shoves;
            if (!r.finished) continue;
            ++finished;
            if (f.hudPlace != r.place || f.crossingPlace != r.place) ++mismatches;
            if (int(placeCount.size()) < r.place) placeCount.resize(size_t(r.place), 0);
            if (r.place >= 1) ++placeCount[size_t(r.place - 1)];
        }
        std::string places;
        int spread = 0;
        for (size_t i = 0; i < placeCount.size(); ++i) {
            places += (i ? " " : "") + std::to_string(placeCount[i]);
            spread += placeCount[i] > 0;
        }
        const double n = std::max(1, races);
        std::fprintf(json ? stderr : stdout,
                     "playtest (%s): %d/%d finished; loops %d/%d completed; falls %d (%.2f per race, %d on levels 1-3, "
                     "longest %.2f s; longest off the road %.2f s); shoves %d (%.2f per race); HUD place at the crossing or crossing order != place paid in %d; places "
                     "1st.. %s (%d places)\n",
                     PlaytestDriver::Name(driver), finished, races, completed, entered, falls, falls / n, earlyFalls,
                     fallMax, offRoadMax, shoves, shoves / n, mismatches, places.c_str(), spread);
    }
    std::fflush(stdout);
    const double process = std::chrono::duration<double>(std::chrono::steady_clock::now() - process0).count();
    const int used = std::max(1, std::min(int(jobs), int(tasks.size())));
    // Processor time of this process and its workers: the figure a busy machine does not blur.
    double cpu = 0;
    for (int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
        rusage u{};
        if (getrusage(who, &u) == 0)
            cpu += double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + 1e-6 * double(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
    }
    std::fprintf(json ? stderr : stdout,
                 "total: %zu races, %.1f s simulated; race loops %.2f s (%.0fx real time per job), whole process "
                 "%.2f s on %d job%s (%.0fx real time), %.2f s of processor time (%.0fx per processor second)\n",
                 outcomes.size(), simTotal, loopTotal, loopTotal > 0 ? simTotal / loopTotal : 0.0, process, used,
                 used == 1 ? "" : "s", process > 0 ? simTotal / process : 0.0, cpu, cpu > 0 ? simTotal / cpu : 0.0);
    if (!ran) std::fprintf(stderr, "racesim: %s\n", error.c_str());
    if (!setUp) return 2;
    return allFinished ? 0 : 1;
}
