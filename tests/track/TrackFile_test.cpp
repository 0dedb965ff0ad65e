/*
 * Checks that builder scenes survive the trip through JSON and that bad content is refused without
 * leaving objects behind. The first test loads a scene, runs a builder action, saves, loads the
 * result again and compares both saves. The second feeds broken documents to Load, then writes and
 * reads a real file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/headless/Harness.h"
#include "platform/spline/SplineComputer.h"
#include "track/DotPoint.h"
#include "track/TrackFile.h"

using namespace nl;
using Json = nlohmann::ordered_json;

namespace {

// The ground box is 1 m thick and centred at y = -0.5, so its top is at y = 0. Rough has one
// segment at rate 10, giving 11 raw samples, enough for its sampleCount of 5. References are
// written as object paths, and Rough names itself.
const char* kContent = R"({
  "format": "nitroloop.trackbuilder", "version": 1,
  "objects": [
    {"name": "Ground", "layer": 6, "position": [0, -0.5, 0], "boxCollider": {"size": [200, 1, 200]}},
    {"name": "Rough", "spline": {"type": "Linear", "sampleRate": 10,
      "points": [{"position": [0, 3, 0]}, {"position": [0, 3, 40]}]},
     "dotPoint": {"spline": "Rough", "sampleCount": 5, "yOffest": 0.5}},
    {"name": "Level", "children": [
      {"name": "Builder", "dotPoint": {"dotPointArr": ["Rough"], "sComputerArr": ["Rough"]}}]}
  ]})";

TEST(TrackFileTest, ActionResultsSurviveASaveAndLoad) {
    Harness h;
    auto loaded = TrackFile::Load(Json::parse(kContent));
    ASSERT_TRUE(loaded.ok) << loaded.error;
    ASSERT_EQ(loaded.roots.size(), 3u);
    auto* rough = TrackFile::Find("Rough", loaded.roots)->GetComponent<DotPoint>();
    auto* builder = TrackFile::Find("Level/Builder", loaded.roots)->GetComponent<DotPoint>();
    ASSERT_TRUE(rough && builder);
    ASSERT_EQ(builder->dotPointArr.size(), 1u);
    EXPECT_EQ(builder->dotPointArr[0].get(), rough);
    // The snapped copy is named like its builder: the file tells the two apart by position.
    GameObject* made = rough->CreatorSnappedSpline();
    ASSERT_NE(made, nullptr);
    // The index counts objects of the same name from zero, so the new object is the second Rough.
    EXPECT_EQ(TrackFile::PathOf(*made), "Rough[1]");
    EXPECT_EQ(TrackFile::PathOf(builder->gameObject()), "Level/Builder");
    // Saving takes the scene's roots because loaded.roots was filled before the snapped object
    // existed and would miss it.
    Json saved = TrackFile::Save(SceneManager::GetActiveScene()->GetRootGameObjects());

    Harness fresh;
    auto again = TrackFile::Load(saved);
    ASSERT_TRUE(again.ok) << again.error;
    auto* copy = TrackFile::Find("Rough[1]", again.roots)->GetComponent<DotPoint>();
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->spline.get(), nullptr);
    EXPECT_EQ(&copy->spline->gameObject(), &copy->gameObject());  // its own spline, not the first Rough's
    EXPECT_EQ(copy->sampleCount, 5);
    ASSERT_EQ(copy->spline->pointCount(), 5);
    EXPECT_NEAR(copy->spline->GetPoint(4).position.y, 0.5f, 1e-3f);  // snapped to the ground
    EXPECT_NEAR(copy->spline->GetPoint(4).position.z, 40, 1e-3f);
    // ordered_json also compares key order, so the second save must match the first in layout as
    // well as in values.
    EXPECT_EQ(saved, TrackFile::Save(again.roots));
}

TEST(TrackFileTest, BadContentIsReportedAndLeavesNothing) {
    Harness h;
    struct Case { const char* what; const char* json; const char* error; };
    // Each error is a fragment searched for in the message. The last three cases have no "format"
    // and still get to their own error: a missing format is accepted, a wrong one is not.
    const Case cases[] = {
        {"no objects", R"({"format": "nitroloop.trackbuilder"})", "needs an \"objects\" array"},
        {"wrong format", R"({"format": "scene", "objects": []})", "\"format\" must be"},
        {"unknown spline type", R"({"objects": [{"name": "a", "spline": {"type": "Bezier"}}]})", "unknown type \"Bezier\""},
        {"dangling reference", R"({"objects": [{"name": "a", "dotPoint": {"spline": "b"}}]})", "no object \"b\""},
        {"short vector", R"({"objects": [{"name": "a", "position": [1, 2]}]})", "\"position\" must be an array of 3 numbers"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto r = TrackFile::Load(Json::parse(c.json));
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
        EXPECT_TRUE(r.roots.empty());
    }
    // A frame runs before the roots are counted, so removals that wait for it are included.
    h.Step();
    EXPECT_EQ(SceneManager::GetActiveScene()->rootCount(), 0);
    auto missing = TrackFile::LoadFile("/nonexistent/track.json");
    EXPECT_FALSE(missing.ok);
    // A save goes through a temporary file and replaces the old one whole.
    auto dir = std::filesystem::temp_directory_path() / "nl_trackfile_test";
    std::filesystem::create_directories(dir);
    std::string path = (dir / "t.json").string();
    std::string error;
    // Loaded only after the root count above, which these three roots would upset.
    auto loaded = TrackFile::Load(Json::parse(kContent));
    ASSERT_TRUE(TrackFile::SaveFile(path, loaded.roots, error)) << error;
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    auto back = TrackFile::LoadFile(path);
    EXPECT_TRUE(back.ok) << back.error;
    // SaveFile does not create missing directories; it returns false, which is why the test makes
    // its own directory first.
    EXPECT_FALSE(TrackFile::SaveFile((dir / "no/such/dir/t.json").string(), loaded.roots, error));
    std::filesystem::remove_all(dir);
}

}  // namespace
