// The whole game as a player meets it: a fresh data folder, the boot behind the loading screen,
// three levels played through the screens by the autopilot in a window (Xvfb), then what a player
// keeps: the saved record, the analytics in their order, the pictures of every screen, a restart
// that goes on at the next level, and a kill in the middle of a race that loses nothing saved.

#include <gtest/gtest.h>
#include <signal.h>
#include <stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "data/Player_Data.h"
#include "platform/core/Log.h"
#include "platform/net/TempDir.h"
#include "platform/prefs/PrefStore.h"
#include "support/Artifacts.h"

namespace nl {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::string ReadText(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct GameRun {
    int exitCode = -1;
    std::string output;
};

/// The game with `args` on `data`; its output is kept beside the folder. A windowed game gets an
/// X server of its own: on a shared one another test's window takes the focus and pauses its race.
GameRun Game(const std::string& data, const std::string& args) {
    const std::string out = data + ".out";
    const std::string display = args.find("--headless") == std::string::npos ? "xvfb-run -a -s '-screen 0 1280x1024x24' " : "";
    const std::string command = display + "'" NL_GAME_EXE "' --autopilot --fixed-dt --seed 5 --data-dir '" + data + "' " + args + " > '" + out + "' 2>&1";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadText(out)};
}

Player_Data SavedPlayer(const std::string& data) {
    PrefStore::Open(data);
    std::string error;
    auto p = Player_Data::FromText(PrefStore::GetString("PLAYER"), error);
    PrefStore::Close();
    EXPECT_TRUE(p) << error;
    return p ? *p : Player_Data{};
}

std::vector<json> Analytics(const std::string& data) {
    std::vector<json> out;
    std::istringstream in(ReadText(fs::path(data) / "analytics.jsonl"));
    // The game may be writing (or have been killed writing) the last line: a line that is not
    // whole JSON yet is not an event.
    for (std::string line; std::getline(in, line);)
        if (json e = json::parse(line, nullptr, false); !line.empty() && !e.is_discarded()) out.push_back(std::move(e));
    return out;
}

/// The coins the analytics say were received minus those spent.
long long CoinsReported(const std::vector<json>& events) {
    long long coins = 0;
    for (const json& e : events) {
        if (e.value("event", "") != "res") continue;
        const json& items = e["items"];
        if (items.contains("dollar_get")) coins += items["dollar_get"].get<long long>();
        if (items.contains("dollar_spend")) coins -= items["dollar_spend"].get<long long>();
    }
    return coins;
}

/// A short text per analytics event: "load_begin", "level 2 start", "res finish", ...
std::vector<std::string> Story(const std::vector<json>& events) {
    std::vector<std::string> out;
    for (const json& e : events) {
        const std::string name = e.value("event", "");
        const json items = e.value("items", json::object());
        if (name == "load") {
            out.push_back(items.contains("load_begin") ? "load_begin" : "load_end");
        } else if (name == "level") {
            const std::string id = std::to_string(items.value("id", 0));
            if (items.contains("level_node")) out.push_back("level " + id + " " + items["level_node"].get<std::string>());
            else if (items.size() == 1) out.push_back("level " + id + " entered");
        } else if (name == "res") {
            out.push_back("res " + items.value("reason_get", items.value("reason_spend", std::string())));
        }
    }
    return out;
}

/// Whether `wanted` appears in `story` in this order (other events may come between).
::testing::AssertionResult InOrder(const std::vector<std::string>& story, const std::vector<std::string>& wanted) {
    size_t at = 0;
    for (const std::string& s : story)
        if (at < wanted.size() && s == wanted[at]) ++at;
    if (at == wanted.size()) return ::testing::AssertionSuccess();
    std::string all;
    for (const std::string& s : story) all += "\n  " + s;
    return ::testing::AssertionFailure() << "missing or out of order: \"" << wanted[at] << "\" in" << all;
}

struct Picture {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    /// Share of pixels within `tolerance` of the colour (0..1).
    double Share(int r, int g, int b, int tolerance = 40) const {
        size_t n = 0;
        for (size_t i = 0; i + 3 < rgba.size(); i += 4)
            if (std::abs(rgba[i] - r) <= tolerance && std::abs(rgba[i + 1] - g) <= tolerance && std::abs(rgba[i + 2] - b) <= tolerance) ++n;
        return rgba.empty() ? 0 : double(n) / double(rgba.size() / 4);
    }
    /// The part inside a widget's screen rectangle [x, y, w, h] (pixels, origin bottom-left).
    Picture Region(const json& rect) const {
        Picture out;
        const int x0 = std::max(0, int(rect[0].get<double>())), w = int(rect[2].get<double>());
        const int top = std::max(0, h - int(rect[1].get<double>() + rect[3].get<double>())), rh = int(rect[3].get<double>());
        for (int y = top; y < std::min(h, top + rh); ++y)
            for (int x = x0; x < std::min(this->w, x0 + w); ++x)
                for (int k = 0; k < 4; ++k) out.rgba.push_back(rgba[(size_t(y) * size_t(this->w) + size_t(x)) * 4 + size_t(k)]);
        out.w = w;
        out.h = rh;
        return out;
    }
    /// Number of distinct colours (coarse, 4 bits per channel): a blank picture has one or two.
    size_t Colours() const {
        std::map<int, int> seen;
        for (size_t i = 0; i + 3 < rgba.size(); i += 4) ++seen[(rgba[i] >> 4) << 8 | (rgba[i + 1] >> 4) << 4 | (rgba[i + 2] >> 4)];
        return seen.size();
    }
};

Picture Load(const fs::path& png) {
    Picture p;
    int n = 0;
    if (uint8_t* data = stbi_load(png.c_str(), &p.w, &p.h, &n, 4)) {
        p.rgba.assign(data, data + size_t(p.w) * size_t(p.h) * 4);
        stbi_image_free(data);
    }
    return p;
}

/// The first screenshot whose name ends in "_<what>.png".
fs::path Shot(const fs::path& dir, const std::string& what) {
    std::vector<fs::path> all;
    for (const auto& e : fs::directory_iterator(dir)) all.push_back(e.path());
    std::sort(all.begin(), all.end());
    for (const fs::path& p : all)
        if (p.filename().string().ends_with("_" + what + ".png")) return p;
    return {};
}

struct WholeLoopTest : ::testing::Test {
    test::TempDir dir;
    WholeLoopTest() { Log::SetEcho(false); }
};

/// Where a test keeps its pictures for a person to look at (emptied first).
fs::path ShotDir(const std::string& name) {
    const fs::path shots = fs::path(test::ArtifactDir("nl_whole_loop_tests")) / name;
    fs::remove_all(shots);
    return shots;
}

int Count(const std::string& text, const std::string& needle) {
    int n = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
    return n;
}

TEST_F(WholeLoopTest, ThreeLevelsFromAFreshDataFolderThenARestartGoesOnAtLevelFour) {
    const std::string data = dir.Path() + "/data";
    const fs::path shots = ShotDir("no_adverts");
    // --verbose: the SDK manager's banner lines are debug lines, on the terminal only when asked for.
    const GameRun run = Game(data, "--races 3 --verbose --screenshot-dir '" + shots.string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output.substr(run.output.size() > 4000 ? run.output.size() - 4000 : 0);
    ASSERT_NE(run.output.find("and 3 finished races"), std::string::npos);

    // The record: three levels played, and the coins are what the analytics say came and went.
    const std::vector<json> events = Analytics(data);
    const Player_Data p = SavedPlayer(data);
    EXPECT_EQ(p.level, 3);
    EXPECT_EQ(p.level_sheet, 3);
    EXPECT_EQ(p.coin, CoinsReported(events));
    EXPECT_GE(p.coin, 0);

    // The analytics in the catalogue's order: the boot, then each level from entry to the next.
    const std::vector<std::string> story = Story(events);
    std::vector<std::string> wanted = {"load_begin", "load_end"};
    for (int level = 1; level <= 3; ++level) {
        const std::string id = "level " + std::to_string(level);
        for (const char* node : {" entered", " start", " level25", " level50", " level75", " finish"}) wanted.push_back(id + node);
        wanted.push_back("res finish");
        if (level < 3) wanted.push_back(id + " finish_next");  // the run ends on the third result screen
        if (level == 1) wanted.push_back("res upgrade");        // the first reward buys a garage step
    }
    EXPECT_TRUE(InOrder(story, wanted));

    // Every screen was seen, and each picture shows what belongs there: the loading screen its
    // own colours; the others the view the screen player pressed on (named beside the picture),
    // with its key widgets drawn where the view put them.
    struct Screen {
        const char* what;
        const char* view;
        std::vector<const char*> widgets;
    };
    const Screen screens[] = {
        {"loading", "LoadingView", {}},
        {"menu", "MainView", {"#leveltxt", "settingBtn"}},
        {"race", "MainView", {"#kmtxt", "#postxt"}},
        {"settlement", "SettlementView", {"#rank_txt", "#reward_txt", "closeBtn"}},
        {"repair_station", "U_GarageUp", {"#carName", "#upCarBtn1", "#closeBtn"}},
    };
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.what);
        const fs::path file = Shot(shots, screen.what);
        ASSERT_FALSE(file.empty()) << "no screenshot of the " << screen.what;
        const Picture picture = Load(file);
        ASSERT_GT(picture.w, 0);
        EXPECT_GT(picture.Colours(), 20u) << file;  // not blank
        const json widgets = json::parse(ReadText(fs::path(file).replace_extension(".json")), nullptr, false);
        ASSERT_TRUE(widgets.is_object()) << file;
        EXPECT_EQ(widgets.value("view", ""), screen.view);
        for (const char* name : screen.widgets) {
            ASSERT_TRUE(widgets["widgets"].contains(name)) << name;
            EXPECT_GE(picture.Region(widgets["widgets"][name]).Colours(), 3u) << name << " is not drawn in " << file;
        }
    }
    // The loading screen: its deep purple, the title's yellow, the bar's green on its way.
    const Picture loading = Load(Shot(shots, "loading"));
    EXPECT_GT(loading.Share(0x14, 0x0A, 0x2E, 24), 0.4);
    EXPECT_GT(loading.Share(0xFF, 0xD2, 0x3F), 0.01);
    EXPECT_GT(loading.Share(0x7C, 0xE0, 0x21), 0.002);

    // The next start goes on where the record stands.
    const GameRun again = Game(data, "--headless --races 1");
    ASSERT_EQ(again.exitCode, 0) << again.output;
    EXPECT_NE(again.output.find("race finished: level 4,"), std::string::npos) << again.output;
    EXPECT_EQ(SavedPlayer(data).level, 4);
}

TEST_F(WholeLoopTest, ThreeLevelsWithAdvertsOnShowTheBannerTheWinAdvertAndTheBonus) {
    const std::string data = dir.Path() + "/adverts";
    fs::create_directories(data);
    fs::copy_file(std::string(std::getenv("NL_SOURCE_DIR")) + "/content/Resources/desktop_host/remote_config.example.json",
                  data + "/remote_config.json");
    const fs::path shots = ShotDir("adverts");
    const GameRun run = Game(data, "--verbose --races 3 --screenshot-dir '" + shots.string() + "'");  // the SDK layer's lines
    ASSERT_EQ(run.exitCode, 0) << run.output.substr(run.output.size() > 4000 ? run.output.size() - 4000 : 0);
    ASSERT_NE(run.output.find("and 3 finished races"), std::string::npos);
    EXPECT_EQ(run.output.find("autopilot: stuck"), std::string::npos);

    // The banner on the menus, results and garages; the "win" interstitial after a race; the
    // advert bonus watched to its end and paid.
    EXPECT_GE(Count(run.output, "ShowBanner OK"), 4);
    EXPECT_GE(Count(run.output, "[DesktopHost] interstitial advert (win)"), 1);
    EXPECT_GE(Count(run.output, ", reward earned"), 1);
    const std::vector<json> events = Analytics(data);
    EXPECT_TRUE(InOrder(Story(events), {"level 1 finish", "res finish", "level 2 finish", "res finish", "res ad", "level 3 finish"}));
    const Player_Data p = SavedPlayer(data);
    EXPECT_EQ(p.level, 3);
    EXPECT_EQ(p.coin, CoinsReported(events));

    // Both garages were left by a finger on RACE; in the picture taken as it pressed, the banner's
    // yellow strip runs along the bottom and the RACE and advert buttons lie wholly above it.
    EXPECT_EQ(Count(run.output, "autopilot: repair station: race on"), 2);
    const fs::path garage = Shot(shots, "repair_station");
    ASSERT_FALSE(garage.empty());
    const Picture picture = Load(garage);
    const json widgets = json::parse(ReadText(fs::path(garage).replace_extension(".json")), nullptr, false);
    ASSERT_TRUE(widgets.is_object());
    const double strip = std::min(picture.w * 50.0 / 360.0, picture.h * 0.1);
    EXPECT_GT(picture.Region(json::array({0, 0, picture.w, int(strip) - 4})).Share(255, 196, 0), 0.5) << garage;
    for (const char* name : {"#closeBtn", "#advBtn"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(widgets["widgets"].contains(name));
        EXPECT_GE(widgets["widgets"][name][1].get<double>(), strip - 0.5);
    }
}

TEST_F(WholeLoopTest, AKillDuringTheThirdRaceLosesNothingSavedBefore) {
    const std::string data = dir.Path() + "/killed";
    fs::create_directories(data);
    const pid_t game = fork();
    if (game == 0) {
        freopen("/dev/null", "w", stdout);
        freopen("/dev/null", "w", stderr);
        execl(NL_GAME_EXE, NL_GAME_EXE, "--headless", "--autopilot", "--fixed-dt", "--seed", "5", "--races", "5", "--data-dir",
              data.c_str(), nullptr);
        _exit(127);
    }
    // Kill it once the third race is half way.
    bool halfWay = false;
    for (int i = 0; i < 60000 && !halfWay; ++i) {
        for (const std::string& s : Story(Analytics(data)))
            if (s == "level 3 level50") halfWay = true;
        if (!halfWay) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    kill(game, SIGKILL);
    int status = 0;
    waitpid(game, &status, 0);
    ASSERT_TRUE(halfWay) << "the third race was never half way";

    // Two levels paid, and every coin the analytics reported before the kill is there.
    const std::vector<json> events = Analytics(data);
    const Player_Data p = SavedPlayer(data);
    EXPECT_EQ(p.level, 2);
    EXPECT_EQ(p.level_sheet, 2);
    EXPECT_EQ(p.coin, CoinsReported(events));
    // And the game starts again on the third level.
    const GameRun again = Game(data, "--headless --races 1");
    ASSERT_EQ(again.exitCode, 0) << again.output;
    EXPECT_NE(again.output.find("race finished: level 3,"), std::string::npos);
}

}  // namespace
}  // namespace nl
