// racesim's career: races in order through the saved-record rules with the garage between them,
// repeating exactly.
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace nl {
namespace {

std::string Racesim(const std::string& args) {
    std::string out;
    FILE* p = popen((std::string(NL_RACESIM_EXE) + " " + args + " 2>/dev/null").c_str(), "r");
    if (!p) return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    EXPECT_EQ(pclose(p), 0);
    return out;
}

TEST(Career, EachRacePaysItsPlaceAdvancesTheLevelAndSpendsInTheGarageRepeatably) {
    const std::string out = Racesim("--career 3 --seed 1 --json --level 2");
    EXPECT_EQ(out, Racesim("--career 3 --seed 1 --json --level 2"));
    std::istringstream lines(out);
    std::vector<nlohmann::json> races, compared;
    for (std::string line; std::getline(lines, line);) {
        auto j = nlohmann::json::parse(line);
        (j.contains("race") ? races : compared).push_back(j);
    }
    ASSERT_EQ(races.size(), 3u);
    int coins = 0;
    for (size_t i = 0; i < races.size(); ++i) {
        const auto& r = races[i];
        SCOPED_TRACE(r.dump());
        EXPECT_EQ(r["level"], int(i) + 1);  // every race finished, so the levels come in order
        ASSERT_TRUE(r["finished"].get<bool>());
        const int place = r["place"];
        EXPECT_EQ(r["reward"], place == 1 ? 100 : place == 2 ? 90 : place == 3 ? 80 : 70);
        coins += r["reward"].get<int>() - r["spent"].get<int>();
        EXPECT_EQ(r["coins"], coins);
        EXPECT_GE(r["bought"].get<int>(), 1);  // the first steps cost less than a race pays
        const auto lv = r["expLvs"].get<std::vector<int>>();
        EXPECT_EQ(lv[0] + lv[1] + lv[2], [&] {
            int bought = 0;
            for (size_t k = 0; k <= i; ++k) bought += races[k]["bought"].get<int>();
            return bought;
        }());
    }
    // Then the level asked for, once with a new car and once with the career's car.
    ASSERT_EQ(compared.size(), 1u);
    EXPECT_EQ(compared[0]["compare_level"], 2);
}

}  // namespace
}  // namespace nl
