// Fixed-dt runs with a seed repeat exactly: racesim's JSON lines byte for byte (alone, inside
// --all and on several jobs, with or without the scenery), the game's saved records after three
// headless races, and a race played headless gives what it gives with its render-only work done.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/headless/Harness.h"
#include "platform/prefs/PrefStore.h"
#include "sdk/AppConfig.h"
#include "sdk/AppConfigAsset.h"
#include "session/RaceSession.h"
#include "world/RaceContent.h"
#include "support/Artifacts.h"

namespace fs = std::filesystem;
using namespace nl;

namespace {

// Standard output of a command, and whether it exited with 0.
std::string Capture(const std::string& command, bool& ok) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    // This catches only a shell that could not be started. A command the shell can't find still
    // yields a pipe, and shows up below as a non-zero exit status.
    if (!p) {
        ok = false;
        return out;
    }
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    // The pipe is read to its end first, so the command can't die on a closed pipe while it still
    // has output to write. The status is 0 only for a normal exit with code 0, so a crash counts
    // as a failure too.
    ok = pclose(p) == 0;
    return out;
}

// Splits at newlines and drops them. A newline at the very end adds no empty line, so "a\nb\n"
// gives two entries and the size can be checked against the number of races.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Stderr is thrown away so that only the JSON lines are compared. A failed run is recorded but
// does not stop the test: whatever was printed comes back, perhaps nothing.
std::string Racesim(const std::string& args) {
    bool ok = false;
    const std::string out = Capture(std::string(NL_RACESIM_EXE) + " " + args + " 2>/dev/null", ok);
    EXPECT_TRUE(ok) << "racesim " << args;
    return out;
}

fs::path ArtifactDir() {
    return test::ArtifactDir("nl_race_tests");
}

TEST(RepeatedRuns, RacesimJsonRepeatsByteForByteOnAnyNumberOfJobs) {
    const std::string first = Racesim("--level 1-3 --seed 1 --json --jobs 1");
    // Without this check two runs that both printed nothing would count as equal.
    ASSERT_EQ(Lines(first).size(), 3u) << first;
    EXPECT_EQ(Racesim("--level 1-3 --seed 1 --json --jobs 1"), first);
    EXPECT_EQ(Racesim("--level 1-3 --seed 1 --json --jobs 3"), first);
}

TEST(RepeatedRuns, HeadlessRacesWithoutTheSceneryComeOutAsWithIt) {
    // One level of each theme: headless runs leave the scenery and the road's dressing out.
    const std::string without = Racesim("--level 17-20 --seed 2 --json --jobs 2");
    ASSERT_EQ(Lines(without).size(), 4u) << without;
    EXPECT_EQ(Racesim("--level 17-20 --seed 2 --json --jobs 2 --scenery"), without);
}

TEST(RepeatedRuns, LevelTwentyAloneEqualsLevelTwentyInsideAll) {
    const std::string alone = Racesim("--level 20 --seed 1 --json");
    ASSERT_EQ(Lines(alone).size(), 1u) << alone;
    std::string inside;
    // Searching backwards from position 0 can only match at the start of the line, so this is a
    // prefix test. The comma after 20 keeps a longer number from matching.
    for (const std::string& line : Lines(Racesim("--all --seed 1 --json --jobs 1")))
        if (line.rfind("{\"level\": 20,", 0) == 0) inside = line;
    // The newline that Lines dropped is put back. If no line matched, the left side is a lone
    // newline and the comparison fails.
    EXPECT_EQ(inside + "\n", alone);
}

TEST(RepeatedRuns, SweepSummarisesEachLevelWithTheSameRacesAsAlone) {
    const std::vector<std::string> lines = Lines(Racesim("--level 3 --seeds 1-3 --json --jobs 2"));
    ASSERT_EQ(lines.size(), 4u);  // three races, then the level's summary
    EXPECT_EQ(lines[3].rfind("{\"summary\": 3, \"runs\": 3, \"finish_rate\": 1.000,", 0), 0u) << lines[3];
    for (int seed = 1; seed <= 3; ++seed) {
        std::string alone = Racesim("--level 3 --seed " + std::to_string(seed) + " --json");
        ASSERT_FALSE(alone.empty());
        // Drops the closing newline, since the swept line has none. The check above is needed
        // because pop_back on an empty string is undefined.
        alone.pop_back();
        // The sweep's line names the seed: the rest is the line of the race alone.
        const std::string key = "\"seed\": " + std::to_string(seed) + ", ";
        std::string swept = lines[size_t(seed - 1)];
        const size_t at = swept.find(key);
        ASSERT_NE(at, std::string::npos) << swept;
        EXPECT_EQ(swept.erase(at, key.size()), alone);
    }
}

TEST(RepeatedRuns, HeadlessGameRepeatsItsSavedRecords) {
    if (std::string(NL_NITROLOOP_EXE).empty()) GTEST_SKIP() << "this build makes no game executable";
    std::vector<std::string> records, stops;
    for (int run = 0; run < 2; ++run) {
        const fs::path dir = ArtifactDir() / ("repeated-game-" + std::to_string(run));
        // Records left by an earlier run of the test would otherwise be there when the game
        // starts.
        fs::remove_all(dir);
        bool ok = false;
        Capture(std::string(NL_NITROLOOP_EXE) + " --headless --autopilot --fixed-dt --races 3 --seed 1 --data-dir " +
                    dir.string() + " >/dev/null 2>&1",
                ok);
        ASSERT_TRUE(ok) << "run " << run;
        std::ifstream log(dir / "log.txt");
        std::string stop;
        // Keeps the last match. With no match, or no log file, the string stays empty and the
        // check below fails.
        for (std::string line; std::getline(log, line);)
            if (line.find("Nitro Loop stopped after") != std::string::npos) stop = line;
        EXPECT_NE(stop.find("and 3 finished races"), std::string::npos) << stop;
        stops.push_back(stop);
        ASSERT_TRUE(PrefStore::Open(dir.string()));
        records.push_back(PrefStore::GetString("PLAYER") + "\n" + PrefStore::GetString("COMMON"));
        // The store is reached through static calls, so it is closed before the next run opens its
        // own folder.
        PrefStore::Close();
        EXPECT_NE(records.back().find("\"level\":3"), std::string::npos) << records.back();
    }
    EXPECT_EQ(stops[0], stops[1]);
    EXPECT_EQ(records[0], records[1]);
}

TEST(RepeatedRuns, RenderOnlyWorkChangesNoResult) {
    Log::SetEcho(false);
    Nimbo::AppConfigAsset channel;  // analytics and adverts on the SDK's test channel, as in racesim
    channel.CHANNEL = Nimbo::AppChannel::Test;
    Nimbo::AppConfig::SetAsset(channel);
    RaceContent content;
    std::string error;
    ASSERT_TRUE(content.Load(RaceContent::DefaultDir(), error)) << error;
    RaceSession::Result results[2];
    for (int headless = 0; headless < 2; ++headless) {
        // Both are built anew for each run, and the session, declared last, is destroyed before
        // the harness.
        Harness h;
        RaceSession session;
        session.headless = headless == 1;
        session.nitroStock = 2;
        ASSERT_TRUE(session.Setup(content, 9, 4, 0, RaceSession::GeneratedContentDir()));
        results[headless] = session.Run(180, 5);
        ASSERT_TRUE(results[headless].finished);
    }
    // Index 0 is the run with the render-only work, index 1 the headless one. The values must
    // match exactly, with no tolerance.
    EXPECT_EQ(results[0].frames, results[1].frames);
    EXPECT_EQ(results[0].sim_seconds, results[1].sim_seconds);
    EXPECT_EQ(results[0].place, results[1].place);
    EXPECT_EQ(results[0].rebirths, results[1].rebirths);
    EXPECT_EQ(results[0].opponents_finished, results[1].opponents_finished);
    EXPECT_EQ(results[0].lowestBelowRoad, results[1].lowestBelowRoad);
}

}  // namespace
