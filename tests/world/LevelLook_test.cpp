// The look of the levels: the recipes choose their themes and rotate through all of them; a level
// built from its recipe has ground, scenery and a dressed road with no colliders among them, and
// nothing of it stands on the road or in the car's way; better stars of a car line have more detail.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/headless/Harness.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "world/CarModelBuilder.h"
#include "world/LevelBuilder.h"
#include "world/LevelTheme.h"
#include "world/RaceContent.h"
#include "world/TrackRecipe.h"
#include "world/TrackSurvey.h"

namespace nl {
namespace {

TEST(LevelLook, RecipesNameTheirThemesAndRotateThroughAllOfThem) {
    RaceContent content;
    std::string error;
    ASSERT_TRUE(content.Load(RaceContent::DefaultDir(), error)) << error;
    std::set<std::string> used;
    const auto names = LevelTheme::Names();
    ASSERT_GE(names.size(), 4u);
    for (const TrackRecipe& r : content.levels) {
        if (r.level > 22) continue;  // levels of other kinds may choose freely
        EXPECT_EQ(r.theme, names[size_t(r.level - 1) % names.size()]) << "level " << r.level;
        EXPECT_EQ(LevelTheme::ForLevel(r.level).name, r.theme);
        used.insert(r.theme);
    }
    EXPECT_EQ(used.size(), names.size());
    // A theme the game does not have is a recipe error naming the place.
    TrackRecipe::FromJson(R"({"level": 1, "theme": "moon", "segments": [{"straight": 300}]})", "Bad.json", error);
    EXPECT_NE(error.find("Bad.json"), std::string::npos);
    EXPECT_NE(error.find("moon"), std::string::npos);
    error.clear();
    auto none = TrackRecipe::FromJson(R"({"level": 6, "segments": [{"straight": 300}]})", "Plain.json", error);
    ASSERT_TRUE(none) << error;
    EXPECT_TRUE(none->theme.empty());
}

// Every vertex of the level's own looks (scenery, dressing, arches, bands): none may stand inside
// the space a car drives through — above the road surface, within its width, up to 3.5 m.
int VerticesInTheCarsWay(const TrackSurvey& t, GameObject& level, std::string& where) {
    int bad = 0;
    for (MeshRenderer* r : level.GetComponentsInChildren<MeshRenderer>()) {
        const std::string& name = r->gameObject().name();
        // The road itself, and the markings painted flat on it.
        if (name == "Track" || name == "Paint" || name == "Kerbs" || name == "Deck" || name == "LoopBands" || name == "GripOnBand" || name == "GripOffBand")
            continue;
        if (r->gameObject().CompareTag("Impact") || r->gameObject().name() == "Warning") continue;  // obstacles belong there
        if (r->gameObject().transform().parent() && r->gameObject().transform().parent()->gameObject().CompareTag("Impact")) continue;
        if (r->gameObject().CompareTag("Obstacle")) continue;
        const Mat4& m = r->transform().localToWorldMatrix();
        for (const MeshVertex& v : r->mesh->vertices()) {
            const Vec3 p = Vec3(m * Vec4(v.position, 1));
            if (t.DistanceToRoad(p.x, p.z, nullptr, 1.0f) > 0.0f) continue;
            for (const auto& s : t.samples) {
                const Vec3 d = p - s.position;
                if (glm::dot(d, d) > 900.0f) continue;
                if (std::fabs(glm::dot(d, s.direction)) > t.step * 0.5f + 0.2f) continue;
                if (std::fabs(glm::dot(d, s.right)) > s.halfWidth - 0.3f) continue;
                const float h = glm::dot(d, s.up);
                if (h > 0.25f && h < 3.5f) {
                    if (bad++ < 5)
                        where += name + " at " + std::to_string(s.distance) + " m (" + std::to_string(glm::dot(d, s.right)) + ", " +
                                 std::to_string(h) + "); ";
                    break;
                }
            }
        }
    }
    return bad;
}

TEST(LevelLook, EveryThemeBuildsAWorldAroundTheRoadThatStaysOutOfTheWay) {
    RaceContent content;
    std::string error;
    ASSERT_TRUE(content.Load(RaceContent::DefaultDir(), error)) << error;
    for (int level : {13, 10, 11, 12}) {  // a level of each theme with loops and jumps
        Harness h;
        const TrackRecipe* recipe = nullptr;
        for (const auto& l : content.levels)
            if (l.level == level) recipe = &l;
        ASSERT_NE(recipe, nullptr);
        GameObject* root = LevelBuilder::Build(*recipe);
        ASSERT_NE(root, nullptr);
        Transform* scenery = root->transform().Find("Scenery");
        Transform* dressing = root->transform().Find("RoadDressing");
        ASSERT_NE(scenery, nullptr) << level;
        ASSERT_NE(dressing, nullptr) << level;
        // Ground to the horizon, the horizon ring, props; rails, supports and paint.
        for (const char* n : {"Ground0", "Horizon", "Verges"}) EXPECT_NE(scenery->Find(n), nullptr) << level << " " << n;
        for (const char* n : {"Paint", "Rails", "Supports", "Kerbs", "Deck"}) EXPECT_NE(dressing->Find(n), nullptr) << level << " " << n;
        EXPECT_NE(root->transform().Find("StartGate"), nullptr);
        EXPECT_NE(root->transform().Find("FinishArch"), nullptr);
        int props = 0;
        for (int i = 0; i < scenery->childCount(); ++i)
            if (scenery->GetChild(i)->gameObject().name().rfind("Props", 0) == 0) ++props;
        EXPECT_GE(props, 4) << level;
        // The physics world never sees the scenery or the dressing.
        EXPECT_TRUE(scenery->gameObject().GetComponentsInChildren<Collider>(true).empty()) << level;
        EXPECT_TRUE(dressing->gameObject().GetComponentsInChildren<Collider>(true).empty()) << level;
        // Nothing in the car's way.
        SplineComputer* spline = root->transform().Find("Track")->gameObject().GetComponent<SplineComputer>();
        const TrackSurvey survey = TrackSurvey::Make(*spline, recipe->roadWidth, {}, {});
        std::string where;
        EXPECT_EQ(VerticesInTheCarsWay(survey, *root, where), 0) << "level " << level << ": " << where;
    }
}

TEST(LevelLook, SameRecipeSameWorld) {
    RaceContent content;
    std::string error;
    ASSERT_TRUE(content.Load(RaceContent::DefaultDir(), error)) << error;
    auto props = [&](int level) {
        Harness h;
        for (const auto& l : content.levels)
            if (l.level == level) {
                GameObject* root = LevelBuilder::Build(l);
                size_t vertices = 0;
                float sum = 0;
                for (MeshRenderer* r : root->transform().Find("Scenery")->gameObject().GetComponentsInChildren<MeshRenderer>())
                    for (const MeshVertex& v : r->mesh->vertices()) {
                        ++vertices;
                        sum += v.position.x * 0.001f + v.position.z * 0.0007f;
                    }
                return std::make_pair(vertices, sum);
            }
        return std::make_pair(size_t(0), 0.0f);
    };
    EXPECT_EQ(props(7), props(7));
    EXPECT_NE(props(7).first, props(11).first);  // another level of the same theme grows another world
}

TEST(LevelLook, BetterStarsOfALineHaveMoreDetail) {
    RaceContent content;
    std::string error;
    ASSERT_TRUE(content.Load(RaceContent::DefaultDir(), error)) << error;
    Harness h;
    std::map<int, std::map<int, int>> triangles;  // line → star → triangles
    for (const CarRecipe& c : content.cars) {
        GameObject* car = CarModelBuilder::BuildPreview(c);
        int n = 0;
        for (MeshRenderer* r : car->GetComponentsInChildren<MeshRenderer>()) n += r->mesh->triangleCount();
        triangles[c.line][c.star] = n;
        // Shaped, not boxes: body, glass, trim and glowing lights.
        for (const char* part : {"carBody", "carBody/Glass", "carBody/Trim", "carBody/Lights"})
            EXPECT_NE(car->transform().Find(part), nullptr) << c.id << " " << part;
        EXPECT_GT(n, 300) << c.id;
    }
    for (const auto& [line, stars] : triangles) {
        int last = 0;
        for (const auto& [star, n] : stars) {
            EXPECT_GT(n, last) << "line " << line << " star " << star;
            last = n;
        }
    }
}

}  // namespace
}  // namespace nl
