/*
 * Checks scene loading from the scene manager up to the scene controllers and the game manager,
 * using small scenes held in a content fixture. A loading test opens the fixture, starts a load
 * and steps the harness until a callback, a log line or a scene object shows the result. Root
 * names such as L1 tell which scene is present. SceneMgr is a singleton and GameManager has static
 * bindings, so state left by one test reaches the next unless it is cleared. The controller tests
 * need no content and build their objects by hand.
 */
#include "frame/SceneMgr.h"

#include <gtest/gtest.h>


#include "frame/BaseSceneCtrl.h"
#include "frame/GameManager.h"
#include "frame/LoadingScene.h"
#include "frame/Main_SceneCtrl.h"
#include "frame/RepairStation_SceneCtrl.h"
#include "platform/content/ContentFixture.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace nl {
namespace {

// The root name goes into the JSON unescaped, so it must hold no quote or backslash.
// SceneWith("L1") gives {"roots": [{"name": "L1"}]}.
std::string SceneWith(const std::string& root) { return R"({"roots": [{"name": ")" + root + R"("}]})"; }

struct SceneMgrTest : ::testing::Test {
    Harness h;
    test::ContentFixture fx;
    SceneMgr& mgr = SceneMgr::Instance();
    SceneMgrTest() {
        // The singleton outlives each fixture, so its records and its held scene handle are
        // emptied before a test as well as after it.
        mgr.loadedScenesDic.clear();
        mgr._sceneInstance = ContentHandle();
        fx.Add("Assets/QR7740/Scenes/Levels/Level1.scene", "Level1.scene", "Scene", SceneWith("L1"));
        fx.Add("Assets/QR7740/Scenes/Levels/Level2.scene", "Level2.scene", "Scene", SceneWith("L2"));
        fx.Add("Assets/QR7740/Scenes/RepairStation.scene", "RepairStation.scene", "Scene", SceneWith("Garage"));
        fx.Add("Assets/QR7740/Scenes/Game.scene", "Game.scene", "Scene", SceneWith("GameRoot"));
        fx.Add("Assets/QR7740/Scenes/Loading.scene", "Loading.scene", "Scene",
               R"({"roots": [{"name": "Ctrl", "components": [{"type": "LoadingScene"}]}]})");
        // Parses as JSON, but the root's name is a number, so the load fails on the scene's
        // structure and not on a missing address.
        fx.Add("Assets/QR7740/Scenes/Broken.scene", "Broken.scene", "Scene", R"({"roots": [{"name": 3}]})");
    }
    ~SceneMgrTest() override {
        mgr.loadedScenesDic.clear();
        mgr._sceneInstance = ContentHandle();
        // Comes after the manager has dropped its handles, and before the members fx and h are
        // destroyed, since a destructor's body runs ahead of its members' destructors.
        ContentStore::Reset();
    }
    bool Until(const std::function<bool()>& done) { return h.WaitUntil(done); }
    // For checks that something does not happen: there is no condition to wait for, so a late
    // callback gets 30 steps to show itself.
    void Settle() { h.StepWithPauses(30); }
};

constexpr const char* kL1 = "Assets/QR7740/Scenes/Levels/Level1.scene";
constexpr const char* kL2 = "Assets/QR7740/Scenes/Levels/Level2.scene";
constexpr const char* kGarage = "Assets/QR7740/Scenes/RepairStation.scene";

TEST_F(SceneMgrTest, SplitLoadOfTheBoot) {
    ASSERT_TRUE(fx.Open());
    // The false holds back activation, so the load can be done while none of the scene's objects
    // exist yet.
    mgr.LoadSceneAsync(kL1, false);
    ASSERT_TRUE(Until([&] { return mgr.SceneInstanceIsDone(); }));
    EXPECT_EQ(GameObject::Find("L1"), nullptr);  // loaded, not shown
    mgr.SceneInstanceActivateAsync();
    EXPECT_NE(GameObject::Find("L1"), nullptr);
    EXPECT_FALSE(mgr.IsSceneLoaded(kL1));  // single loads are never recorded
}

TEST_F(SceneMgrTest, AdditiveRecordsAndSingleUnloadsThem) {
    ASSERT_TRUE(fx.Open());
    int calls = 0;
    mgr.LoadSceneAsync(kL1, [&] { ++calls; }, LoadSceneMode::Additive, true);
    mgr.LoadSceneAsync(kGarage, [&] { ++calls; }, LoadSceneMode::Additive, true);
    // Both loads run at once and share one counter, so the test does not depend on which finishes
    // first.
    ASSERT_TRUE(Until([&] { return calls == 2; }));
    EXPECT_TRUE(mgr.IsSceneLoaded(kL1));
    EXPECT_TRUE(mgr.IsSceneLoaded(kGarage));

    LogCapture log;
    mgr.LoadSceneAsync(kL1, [&] { ++calls; }, LoadSceneMode::Additive, true);  // already recorded
    EXPECT_TRUE(log.Contains(std::string("场景 ") + kL1 + " 已经加载"));
    // The refused load must drop its callback too: the counter stays at 2 even after time has
    // passed.
    Settle();
    EXPECT_EQ(calls, 2);

    mgr.LoadSceneAsync(kL2, [&] { ++calls; }, LoadSceneMode::Single, true);
    // Waits for the emptied record as well as the callback, so the test does not assume that the
    // unloads are over when the callback runs.
    ASSERT_TRUE(Until([&] { return calls == 3 && mgr.loadedScenesDic.empty(); }));
    EXPECT_NE(GameObject::Find("L2"), nullptr);
    EXPECT_EQ(GameObject::Find("L1"), nullptr);
    EXPECT_EQ(GameObject::Find("Garage"), nullptr);
    // This capture has been open since before the repeated load, so it covers the unloading of
    // both recorded scenes.
    EXPECT_FALSE(log.Contains("卸载失败"));

    // The same single scene again is allowed; unloading it is not (it was never recorded).
    mgr.LoadSceneAsync(kL2, [&] { ++calls; }, LoadSceneMode::Single, true);
    ASSERT_TRUE(Until([&] { return calls == 4; }));
    // Refused within the call itself, which is why the log is checked next without stepping.
    mgr.UnloadSceneAsync(kL2);
    EXPECT_TRUE(log.Contains(std::string("无法卸载 ") + kL2));
}

TEST_F(SceneMgrTest, FailedLoadLogsAndNeverCallsBack) {
    ASSERT_TRUE(fx.Open());
    LogCapture log;
    bool called = false;
    mgr.LoadSceneAsync("Assets/QR7740/Scenes/Broken.scene", [&] { called = true; }, LoadSceneMode::Additive, true);
    mgr.LoadSceneAsync("Assets/QR7740/Scenes/Nope.scene", [&] { called = true; }, LoadSceneMode::Single, true);
    // No callback comes on failure, so the log is the only signal to wait on. The count of 2
    // covers a malformed scene loaded additively and a missing one loaded singly.
    ASSERT_TRUE(Until([&] { return log.Count("加载游戏主场景失败：") == 2; }));
    EXPECT_TRUE(log.Contains("Broken.scene: /0: \"name\" must be a string"));
    EXPECT_FALSE(called);
    EXPECT_TRUE(mgr.loadedScenesDic.empty());
}

TEST_F(SceneMgrTest, UnloadFailureKeepsTheRecord) {
    ASSERT_TRUE(fx.Open());
    bool done = false;
    mgr.LoadSceneAsync(kGarage, [&] { done = true; }, LoadSceneMode::Additive, true);
    ASSERT_TRUE(Until([&] { return done; }));
    // The scene goes by other means; the recorded handle can no longer unload it.
    SceneManager::UnloadScene(SceneManager::GetSceneByName("RepairStation"));
    LogCapture log;
    mgr.UnloadSceneAsync(kGarage);
    ASSERT_TRUE(Until([&] { return log.Contains(std::string("Scene ") + kGarage + " 卸载失败"); }));
    // The record is removed on a successful unload only. After a failure IsSceneLoaded still
    // answers true, though the scene itself is gone.
    EXPECT_TRUE(mgr.IsSceneLoaded(kGarage));
}

TEST_F(SceneMgrTest, LoadingSceneLoadsTheGameSceneAndLoadByName) {
    ASSERT_TRUE(fx.Open());
    bool loaded = false;
    mgr.Load("Loading", [&] { loaded = true; });  // by name, at once
    EXPECT_TRUE(loaded);
    EXPECT_NE(GameObject::Find("Ctrl"), nullptr);
    // The test makes no second load call: the LoadingScene component on the root "Ctrl" asks for
    // the game scene by itself.
    ASSERT_TRUE(Until([&] { return GameObject::Find("GameRoot") != nullptr; }));
    EXPECT_EQ(GameObject::Find("Ctrl"), nullptr);  // single mode replaced it
}

/// Counts the join's action.
class CountingCtrl : public BaseSceneCtrl {
public:
    int calls = 0;
    void GameInitCompleted() override { ++calls; }
};

TEST(BaseSceneCtrl, JoinCallsGameInitCompletedOnceInEitherOrder) {
    Harness h;
    // The join needs two signals, resources ready and the loading display finished. Each pass uses
    // a new controller and sends them in the opposite order.
    for (bool resourcesFirst : {true, false}) {
        auto* ctrl = GameObject::Create("Ctrl")->AddComponent<CountingCtrl>();
        ctrl->CheckGameInitCompleted();
        if (resourcesFirst) ctrl->InitResCompleted();
        else ctrl->OnLoadingConnectingFalseComplete_Event();
        // Neither the explicit check with no signal given nor the first signal alone may complete
        // the join.
        EXPECT_EQ(ctrl->calls, 0);
        if (resourcesFirst) ctrl->OnLoadingConnectingFalseComplete_Event();
        else ctrl->InitResCompleted();
        EXPECT_EQ(ctrl->calls, 1);
        EXPECT_TRUE(ctrl->hasGameInitCompleted);
        // Both signals are repeated twice after completion, and the count must stay at 1.
        ctrl->InitResCompleted();
        ctrl->OnLoadingConnectingFalseComplete_Event();
        ctrl->InitResCompleted();
        ctrl->OnLoadingConnectingFalseComplete_Event();
        EXPECT_EQ(ctrl->calls, 1);
    }
}

TEST(BaseSceneCtrl, ControllersRegisterCameraAndInstance) {
    Harness h;
    std::vector<GameObject*> registered;
    BaseSceneCtrl::cameraRegistrar = [&](GameObject* cam) { registered.push_back(cam); };
    GameObject* cam = GameObject::Create("Camera");
    GameObject* holder = GameObject::Create("Ctrl");
    // The component is added to an inactive holder so that baseCamera can be set before
    // activation, which is when the camera is registered.
    holder->SetActive(false);
    auto* main = holder->AddComponent<Main_SceneCtrl>();
    main->baseCamera = ObjRef<GameObject>(cam);
    holder->SetActive(true);
    auto* garageHolder = GameObject::Create("Garage");
    garageHolder->SetActive(false);
    auto* garage = garageHolder->AddComponent<RepairStation_SceneCtrl>();
    garage->baseCamera = ObjRef<GameObject>(cam);
    garageHolder->SetActive(true);
    // Both controllers share one camera, so it is expected twice, once for each activation.
    EXPECT_EQ(registered, (std::vector<GameObject*>{cam, cam}));
    EXPECT_EQ(Main_SceneCtrl::Instance.get(), main);
    EXPECT_EQ(RepairStation_SceneCtrl::Instance.get(), garage);
    cam->SetActive(false);
    main->ShowScene();
    EXPECT_TRUE(cam->activeSelf());
    main->StartGame();
    EXPECT_EQ(GameManager::Instance()->currentState, IngameState::Ingame_Playing);
    // The second call in a row must leave the state as the first one set it.
    main->NextLevel();
    main->NextLevel();
    EXPECT_EQ(GameManager::Instance()->currentState, IngameState::Ingame_LoadingNextLevel);
    // The registrar is static and refers to the local vector, so it must be unbound before that
    // vector goes out of scope.
    BaseSceneCtrl::cameraRegistrar = nullptr;
}

}  // namespace
}  // namespace nl

namespace nl {
namespace {

TEST_F(SceneMgrTest, ALevelSceneThatCannotLoadFallsBackToLevelOneAndLevelOneFailingEndsTheWait) {
    ASSERT_TRUE(fx.Open());
    // The game manager is asked for afresh each time: a single-mode load may replace its scene.
    // The saved level as the data layer keeps it: the fallback must leave it naming level 1.
    int saved = 0, saves = 0;
    GameManager::BindRecords({[&saved] { return saved; }, nullptr});
    // Writes back into the variable that the reader above returns, so the game manager sees its
    // own correction on the next read, and counts the writes.
    GameManager::BindLevelSheetSaver([&](int v) {
        saved = v;
        ++saves;
    });
    for (int sheet : {9998, -3, 4}) {  // no such scene / made safe / a level without its scene
        SCOPED_TRACE(sheet);
        GameManager::sceneLoadFailed = false;
        saved = sheet;
        saves = 0;
        LogCapture log;
        GameManager::Instance()->currentState = IngameState::Ingame_None;
        GameManager::Instance()->Loading();
        // With -3 level 1 is loaded directly and no fallback message appears, so there is nothing
        // to wait for but the settling below.
        if (sheet != -3) {
            ASSERT_TRUE(Until([&] { return log.Count("cannot be loaded; loading level 1 instead") == 1; }));
        }
        // The message announces the fallback before level 1 is in place; these steps let that load
        // finish.
        Settle();
        EXPECT_TRUE(GameObject::Find("L1") != nullptr);
        EXPECT_EQ(log.Count("cannot be loaded; loading level 1 instead"), sheet == -3 ? 0 : 1);
        EXPECT_FALSE(GameManager::sceneLoadFailed);
        // The next start asks for the scene that loaded.
        EXPECT_EQ(GameManager::Instance()->NextSceneAddress(), kL1);
        // Only a real fallback writes the level: 9998 and 4 are each saved once as 0, while -3 is
        // made safe for loading without a save.
        EXPECT_EQ(saves, sheet == -3 ? 0 : 1);
        EXPECT_EQ(log.Count("level_sheet is set to 0 (level 1) and saved"), sheet == -3 ? 0 : 1);
    }
    // A repair station that cannot load leaves the saved level alone.
    {
        ContentStore::Reset();
        test::ContentFixture noGarage;
        noGarage.Add(kL1, "Level1.scene", "Scene", SceneWith("L1"));
        ASSERT_TRUE(noGarage.Open());
        // Set to 1 and not 0, so that a fallback which wrongly reset the level would show.
        saved = 1;
        saves = 0;
        LogCapture log;
        // This state makes Loading ask for the repair station instead of the saved level.
        GameManager::Instance()->currentState = IngameState::Ingame_RepairStation;
        GameManager::Instance()->Loading();
        ASSERT_TRUE(Until([&] { return log.Count("cannot be loaded; loading level 1 instead") == 1; }));
        Settle();
        EXPECT_EQ(saves, 0);
        EXPECT_EQ(saved, 1);
    }
    GameManager::BindLevelSheetSaver(nullptr);
    // Without a level 1 the game is told it cannot go on, instead of waiting for ever.
    ContentStore::Reset();
    // Holds neither a level nor the repair station, so the requested scene and the fallback both
    // fail.
    test::ContentFixture bare;
    bare.Add("Assets/QR7740/Scenes/Game.scene", "Game.scene", "Scene", SceneWith("GameRoot"));
    ASSERT_TRUE(bare.Open());
    GameManager::BindRecords({[] { return 6; }, nullptr});
    LogCapture log;
    GameManager::Instance()->currentState = IngameState::Ingame_None;
    GameManager::Instance()->Loading();
    ASSERT_TRUE(Until([] { return GameManager::sceneLoadFailed; }));
    EXPECT_EQ(log.Count("cannot be loaded either; the game cannot go on"), 1);
    // Bindings and the failure flag are static, so both are put back for the tests that follow.
    GameManager::BindRecords({});
    GameManager::sceneLoadFailed = false;
}

}  // namespace
}  // namespace nl
