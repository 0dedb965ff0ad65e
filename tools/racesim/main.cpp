// racesim: loads level scenes headless, lets the race controller set them up, starts the race and
// drives the player's car with the autopilot in frames of exactly 1/60 s.
//
//     racesim [--level N | --all] [--seed S] [--json] [--limit SECONDS]
//
// Exit code 1 when the player did not finish a race, 2 on bad arguments or content.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "RaceContent.h"
#include "RaceSession.h"
#include "platform/core/Log.h"
#include "platform/headless/Harness.h"
#include "sdk/AppConfig.h"
#include "sdk/AppConfigAsset.h"

using namespace nl;

namespace {

void Usage() {
    std::fprintf(stderr, "usage: racesim [--level N | --all] [--seed S] [--json] [--limit SECONDS] [--after SECONDS] [--recipes DIR] [--build-in-memory]\n");
}

bool ParseInt(const char* s, long& out) {
    char* end = nullptr;
    out = std::strtol(s, &end, 10);
    return end && *end == 0 && end != s;
}

}  // namespace

int main(int argc, char** argv) {
    long level = 1, seed = 1, limit = 180, after = 0;
    bool all = false, json = false, builder = false;
    std::string recipes = RaceContent::DefaultDir();
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&](long& v) { return i + 1 < argc && ParseInt(argv[++i], v); };
        if (a == "--level") {
            if (!next(level) || level < 1) return Usage(), 2;
        } else if (a == "--seed") {
            if (!next(seed)) return Usage(), 2;
        } else if (a == "--limit") {
            if (!next(limit) || limit <= 0) return Usage(), 2;
        } else if (a == "--after") {
            if (!next(after) || after < 0) return Usage(), 2;
        } else if (a == "--recipes" && i + 1 < argc) {
            recipes = argv[++i];
        } else if (a == "--all") {
            all = true;
        } else if (a == "--build-in-memory") {
            builder = true;
        } else if (a == "--json") {
            json = true;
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
    RaceContent content;
    std::string error;
    if (!content.Load(recipes, error)) {
        std::fprintf(stderr, "racesim: %s\n", error.c_str());
        return 2;
    }
    // The generated level scenes and car models of this build; built in memory without them.
    const std::string contentRoot = builder ? std::string() : RaceSession::GeneratedContentDir();
    std::vector<int> levels;
    if (all)
        for (const auto& l : content.levels) levels.push_back(l.level);
    else
        levels.push_back(int(level));
    if (!json)
        std::printf("%-5s %-8s %-5s %8s %8s %7s %6s %8s %6s %9s %8s %8s\n", "level", "finished", "place", "sim_s", "wall_s",
                    "frames", "deaths", "rebirths", "opps", "opps_done", "sim/wall", "below_m");
    bool allFinished = true;
    double simTotal = 0, wallTotal = 0;
    for (int n : levels) {
        Harness h;
        RaceSession session;
        if (!session.Setup(content, n, uint32_t(seed), 0, contentRoot)) {
            std::fprintf(stderr, "racesim: level %d could not be set up\n", n);
            return 2;
        }
        const RaceSession::Result r = session.Run(float(limit), float(after));
        allFinished = allFinished && r.finished;
        simTotal += r.sim_seconds;
        wallTotal += r.wall_seconds;
        if (json) {
            std::printf("{\"level\": %d, \"finished\": %s, \"place\": %d, \"sim_seconds\": %.3f, \"wall_seconds\": %.3f, "
                        "\"frames\": %d, \"deaths\": %d, \"rebirths\": %d, \"opponents\": %d, \"opponents_finished\": %d",
                        r.level, r.finished ? "true" : "false", r.place, r.sim_seconds, r.wall_seconds, r.frames, r.deaths,
                        r.rebirths, r.opponents, r.opponents_finished);
            // Levels with hover racers add them; the lines of other levels stay as they were.
            if (!r.hovers.empty()) {
                std::printf(", \"hovers\": [");
                for (size_t i = 0; i < r.hovers.size(); ++i) {
                    const auto& hv = r.hovers[i];
                    std::printf("%s{\"finished\": %s, \"time\": %.3f, \"rank\": %d, \"resets\": %d, \"falls\": %d, "
                                "\"crashes\": %d, \"below_m\": %.2f, \"end_below_road\": %s, \"end_off_route_m\": %.2f}",
                                i ? ", " : "", hv.finished ? "true" : "false", hv.time, hv.rank, hv.falls + hv.crashes,
                                hv.falls, hv.crashes, hv.belowRoad, hv.endBelowRoad ? "true" : "false", hv.endOffRoute);
                }
                std::printf("]");
            }
            std::printf("}\n");
        } else {
            std::printf("%-5d %-8s %-5d %8.2f %8.3f %7d %6d %8d %6d %9d %8.0f %8.2f\n", r.level, r.finished ? "yes" : "NO",
                        r.place, r.sim_seconds, r.wall_seconds, r.frames, r.deaths, r.rebirths, r.opponents,
                        r.opponents_finished, r.wall_seconds > 0 ? r.sim_seconds / r.wall_seconds : 0.0,
                        r.lowestBelowRoad);
            for (size_t i = 0; i < r.hovers.size(); ++i) {
                const auto& hv = r.hovers[i];
                std::printf("      hover %zu: finished %-3s time %7.2f rank %d resets %d (falls %d, crashes %d) below_m %.2f "
                            "end: %s, %.2f m off the route\n",
                            i, hv.finished ? "yes" : "NO", hv.time, hv.rank, hv.falls + hv.crashes, hv.falls, hv.crashes,
                            hv.belowRoad, hv.endBelowRoad ? "BELOW the road" : "on the road", hv.endOffRoute);
            }
        }
        std::fflush(stdout);
    }
    if (!json && wallTotal > 0)
        std::printf("total: %.1f s simulated in %.2f s wall, %.0fx real time\n", simTotal, wallTotal, simTotal / wallTotal);
    return allFinished ? 0 : 1;
}
