// The game run headless on a fresh data folder with the autopilot pressing the screens: every
// finish is paid through the result screen, and the saved coins are exactly what the "res"
// reports say came in and went out.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "data/Player_Data.h"
#include "platform/core/Log.h"
#include "platform/prefs/PrefStore.h"
#include "support/Artifacts.h"

namespace nl {
namespace {

namespace fs = std::filesystem;

fs::path ArtifactDir() {
    return test::ArtifactDir("nl_screens_run_tests");
}

int Count(const std::string& text, const std::string& needle) {
    int n = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
    return n;
}

TEST(ScreensRun, ThreeRacesPayEveryFinishAndTheCoinsMatchTheReports) {
    Log::SetEcho(false);
    const fs::path data = ArtifactDir() / "three-races";
    fs::remove_all(data);
    fs::create_directories(data);
    const std::string command = "'" NL_GAME_EXE "' --headless --autopilot --fixed-dt --seed 1 --races 3 --data-dir '" +
                                data.string() + "' > '" + (data / "out.txt").string() + "' 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    std::stringstream log;
    log << std::ifstream(data / "log.txt").rdbuf();
    EXPECT_EQ(Count(log.str(), "race finished:"), 3);
    EXPECT_NE(log.str().find("and 3 finished races"), std::string::npos);
    // The way through the levels went by the screens' buttons.
    EXPECT_EQ(Count(log.str(), "autopilot: settlement:"), 2) << "the third result is only looked at";
    EXPECT_GE(Count(log.str(), "autopilot: menu: start the race"), 3);
    // Every sound the screens and the race ask for (finish, crashes, nitro, clicks) has its clip.
    EXPECT_EQ(Count(log.str(), "Clip Dictionary No !"), 0) << log.str();

    ASSERT_TRUE(PrefStore::Open(data.string()));
    std::string error;
    const auto player = Player_Data::FromText(PrefStore::GetString("PLAYER"), error);
    PrefStore::Close();
    ASSERT_TRUE(player) << error;
    EXPECT_EQ(player->level, 3);

    int got = 0, spent = 0, finishes = 0;
    std::ifstream analytics(data / "analytics.jsonl");
    for (std::string line; std::getline(analytics, line);) {
        const auto j = nlohmann::json::parse(line, nullptr, false);
        if (!j.is_object() || j.value("event", "") != "res") continue;
        const auto& items = j["items"];
        got += items.value("dollar_get", 0);
        spent += items.value("dollar_spend", 0);
        if (items.value("reason_get", "") == "finish") ++finishes;
    }
    EXPECT_EQ(finishes, 3);
    EXPECT_EQ(player->coin, got - spent) << "got " << got << ", spent " << spent;
}

}  // namespace
}  // namespace nl
