// The game run as a child process on prepared data folders and content.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <iterator>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/Player_Data.h"
#include "platform/core/Log.h"
#include "platform/net/TempDir.h"
#include "platform/prefs/PrefStore.h"

namespace nl {
namespace {

namespace fs = std::filesystem;

// The exit code stays -1 unless the run ended normally.
struct GameResult {
    int exitCode = -1;
    std::string output;
};

/// Runs the game headless with the autopilot for `races` races on `dataDir`; `env` goes first.
GameResult Game(const std::string& dataDir, int races, const std::string& env = "") {
    // The output goes beside the data folder, not into it, so the game finds only its own files
    // there.
    const std::string out = dataDir + ".out";
    const std::string command = env + " '" NL_GAME_EXE "' --headless --autopilot --fixed-dt --seed 3 --races " +
                                std::to_string(races) + " --data-dir '" + dataDir + "' > '" + out + "' 2>&1";
    const int status = std::system(command.c_str());
    GameResult r;
    // This is the status of the shell, which passes on the game's exit code.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(out);
    std::stringstream s;
    s << in.rdbuf();
    r.output = s.str();
    return r;
}

int Count(const std::string& text, const std::string& needle) {
    int n = 0;
    // Moves on by one character after a match, so overlapping matches count too: "aa" is found
    // twice in "aaa".
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
    return n;
}

/// The saved player record of a data folder.
Player_Data SavedPlayer(const std::string& dataDir) {
    // Opens the store in the test's own process, so it is used after the game on that folder has
    // ended, and closed again for the next folder.
    PrefStore::Open(dataDir);
    std::string error;
    auto p = Player_Data::FromText(PrefStore::GetString("PLAYER"), error);
    PrefStore::Close();
    // A record that cannot be read fails the test here, and the default record lets the remaining
    // checks run.
    EXPECT_TRUE(p) << error;
    return p ? *p : Player_Data{};
}

/// The user properties the game reported on `dataDir`, one JSON text each, in order.
std::vector<nlohmann::json> UserProperties(const std::string& dataDir) {
    std::vector<nlohmann::json> out;
    std::ifstream in(dataDir + "/analytics.jsonl");
    for (std::string line; std::getline(in, line);) {
        // Parsing without exceptions turns a half-written last line into a value that is no
        // object, which is then skipped. That matters because one test polls the file while the
        // game is writing it. A file that does not exist yet gives an empty list.
        const nlohmann::json e = nlohmann::json::parse(line, nullptr, false);
        if (e.is_object() && e.value("kind", "") == "user_property") out.push_back(e.value("items", nlohmann::json::object()));
    }
    return out;
}

// Counts reports, not values: a report holding several keys counts once for each key asked about.
int WithKey(const std::vector<nlohmann::json>& props, const std::string& key) {
    int n = 0;
    for (const nlohmann::json& p : props) n += p.contains(key) ? 1 : 0;
    return n;
}

struct GameRunTest : ::testing::Test {
    test::TempDir dir;
    // Quiets the log of the test process only; the game runs as a separate process.
    GameRunTest() { Log::SetEcho(false); }
};

TEST_F(GameRunTest, EachOutOfRangeSavedValueStillStartsAndFinishesARace) {
    struct Case {
        const char* saved;
        const char* logged;
        int level = 1;  // the saved level after the race
    };
    const Case cases[] = {
        // extremes the screens add to (the level shown, the nitro offer's charges)
        {R"({"level":2147483647})", "level 2147483647 is above 9999999; set to 9999999", 9999999},  // and stays there
        {R"({"nitrogen":2147483647,"level":1,"coin":2147483647})", "nitrogen 2147483647 is above 99999", 2},
        {R"({"coin":"abc","level":3})", R"(coin "abc" is not a number; 0 is used)", 4},
        {R"({"level":2,"ownCars":[{"carID":0}],"currentCar":6})", "currentCar 6 is not a model the car line 0 has reached", 3},
        {R"({"level_sheet":9999})", "level_sheet 9999 is past the level table"},
        {R"({"level_sheet":-3})", "level_sheet -3 is negative"},
        {R"({"currentCar":99})", "currentCar 99 is not in the car table"},
        {R"({"currentCar":-1})", "currentCar -1 is not in the car table"},
        {R"({"ownCars":[{"carID":99}],"yxCar":99})", "ownCars car 99 is not in the car table"},
        {R"({"coin":1e20})", "coin 1e+20 read as 2147483647"},
        {R"({"coin":-5,"gem":-1})", "coin -5 is negative"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        const std::string data = dir.Path() + "/case" + std::to_string(n++);
        fs::create_directories(data);
        PrefStore::Open(data);
        PrefStore::SetString("PLAYER", c.saved);
        PrefStore::Save();
        PrefStore::Close();
        const GameResult r = Game(data, 1);
        EXPECT_EQ(r.exitCode, 0) << r.output.substr(r.output.size() > 3000 ? r.output.size() - 3000 : 0);
        EXPECT_EQ(Count(r.output, c.logged), 1);
        EXPECT_NE(r.output.find("and 1 finished races"), std::string::npos);
        const Player_Data p = SavedPlayer(data);
        EXPECT_GE(p.coin, 70);  // paid, and no wrap-around
        EXPECT_EQ(p.level, c.level);
        EXPECT_GE(p.level_sheet, 0);
    }
}

TEST_F(GameRunTest, ConfigurationTheRaceCannotRunOnIsRefusedNamingTheField) {
    struct Case {
        const char* field;  // where the change goes (JSON pointer)
        nlohmann::json value;
        const char* refused;
    };
    // Each refusal must name the exact place. With ai set to {0, 42}, entry 0 is a known car and
    // 42 is not, so the message points to ai[1].
    const Case cases[] = {
        {"/levelExcelData/items", nlohmann::json::array(), "SOCoreSource.asset: levelExcelData.items: the level table is empty"},
        {"/carsExcelData/items", nlohmann::json::array(), "SOCoreSource.asset: carsExcelData.items: the car table is empty"},
        {"/levelExcelData/items/0/ai", {0, 42}, "SOCoreSource.asset: levelExcelData.items[0].ai[1]: no car 42 in the car table"},
        {"/carsExcelData/items/1/maxSpeed", 0, "SOCoreSource.asset: carsExcelData.items[1] (car 1).maxSpeed: must be above 0"},
        {"/gameTotal_SO/maxspeed_limit", 0, "SOCoreSource.asset: gameTotal_SO.maxspeed_limit: must be above 0"},
        {"/levelExcelData/items/2/fog", "#12zz45", "SOCoreSource.asset: levelExcelData.items[2].fog: \"#12zz45\" is not a colour"},
        {"/carsExcelData/items/0/maxSpeed", 99999999999, "SOCoreSource.asset: SOCoreSource.carsExcelData.items[0].maxSpeed: 99999999999 is out of range"},
    };
    const std::string asset = "Assets/QR7740/SORes/SOassets/SOCoreSource.asset";
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refused);
        const std::string content = dir.Path() + "/content" + std::to_string(n);
        const std::string data = dir.Path() + "/data" + std::to_string(n++);
        // Each case changes its own full copy, so the source content stays as it is and one case's
        // error cannot hide another's.
        fs::copy(NL_CONTENT_SOURCE, content, fs::copy_options::recursive);
        std::ifstream in(content + "/" + asset);
        nlohmann::json core = nlohmann::json::parse(in);
        in.close();
        // Assigning through a pointer adds a missing field instead of failing, so these paths must
        // match the asset's own names.
        core[nlohmann::json::json_pointer(c.field)] = c.value;
        // Fog is switched on for that level so that its bad colour is actually in use.
        if (std::string(c.field).find("fog") != std::string::npos) core["levelExcelData"]["items"][2]["isFog"] = true;
        // The temporary stream is flushed and closed at the end of this statement, before the game
        // reads the file.
        std::ofstream(content + "/" + asset) << core.dump(1);
        const GameResult r = Game(data, 1, "NL_CONTENT_DIR='" + content + "'");
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_NE(r.output.find(c.refused), std::string::npos) << r.output;
        // The refusal must come before a race is set up, not during it.
        EXPECT_EQ(r.output.find("race ready"), std::string::npos);
    }
}

TEST_F(GameRunTest, FromAnotherFolderWithoutHomeItFindsItsResourcesAndSaysWhereItSaves) {
    const std::string cwd = dir.Path() + "/elsewhere";
    fs::create_directories(cwd);
    const std::string out = dir.Path() + "/elsewhere.out";
    const std::string command = "cd '" + cwd + "' && env -u HOME -u XDG_DATA_HOME -u NL_SOURCE_DIR -u NL_RESOURCES_DIR '" NL_GAME_EXE
                                "' --headless --autopilot --fixed-dt --seed 3 --races 1 > '" + out + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    const std::string data = fs::weakly_canonical(cwd + "/nitroloop-data").string();
    EXPECT_NE(text.str().find("neither HOME nor XDG_DATA_HOME is set: saves, log and analytics go to " + data),
              std::string::npos)
        << text.str();
    // The shipped channel is bound (its trace line is in log.txt) and reports reach analytics.jsonl.
    std::ifstream logFile(data + "/log.txt");
    std::stringstream logText;
    logText << logFile.rdbuf();
    EXPECT_NE(logText.str().find("[debug] [NimboSdk] Channel:QLMGoogle"), std::string::npos);
    EXPECT_EQ(text.str().find("Channel:QLMGoogle"), std::string::npos) << "the trace stays off the terminal";
    EXPECT_GT(fs::file_size(data + "/analytics.jsonl"), 0u);
}

TEST_F(GameRunTest, AKillRightAfterTheFirstStartWasReportedDoesNotReportItAgain) {
    const std::string data = dir.Path() + "/first";
    fs::create_directories(data);
    // No remote config in the folder: the boot waits 8 s for it after reporting the first start,
    // and nothing else is saved meanwhile.
    const pid_t game = fork();
    if (game == 0) {
        freopen("/dev/null", "w", stdout);
        freopen("/dev/null", "w", stderr);
        // Replaces the forked process directly, with no shell between, so the process number held
        // by the parent is the game's own and the kill reaches it.
        execl(NL_GAME_EXE, NL_GAME_EXE, "--headless", "--autopilot", "--races", "1", "--data-dir", data.c_str(), nullptr);
        // Reached only if the game could not be started. It leaves without running the exit
        // handlers inherited from the test process.
        _exit(127);
    }
    // Killed the moment both first-start properties are out.
    bool reported = false;
    // Polls every millisecond to catch the short time between the report and the next save, for
    // 10000 rounds, which is at least 10 s.
    for (int i = 0; i < 10000 && !reported; ++i) {
        const auto props = UserProperties(data);
        reported = WithKey(props, "is_firebase") == 1 && WithKey(props, "uad_inter") == 1;
        if (!reported) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // SIGKILL cannot be caught, so the game gets no chance to save on its way out; the next start
    // knows only what was already on disk.
    kill(game, SIGKILL);
    int status = 0;
    waitpid(game, &status, 0);
    // Checked after the child has been reaped, so a failure here leaves no game running.
    ASSERT_TRUE(reported) << "the first start was never reported";

    // The next start is a later start: "is_firebase_active", and no first-start property again.
    const GameResult again = Game(data, 1);
    ASSERT_EQ(again.exitCode, 0) << again.output.substr(again.output.size() > 3000 ? again.output.size() - 3000 : 0);
    const auto props = UserProperties(data);
    // The analytics file holds both runs by now, so a count of 1 means that the second run did not
    // report the property again.
    EXPECT_EQ(WithKey(props, "is_firebase"), 1);
    EXPECT_EQ(WithKey(props, "device_memory"), 1);
    EXPECT_EQ(WithKey(props, "uad_inter"), 1);
    EXPECT_EQ(WithKey(props, "is_firebase_active"), 1);
}

TEST_F(GameRunTest, ASecondGameOnTheSameDataFolderSaysSoAndExits) {
    const std::string data = dir.Path() + "/shared";
    fs::create_directories(data);
    // The first game plays on without end.
    const pid_t first = fork();
    if (first == 0) {
        const std::string dataArg = data;
        freopen("/dev/null", "w", stderr);
        execl(NL_GAME_EXE, NL_GAME_EXE, "--headless", "--autopilot", "--data-dir", dataArg.c_str(), nullptr);
        _exit(127);
    }
    // Wait until it holds the folder (its log file appears once the lock is taken).
    for (int i = 0; i < 200 && !fs::exists(data + "/log.txt"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(fs::exists(data + "/log.txt"));
    const GameResult second = Game(data, 1);
    EXPECT_NE(second.exitCode, 0);
    EXPECT_NE(second.output.find("is in use by another Nitro Loop (process " + std::to_string(first) + ")"),
              std::string::npos)
        << second.output;
    EXPECT_EQ(second.output.find("race ready"), std::string::npos);
    // With its lock file deleted, the folder is still held: a game after that is refused too.
    fs::remove(data + "/nitroloop.lock");
    const GameResult afterDelete = Game(data, 1);
    EXPECT_NE(afterDelete.exitCode, 0);
    EXPECT_NE(afterDelete.output.find("is in use by another Nitro Loop"), std::string::npos) << afterDelete.output;
    EXPECT_NE(afterDelete.output.find("(use --data-dir for a second game)"), std::string::npos);
    EXPECT_EQ(afterDelete.output.find("race ready"), std::string::npos);

    // Once the first has gone (even killed), the folder is free again.
    kill(first, SIGKILL);
    int status = 0;
    waitpid(first, &status, 0);
    const GameResult third = Game(data, 1);
    EXPECT_EQ(third.exitCode, 0) << third.output;
}

}  // namespace
}  // namespace nl

namespace nl {
namespace {

// Two races (the second with nitro and more opponents) recorded as the speakers would get them:
// music, engines, nitro, crashes and the screens' sounds together stay under full scale, the mix
// is far from silent, and an opponent passing sits to one side.
TEST_F(GameRunTest, TheMixOfARaceStaysUnderFullScaleAndIsHeard) {
    const std::string data = dir.Path() + "/mix";
    const std::string wav = dir.Path() + "/mix.wav";
    const std::string out = data + ".out";
    const std::string command = "'" NL_GAME_EXE "' --headless --autopilot --fixed-dt --seed 5 --races 2 --data-dir '" + data +
                                "' --mix-log '" + wav + "' > '" + out + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(wav, std::ios::binary);
    ASSERT_TRUE(in) << "no mix written";
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 44u);
    uint16_t channels = 0;
    uint32_t rate = 0;
    std::memcpy(&channels, bytes.data() + 22, 2);
    std::memcpy(&rate, bytes.data() + 24, 4);
    ASSERT_EQ(channels, 2);
    const size_t data_at = bytes.find("data");
    ASSERT_NE(data_at, std::string::npos);
    const size_t count = (bytes.size() - data_at - 8) / 2;
    const auto* pcm = reinterpret_cast<const int16_t*>(bytes.data() + data_at + 8);
    int peak = 0;
    double sum = 0, side = 0;
    for (size_t i = 0; i + 1 < count; i += 2) {
        peak = std::max({peak, std::abs(int(pcm[i])), std::abs(int(pcm[i + 1]))});
        sum += double(pcm[i]) * pcm[i] + double(pcm[i + 1]) * pcm[i + 1];
        side = std::max(side, std::abs(double(pcm[i]) - double(pcm[i + 1])));
    }
    const double seconds = double(count / 2) / rate;
    const double rms = std::sqrt(sum / double(count)) / 32768.0;
    EXPECT_GT(seconds, 60.0) << "two races and their screens";
    EXPECT_LT(peak, 29000) << "the mix reaches " << peak << " of 32767: it would clip with a little more";
    EXPECT_GT(20 * std::log10(rms), -32.0) << "the mix is too quiet";
    EXPECT_GT(side, 300.0) << "nothing was ever heard more on one side than the other";
    std::ifstream log(out);
    std::stringstream text;
    text << log.rdbuf();
    EXPECT_NE(text.str().find("0 samples over full scale"), std::string::npos) << text.str();
    // The music tracks stream from their files into the mix; a failed read would leave them out.
    EXPECT_EQ(text.str().find("AudioClip: cannot read"), std::string::npos) << text.str();
}

}  // namespace
}  // namespace nl
