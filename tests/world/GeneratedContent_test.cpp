/*
 * Loads the generated cars, level scenes and a whole race through the real content store, and
 * checks that the objects the game code looks up are there. The fixture starts a Harness and
 * points ContentStore at the generated directory; the tests then load by address and search the
 * result for components, child names, tags and layers. Several expectations are read from the
 * recipes in RaceContent, so recipes and generated content have to agree. The last test also fills
 * the shared ExcelMgr, DataMgr and GameManager state, and empties its bindings, config and player
 * data at the end.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/content/ContentStore.h"
#include "platform/core/Log.h"
#include "platform/headless/Harness.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/VehiclePhysics.h"
#include "platform/physics/WheelCollider.h"
#include "race/CarMover.h"
#include "race/CarRace.h"
#include "race/Game_SceneCtrl.h"
#include "race/Level.h"
#include "race/ObstacleTrigger.h"
#include "race/RacerCamera.h"
#include "race/Stunts.h"
#include "session/RaceSession.h"
#include "track/S_Path.h"
#include "world/RaceContent.h"
#include "world/TrackRoad.h"

using namespace nl;

namespace {

struct Generated : ::testing::Test {
    Harness h;
    // A failed ASSERT here makes gtest skip the test body, so no test runs against a store that
    // did not open.
    void SetUp() override {
        Log::SetEcho(false);
        const std::string dir = RaceSession::GeneratedContentDir();
        ASSERT_FALSE(dir.empty()) << "the generated content is built with the tests";
        ASSERT_TRUE(ContentStore::Initialize(dir));
    }
    // Blocks until the load has finished, so callers need not step the harness. A failed load is
    // recorded as a non-fatal failure with the address and the store's error, and null comes back;
    // callers that go on to use the object must assert on it first.
    GameObject* Instantiate(const std::string& address) {
        ContentHandle handle = ContentStore::InstantiateAsync(address);
        handle.WaitForCompletion();
        auto go = handle.Result<GameObject>();
        EXPECT_TRUE(go) << address << ": " << handle.OperationException();
        return go.get();
    }
};

// Walks the car recipes and instantiates each by its address, so a recipe whose prefab was not
// generated fails here. Child order is part of the contract: child 0 carries the S_Path, child 1
// is the body with the physics, sounds and effects.
TEST_F(Generated, EveryCarModelHasTheRaceComposition) {
    RaceContent content;
    std::string error;
    ASSERT_TRUE(content.Load(RaceContent::DefaultDir(), error)) << error;
    for (const CarRecipe& c : content.cars) {
        GameObject* car = Instantiate(c.address);
        ASSERT_NE(car, nullptr);
        auto* race = car->GetComponent<CarRace>();
        ASSERT_NE(race, nullptr) << c.address;
        // Fatal, because the GetChild(0) and GetChild(1) calls below need both children to exist.
        ASSERT_GE(car->transform().childCount(), 2);
        EXPECT_NE(car->transform().GetChild(0)->gameObject().GetComponent<S_Path>(), nullptr);
        GameObject& body = car->transform().GetChild(1)->gameObject();
        EXPECT_NE(body.GetComponent<CarMover>(), nullptr);
        EXPECT_NE(body.GetComponent<VehiclePhysics>(), nullptr);
        EXPECT_NE(body.GetComponent<Rigidbody>(), nullptr);
        EXPECT_NE(body.GetComponent<BoxCollider>(), nullptr);
        EXPECT_EQ(body.layer(), 10);
        EXPECT_EQ(body.tag(), "Car");
        EXPECT_EQ(body.GetComponents<AudioSource>().size(), 2u);
        // These are looked up by path from the body, so renaming or moving one of the nodes in the
        // generator breaks the lookup. A slash steps down a level: nitrogenFX/Car_speedup_chehen_L
        // has to be a child of nitrogenFX.
        for (const char* n : {"disCounter", "Trail", "Trail_1", "Car_explode_ball", "nitrogenFX",
                              "nitrogenFX/Car_speedup_chehen_L", "nitrogenFX/Car_speedup_chehen_R", "smoke", "WheelsMesh",
                              "WheelColliders", "windlines"})
            EXPECT_NE(body.transform().Find(n), nullptr) << c.address << " " << n;
        EXPECT_EQ(body.transform().Find("WheelsMesh")->childCount(), 4);
        EXPECT_EQ(body.GetComponentsInChildren<WheelCollider>(true).size(), 4u);
        // Better star, better look: a spoiler from the second star on.
        EXPECT_EQ(body.transform().Find("carBody/Spoiler") != nullptr, c.star >= 2) << c.address;
    }
    // This prefab is loaded by a fixed address rather than from the recipe list, so the loop above
    // does not cover it.
    EXPECT_NE(Instantiate("UI_Car"), nullptr);
}

// Opens Level1 to Level20 in turn and checks what each scene must hold. Some features depend on
// the level number: death impacts start at 3, grip zones are required from 7 and obstacle triggers
// from 13.
TEST_F(Generated, EveryLevelSceneHoldsTheRaceAndItsTrack) {
    for (int n = 1; n <= 20; ++n) {
        // Each level gets its own Harness and a newly initialised store, so that the scene-wide
        // FindObjectOfType searches below meet this level's objects and not those of the level
        // before.
        Harness fresh;
        ASSERT_TRUE(ContentStore::Initialize(RaceSession::GeneratedContentDir()));
        ContentHandle scene = ContentStore::LoadSceneAsync("Assets/QR7740/Scenes/Levels/Level" + std::to_string(n) + ".scene");
        scene.WaitForCompletion();
        ASSERT_EQ(scene.Status(), AsyncOperationStatus::Succeeded) << scene.OperationException();
        Level* level = GameObject::FindObjectOfType<Level>();
        ASSERT_NE(level, nullptr) << n;
        Game_SceneCtrl* ctrl = GameObject::FindObjectOfType<Game_SceneCtrl>();
        ASSERT_NE(ctrl, nullptr);
        // The controller's reference must already point at the Level in the same scene once
        // loading is done.
        EXPECT_EQ(ctrl->currentLevel.get(), level);
        ASSERT_TRUE(ctrl->UI_3D_Root);
        EXPECT_NE(ctrl->UI_3D_Root->transform().Find("carPos"), nullptr);
        RacerCamera* cam = GameObject::FindObjectOfType<RacerCamera>();
        ASSERT_NE(cam, nullptr);
        EXPECT_TRUE(cam->mainPos && cam->gamePos);
        TrackRoad* road = GameObject::FindObjectOfType<TrackRoad>();
        ASSERT_NE(road, nullptr);
        EXPECT_GE(road->width, 14.0f);
        EXPECT_EQ(road->gameObject().layer(), 6);
        EXPECT_GT(road->triangleCount(), 100);
        EXPECT_GE(level->StartPoints().size(), 5u);
        ASSERT_TRUE(level->EndPoint);
        EXPECT_EQ(level->EndPoint->childCount(), 6);
        EXPECT_TRUE(level->end_Cam);
        EXPECT_FALSE(level->end_fx.empty());
        EXPECT_TRUE(level->road_mat);
        EXPECT_GT(level->SplineLength, 1800.0f);
        int finish = 0, gripOn = 0, gripOff = 0;
        for (Stunts* s : GameObject::FindObjectsOfType<Stunts>()) {
            EXPECT_EQ(s->gameObject().tag(), "Stunt");
            if (s->stuntType == StuntType::Finish) ++finish;
            // The conditional picks the counter itself, so the increment lands in gripOn when bol
            // is set and in gripOff otherwise.
            if (s->stuntType == StuntType::GripZone) ++(s->bol ? gripOn : gripOff);
        }
        EXPECT_EQ(finish, 1);
        // Compares two yes/no answers, not the counts: 0 and 0 pass, 2 and 1 pass, 1 and 0 fail.
        // Together with the next check it means that levels from 7 on have both kinds.
        EXPECT_EQ(gripOn > 0, gripOff > 0);  // markers come in brackets
        if (n >= 7) {
            EXPECT_GT(gripOff, 0) << "loops from the middle levels on";
        }
        EXPECT_FALSE(GameObject::FindGameObjectsWithTag("SavePoint").empty());
        // Levels 1 and 2 must have no death impacts at all; from 3 on there is at least one, and
        // each carries the layer and tag checked here.
        if (n >= 3) {
            ASSERT_FALSE(level->deathImpacts.empty()) << n;
            for (auto& c : level->deathImpacts) {
                EXPECT_EQ(c->gameObject().layer(), 15);
                EXPECT_EQ(c->gameObject().tag(), "Impact");
            }
        } else {
            EXPECT_TRUE(level->deathImpacts.empty());
        }
        if (n >= 13) {
            EXPECT_FALSE(GameObject::FindObjectsOfType<ObstacleTrigger>().empty());
        }
        // Runs on all levels, including those below 13, where finding no trigger is fine.
        for (ObstacleTrigger* z : GameObject::FindObjectsOfType<ObstacleTrigger>())
            for (auto& prop : z->obs) EXPECT_EQ(prop->tag(), "Obstacle");
    }
}

}  // namespace


#include "data/DataMgr.h"
#include "data/ExcelMgr.h"
#include "frame/GameManager.h"

namespace {

// Goes the way the game does: a saved level index leads GameManager to a scene, and the level then
// brings in its cars by address.
TEST_F(Generated, GameManagerLoadsTheLevelSceneOfTheSavedLevel) {
    RaceContent content;
    std::string error;
    ASSERT_TRUE(content.Load(RaceContent::DefaultDir(), error)) << error;
    // The config is made from the same recipes that the opponent count is compared with below.
    ExcelMgr::soCore = content.MakeConfig();
    DataMgr::Instance().playerData = std::make_unique<Player_Data>();
    DataMgr::Instance().playerData->level_sheet = 2;
    DataMgr::Instance().playerData->currentCar = 0;
    // The getter reads playerData anew at each call, so the player data has to stay alive for as
    // long as the binding does.
    GameManager::BindRecords({[] { return DataMgr::Instance().playerData->level_sheet; }, nullptr});
    GameManager::Instance()->currentState = IngameState::Ingame_CompletedLevel;
    GameManager::Instance()->Loading();
    EXPECT_TRUE(h.WaitUntil([] { return GameObject::Find("Level3") != nullptr; }, 2000));  // level_sheet 2 is Level3
    // The level sets its race up with the cars instantiated by address.
    const bool ready = h.WaitUntil([] {
        // No controller may exist yet while the scene loads, so null counts as not ready and the
        // wait goes on.
        Game_SceneCtrl* ctrl = Game_SceneCtrl::InstanceIfAny();
        return ctrl && ctrl->isReady;
    }, 2000);
    EXPECT_TRUE(ready);
    ASSERT_NE(Game_SceneCtrl::InstanceIfAny(), nullptr);
    // level_sheet counts from 0, so the saved value 2 is also the index into content.levels.
    EXPECT_EQ(Game_SceneCtrl::InstanceIfAny()->ais.size(), content.levels[2].opponents.size());
    EXPECT_TRUE(Game_SceneCtrl::InstanceIfAny()->player);
    // Unbinds before playerData is reset, since the getter would otherwise dereference an empty
    // pointer.
    GameManager::BindRecords({});
    ExcelMgr::soCore.reset();
    DataMgr::Instance().playerData.reset();
}

}  // namespace
