/*
 * Feeds small JSON recipes to the track and car parsers and checks that bad values are refused
 * with a message a content author can act on. The first two tests parse strings from tables of
 * cases and look for the expected text inside the error. The last one writes a small content
 * directory and loads it through RaceContent, because whether an opponent exists can be decided
 * only with both the level and the car list at hand.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "world/CarRecipe.h"
#include "world/RaceContent.h"
#include "world/TrackRecipe.h"

namespace nl {
namespace {

// Each recipe has one thing wrong, and the message must lead to it by its path. With a straight of
// 100 followed by a curve of radius -5, the fault is in the second segment, so the text reads
// segments[1].radius.
TEST(RecipesTest, TrackValuesOutsideSaneRangesAreRefusedNamingTheField) {
    struct Case {
        const char* recipe;
        // Part of the expected message, not necessarily the whole of it.
        const char* refused;
    };
    // Numbers are expected as the parser prints them, so 1e6 in the recipe is 1e+06 in the
    // message. Being in range is not enough: a curve of 0 lies within -360 .. 360 and is still
    // refused, and "tunnel" is a valid cover but not on a loop.
    const Case cases[] = {
        {R"({"segments": [{"curve": 1e6}]})", "Level9.json: segments[0].curve: 1e+06 is outside -360 .. 360"},
        {R"({"segments": [{"straight": 1e9}]})", "Level9.json: segments[0].straight: 1e+09 is outside 1 .. 2000"},
        {R"({"segments": [{"straight": -50}]})", "segments[0].straight: -50 is outside"},
        {R"({"segments": [{"straight": 100}, {"curve": 30, "radius": -5}]})", "segments[1].radius: -5 is outside"},
        {R"({"segments": [{"curve": 0}]})", "segments[0].curve: a curve must turn"},
        {R"({"segments": [{"loop": 0.5}]})", "segments[0].loop: 0.5 is outside"},
        {R"({"segments": [{"jump": 40, "height": 500}]})", "segments[0].height: 500 is outside"},
        {R"({"segments": [{"hill": 240, "height": -1e30}]})", "segments[0].height: -1e+30 is outside"},
        {R"({"segments": [{"straight": "far"}]})", "segments[0].straight: expected a number"},
        {R"({"segments": [{"straight": 100}], "fog": "#12zz45"})", "fog: \"#12zz45\" is not a colour"},
        {R"({"segments": [{"straight": 100}], "fog": "#112233", "density": 7})", "recipe.density: 7 is outside"},
        {R"({"segments": [{"straight": 100}], "roadWidth": 0})", "recipe.roadWidth: 0 is outside"},
        {R"({"segments": [{"straight": 100}], "impacts": [{"at": 1.5, "x": 0}]})", "impacts[0].at: 1.5 is outside"},
        {R"({"segments": [{"straight": 100}], "impacts": [{"at": 0.5, "x": 40}]})", "impacts[0].x: 40 is outside"},
        {R"({"segments": [{"straight": 100}], "zones": [{"at": 0.5, "props": -2}]})", "zones[0].props: -2 is outside"},
        {R"({"segments": [{"straight": 100}], "opponents": [-1]})", "opponents[0]: expected a car id, got -1"},
        {R"({"segments": [{"straight": 100}], "level": 0})", "recipe.level: 0 is outside"},
        {R"({"segments": []})", "Level9.json: no segments"},
        {R"({"segments": [{"straight": 100, "cover": "bridge"}]})", "segments[0].cover: expected \"tunnel\" or \"gallery\", got \"bridge\""},
        {R"({"segments": [{"straight": 100, "cover": 1}]})", "segments[0].cover: expected \"tunnel\" or \"gallery\", got 1"},
        {R"({"segments": [{"straight": 100}, {"loop": 22, "cover": "tunnel"}]})", "segments[1].cover: loops and jumps stay open"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.recipe);
        // Declared inside the loop so that a message left from an earlier case cannot satisfy the
        // search.
        std::string error;
        EXPECT_FALSE(TrackRecipe::FromJson(c.recipe, "Level9.json", error));
        EXPECT_NE(error.find(c.refused), std::string::npos) << error;
    }
    std::string error;
    // The counterpart to the refusals: a negative curve, a bank and a cover on a curve are all
    // accepted, so the parser is not simply turning everything down. Level9.json is just the name
    // used in messages; no such file is opened.
    const auto ok = TrackRecipe::FromJson(
        R"({"segments": [{"straight": 100}, {"curve": -35, "radius": 450, "bank": 6, "cover": "gallery"}]})", "Level9.json", error);
    ASSERT_TRUE(ok) << error;
    EXPECT_EQ(ok->segments[1].cover, "gallery");
}

// ListFromJson reports failure through an empty list, which is why a recipe with no cars has to be
// an error too. One bad entry refuses the whole list: in the last case car 0 is fine at first, yet
// its repeat leaves nothing.
TEST(RecipesTest, CarValuesOutsideSaneRangesAreRefusedNamingTheField) {
    struct Case {
        const char* recipe;
        const char* refused;
    };
    // A maxSpeed of 1e20 is too large for a 64-bit integer and is refused as not being a whole
    // number, while 0 and -20 get as far as the range check.
    const Case cases[] = {
        {R"({"cars": []})", "cars.json: cars: the list is empty"},
        {R"({"cars": [{"id": 0, "address": "A", "maxSpeed": 0}]})", "cars[0].maxSpeed: 0 is outside"},
        {R"({"cars": [{"id": 0, "address": "A", "maxSpeed": -20}]})", "cars[0].maxSpeed: -20 is outside"},
        {R"({"cars": [{"id": 0, "address": "A", "maxSpeed": 1e20}]})", "cars[0].maxSpeed: expected a whole number"},
        {R"({"cars": [{"id": 0, "address": "A", "acceleration": 0}]})", "cars[0].acceleration: 0 is outside"},
        {R"({"cars": [{"id": 0, "address": "A", "color": "red-ish"}]})", "cars[0].color: \"red-ish\" is not a colour"},
        {R"({"cars": [{"id": 0, "address": ""}]})", "cars[0].address: empty"},
        {R"({"cars": [{"id": 0, "address": "A"}, {"id": 0, "address": "B"}]})", "cars[1].id: car 0 is listed twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.recipe);
        std::string error;
        EXPECT_TRUE(CarRecipe::ListFromJson(c.recipe, "cars.json", error).empty());
        EXPECT_NE(error.find(c.refused), std::string::npos) << error;
    }
}

TEST(RecipesTest, OpponentsThatAreNotCarsAreRefused) {
    // mkdtemp replaces the X's in place, so this must be a writable array and not a pointer to a
    // literal.
    char pattern[] = "/tmp/nl_recipes_XXXXXX";
    const std::filesystem::path dir = mkdtemp(pattern);
    // An ofstream does not create missing directories, so levels has to exist before Level1.json
    // is written.
    std::filesystem::create_directories(dir / "levels");
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before Load reads it.
    std::ofstream(dir / "cars.json") << R"({"cars": [{"id": 0, "address": "Assets/QR7740/Cars/Car_0.prefab"}]})";
    // Car 0 is in the list and car 7 is not, so the error must point at index 1 of the opponents.
    std::ofstream(dir / "levels" / "Level1.json") << R"({"level": 1, "opponents": [0, 7], "segments": [{"straight": 100}]})";
    RaceContent content;
    std::string error;
    EXPECT_FALSE(content.Load(dir.string(), error));
    // Compared in full, which works because the message holds the bare file name and not the
    // random directory.
    EXPECT_EQ(error, "Level1.json: opponents[1]: no car 7 in cars.json");
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace nl
