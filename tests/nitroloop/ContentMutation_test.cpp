// The game run on damaged content, one damage per stranding kind: every run ends within 30 s
// with races, or with a clean exit whose lines name the file. Each case plays with the
// autopilot (two races: through the result screen, the garage and the next level) and once
// as a person would leave it (until the race waits for its start).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/net/TempDir.h"

namespace nl {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

#ifdef NL_RUN_LIMIT_SECONDS
constexpr int kRunLimit = NL_RUN_LIMIT_SECONDS;
#else
constexpr int kRunLimit = 30;  // what a player would wait, at most, for a way on
#endif

enum class Damage { Truncate, Delete, NoComponents, StraightOutOfRange };

struct Case {
    const char* name;    // the ctest name's tail
    const char* folder;  // "content" or "content-generated"
    const char* file;    // inside it
    Damage damage;
    bool races;          // true: the game goes on and races; false: it stops, naming the file
    const char* named;   // what the lines must name
};

// One representative of each way damaged content used to strand the player.
const Case kCases[] = {
    {"AtlasSourceCut", "content", "Assets/QR7740/SORes/SOassets/SOAtlasSource.asset", Damage::Truncate, true, "SOAtlasSource.asset"},
    {"StartSceneEmpty", "content", "Assets/QR7740/Scenes/Start.scene", Damage::NoComponents, false, "Start.scene"},
    {"FirstLevelRecipeOutOfRange", "content-generated", "Assets/QR7740/Scenes/Levels/Level1.scene", Damage::StraightOutOfRange,
     false, "Level1.scene"},
    {"SecondLevelEmpty", "content-generated", "Assets/QR7740/Scenes/Levels/Level2.scene", Damage::NoComponents, true, "Level2.scene"},
    {"RepairStationEmpty", "content", "Assets/QR7740/Scenes/RepairStation.scene", Damage::NoComponents, true, "RepairStation.scene"},
    {"SettlementViewCut", "content", "view2d/SettlementView.prefab", Damage::Truncate, true, "SettlementView.prefab"},
    {"MainViewEmpty", "content", "view2d/MainView.prefab", Damage::NoComponents, true, "MainView.prefab"},
    {"CanvasCut", "content", "ZOZCanvas.prefab", Damage::Truncate, true, "ZOZCanvas"},
    {"FlyInMissing", "content", "FlyInAsset.prefab", Damage::Delete, true, "FlyInAsset"},
    {"GarageViewMissing", "content", "view2d/U_GarageUp.prefab", Damage::Delete, true, "U_GarageUp.prefab"},
    {"NitroOfferEmpty", "content", "view2d/U_Nos.prefab", Damage::NoComponents, true, "U_Nos.prefab"},
};

void StripComponents(Json& j) {
    if (j.is_object()) {
        if (j.contains("components")) j["components"] = Json::array();
        for (auto& [k, v] : j.items()) StripComponents(v);
    } else if (j.is_array()) {
        for (auto& v : j) StripComponents(v);
    }
}

void Apply(const fs::path& file, Damage damage) {
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    in.close();
    switch (damage) {
        case Damage::Truncate: std::ofstream(file, std::ios::binary | std::ios::trunc) << text.substr(0, text.size() / 2); break;
        case Damage::Delete: fs::remove(file); break;
        case Damage::NoComponents: {
            Json j = Json::parse(text);
            StripComponents(j);
            std::ofstream(file, std::ios::trunc) << j.dump();
            break;
        }
        case Damage::StraightOutOfRange: {
            Json j = Json::parse(text);
            Json& fields = j["roots"][0]["components"][0]["fields"];
            Json recipe = Json::parse(fields["recipe"].get<std::string>());
            recipe["segments"][0]["straight"] = 1e9;
            fields["recipe"] = recipe.dump();
            std::ofstream(file, std::ios::trunc) << j.dump();
            break;
        }
    }
}

struct GameRun {
    int exitCode = -1;  // -1: still running when stopped (a person's run waiting for the tap)
    double seconds = 0;
    std::string output;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Runs the game until it exits, one of `until` shows in its output, or kRunLimit seconds pass
// (then it is killed and `timedOut` is set).
GameRun Game(const std::vector<std::string>& args, const std::string& out, const std::vector<std::string>& until, bool& timedOut) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        freopen(out.c_str(), "w", stdout);
        dup2(fileno(stdout), fileno(stderr));
        std::vector<char*> argv{const_cast<char*>(NL_GAME_EXE)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(NL_GAME_EXE, argv.data());
        _exit(127);
    }
    GameRun r;
    timedOut = false;
    auto read = [&] {
        std::ifstream in(out);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    };
    for (;;) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            break;
        }
        bool seen = false;
        if (!until.empty()) {
            const std::string text = read();
            for (const std::string& u : until) seen |= text.find(u) != std::string::npos;
        }
        const bool late = std::chrono::steady_clock::now() - start > std::chrono::seconds(kRunLimit);
        if (seen || late) {
            timedOut = late && !seen;
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    r.output = read();
    return r;
}

std::string Tail(const std::string& s) { return s.substr(s.size() > 4000 ? s.size() - 4000 : 0); }

bool ErrorNames(const std::string& output, const std::string& file) {
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
        if ((line.rfind("[error]", 0) == 0 || line.rfind("[warning]", 0) == 0) && line.find(file) != std::string::npos) return true;
    return false;
}

class ContentMutation : public ::testing::TestWithParam<Case> {};

TEST_P(ContentMutation, EndsWithARaceOrACleanExitNamingTheFile) {
    const Case& c = GetParam();
    test::TempDir dir;
    const fs::path top = dir.Path();
    fs::copy(NL_CONTENT_SOURCE, top / "content", fs::copy_options::recursive);
    fs::copy(NL_GENERATED_SOURCE, top / "content-generated", fs::copy_options::recursive);
    Apply(top / c.folder / c.file, c.damage);
    const std::string content = (top / "content").string();

    // With the autopilot: through two races, the result screens, the garage and the next level.
    bool timedOut = false;
    const GameRun autopilot = Game({"--headless", "--autopilot", "--fixed-dt", "--seed", "1", "--races", "2", "--data-dir",
                                (top / "auto").string(), "--content-dir", content},
                               (top / "auto.out").string(), {}, timedOut);
    EXPECT_FALSE(timedOut) << "still running after " << kRunLimit << " s:\n" << Tail(autopilot.output);
    EXPECT_TRUE(ErrorNames(autopilot.output, c.named)) << "no line names " << c.named << ":\n" << Tail(autopilot.output);
    if (c.races) {
        EXPECT_EQ(autopilot.exitCode, 0) << Tail(autopilot.output);
        EXPECT_NE(autopilot.output.find("and 2 finished races"), std::string::npos) << Tail(autopilot.output);
    } else {
        EXPECT_EQ(autopilot.exitCode, 1) << Tail(autopilot.output);
        EXPECT_EQ(autopilot.output.find("race finished"), std::string::npos);
    }

    // As a person leaves it: the game comes to a race waiting for its start, or stops cleanly.
    const GameRun person = Game({"--headless", "--fixed-dt", "--seed", "1", "--data-dir", (top / "person").string(), "--content-dir",
                             content},
                            (top / "person.out").string(),
                            c.races ? std::vector<std::string>{"race ready", "the race starts without its menu"} : std::vector<std::string>{},
                            timedOut);
    EXPECT_FALSE(timedOut) << "neither a race nor an exit within " << kRunLimit << " s:\n" << Tail(person.output);
    if (c.races) {
        const bool raceStarted = person.output.find("race ready") != std::string::npos ||
                                 person.output.find("the race starts without its menu") != std::string::npos;
        EXPECT_TRUE(raceStarted) << Tail(person.output);
    } else {
        EXPECT_EQ(person.exitCode, 1) << Tail(person.output);
        EXPECT_TRUE(ErrorNames(person.output, c.named)) << Tail(person.output);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, ContentMutation, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nl
