/*
 * Checks the asset loader against a small content folder built by each test: counted loads that
 * share one handle, uncounted loads, prefab instances, preloading by label, and the built-in
 * resources behind ResMgr. A test adds its files, opens the fixture, starts requests and then
 * steps frames until a callback or a log line shows the result. The loader is a singleton, so its
 * table of counted loads is shared by the tests and has to be emptied around each one.
 */
#include "content/AALoadMgr.h"

#include <gtest/gtest.h>


#include "content/ResMgr.h"
#include "platform/content/ContentFixture.h"
#include "platform/content/TextAsset.h"
#include "platform/core/Log.h"

namespace nl {
namespace {

// Clears resDic before and after each test, since entries left in the singleton would change the
// counts of the next test. The store is reset last, once the table no longer holds handles into
// it.
struct AALoadMgrTest : ::testing::Test {
    Harness h;
    test::ContentFixture fx;
    AALoadMgr& aa = AALoadMgr::Instance();
    AALoadMgrTest() { aa.resDic.clear(); }
    ~AALoadMgrTest() override {
        aa.resDic.clear();
        ContentStore::Reset();
    }
    /// Steps frames in real time until `done`.
    bool Until(const std::function<bool()>& done) { return h.WaitUntil(done); }
    // Gives callbacks that must not come a chance to come, so that a later check for their absence
    // means something.
    void Settle() { h.StepWithPauses(20); }
};

TEST_F(AALoadMgrTest, CountedLoadsShareOneLoadUntilTheLastRelease) {
    fx.Add("Assets/QR7740/a.txt", "a.txt", "TextAsset", "a");
    ASSERT_TRUE(fx.Open());
    // Entries are keyed by address, underscore and type name.
    const std::string key = "Assets/QR7740/a.txt_TextAsset";
    int calls = 0;
    ContentHandle first, second;
    aa.LoadAssetAsyncCounted<TextAsset>("Assets/QR7740/a.txt", [&](const ContentHandle& h) { ++calls, first = h; });
    aa.LoadAssetAsyncCounted<TextAsset>("Assets/QR7740/a.txt", [&](const ContentHandle& h) { ++calls, second = h; });
    // Both requests are counted at once, before the load has finished: one entry, count 2.
    ASSERT_EQ(aa.resDic.size(), 1u);
    EXPECT_EQ(aa.resDic.at(key).count, 2u);
    ASSERT_TRUE(Until([&] { return calls == 2; }));
    EXPECT_EQ(first, second);  // one load
    // A third request on a finished load calls back at once.
    aa.LoadAssetAsyncCounted<TextAsset>("Assets/QR7740/a.txt", [&](const ContentHandle&) { ++calls; });
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(aa.resDic.at(key).count, 3u);
    aa.Release<TextAsset>("Assets/QR7740/a.txt");
    aa.Release<TextAsset>("Assets/QR7740/a.txt");
    // Three requests less two releases leave a count of 1, so the entry and its handle must still
    // be there.
    EXPECT_EQ(aa.resDic.count(key), 1u);
    EXPECT_TRUE(first.IsValid());
    aa.Release<TextAsset>("Assets/QR7740/a.txt");
    EXPECT_EQ(aa.resDic.count(key), 0u);
    EXPECT_FALSE(first.IsValid());  // handle released in the store
    EXPECT_EQ(ContentStore::CachedCount(), 0u);
    aa.Release<TextAsset>("never/loaded");  // nothing
}

TEST_F(AALoadMgrTest, SameAddressAsTwoTypesIsTwoLoads) {
    fx.Add("Car", "Car.prefab", "GameObject", R"({"name": "Car"})");
    ASSERT_TRUE(fx.Open());
    aa.LoadAssetAsyncCounted<TextAsset>("Car", nullptr);
    aa.LoadAssetAsyncCounted<PrefabAsset>("Car", nullptr);
    EXPECT_EQ(aa.resDic.count("Car_TextAsset"), 1u);
    // A PrefabAsset request is filed under "GameObject", not under its C++ type name.
    EXPECT_EQ(aa.resDic.count("Car_GameObject"), 1u);
    EXPECT_FALSE(aa.resDic.at("Car_TextAsset").handle == aa.resDic.at("Car_GameObject").handle);
}

TEST_F(AALoadMgrTest, FailedCountedLoadIsForgottenAndLoadsAgain) {
    fx.Add("A", "a.txt", "TextAsset", "a");
    ASSERT_TRUE(fx.Open());
    // The file goes after the catalogue was opened, so the address is still known and it is the
    // load itself that fails.
    std::filesystem::remove(fx.Path() + "/a.txt");
    LogCapture log;
    int calls = 0;
    aa.LoadAssetAsyncCounted<TextAsset>("A", [&](const ContentHandle&) { ++calls; });
    ASSERT_TRUE(Until([&] { return aa.resDic.empty(); }));
    EXPECT_TRUE(log.Contains("A_TextAsset资源加载失败"));
    EXPECT_EQ(calls, 0);
    fx.Put("a.txt", "back");
    aa.LoadAssetAsyncCounted<TextAsset>("A", [&](const ContentHandle&) { ++calls; });
    ASSERT_TRUE(Until([&] { return calls == 1; }));
    // The count is 1 and not 2 because the failed request took its entry with it.
    EXPECT_EQ(aa.resDic.at("A_TextAsset").count, 1u);
}

TEST_F(AALoadMgrTest, UncountedLoadsAndInstancesReportTheirFailures) {
    fx.Add("Car", "Car.prefab", "GameObject", R"({"name": "Car", "children": [{"name": "Body"}]})");
    ASSERT_TRUE(fx.Open());
    LogCapture log;
    bool called = false, failed = false;
    aa.LoadAssetAsync<TextAsset>("Nope", std::function<void(std::shared_ptr<TextAsset>)>([&](auto) { called = true; }));
    aa.InstantiateAsync("Nope", nullptr, std::function<void(GameObject*)>([&](GameObject*) { called = true; }), [&] { failed = true; });
    ASSERT_TRUE(Until([&] { return failed; }));
    // The wait above ends with the failed instantiation only; these extra frames let a wrong
    // success callback from either request show up.
    Settle();
    EXPECT_FALSE(called);
    EXPECT_TRUE(log.Contains("Nope 资源加载失败"));

    GameObject* parent = GameObject::Create("Parent");
    Transform* made = nullptr;
    aa.InstantiateAsync<Transform>("Car", &parent->transform(), std::function<void(Transform*)>([&](Transform* t) { made = t; }));
    ASSERT_TRUE(Until([&] { return made != nullptr; }));
    EXPECT_EQ(made->parent(), &parent->transform());
    EXPECT_TRUE(aa.resDic.empty());  // instantiations are not counted here

    log.Clear();
    aa.ReleaseInstance(&made->gameObject());
    EXPECT_FALSE(log.Contains("aa 没有关联"));
    GameObject* stranger = GameObject::Create("Stranger");
    // An object the loader did not create is deleted all the same, but with a log line; the
    // instance released above gives none.
    aa.ReleaseInstance(stranger);
    EXPECT_TRUE(log.Contains("aa 没有关联，强制删除对象 Stranger"));
    aa.ReleaseInstance(nullptr);
    // A frame has to run before the lookups, which then find neither object.
    h.Step();
    EXPECT_EQ(GameObject::Find("Stranger"), nullptr);
    EXPECT_EQ(GameObject::Find("Parent/Car"), nullptr);
}

TEST_F(AALoadMgrTest, PreloadLogs) {
    fx.Add("A", "a.txt", "TextAsset", "a", {"cars"});
    ASSERT_TRUE(fx.Open());
    LogCapture log;
    aa.PreLoadAssets(std::string());
    EXPECT_TRUE(log.Contains("预加载的标签为空???"));
    aa.PreLoadAssets(std::vector<std::string>{});
    EXPECT_EQ(log.Count("预加载的标签为空???"), 2);
    aa.PreLoadAssets("cars");
    aa.PreLoadAssets("nothing");
    aa.PreLoadAssets(std::vector<std::string>{"A", "cars"});
    // Two preloads complete, the single label and the list, while the unknown label reports a
    // failure of its own.
    ASSERT_TRUE(Until([&] { return log.Count("预加载 完成!!!") == 2 && log.Contains("PreLoad下载依赖项失败 nothing"); }));
    EXPECT_TRUE(log.Contains("预加载 A 成功"));
    EXPECT_TRUE(log.Contains("预加载 cars 成功"));
}

TEST_F(AALoadMgrTest, CopiesALiveObject) {
    ASSERT_TRUE(fx.Open());
    GameObject* src = GameObject::Create("Src");
    src->SetTag("Car");
    GameObject::Create("Child", &src->transform())->transform().SetLocalPosition(Vec3(0, 2, 0));
    GameObject* copy = aa.Instantiate(src, nullptr);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->tag(), "Car");
    ASSERT_EQ(copy->transform().childCount(), 1);
    EXPECT_FLOAT_EQ(copy->transform().GetChild(0)->localPosition().y, 2);
}

TEST_F(AALoadMgrTest, ResMgrLoadsBuiltInResources) {
    fx.Put("Resources/SingleFly.prefab", R"({"name": "SingleFly"})");
    fx.Put("Resources/Localization.json", "[]");
    ASSERT_TRUE(fx.Open());
    GameObject* fly = ResMgr::Instance().Load<GameObject>("SingleFly");
    ASSERT_TRUE(fly);
    EXPECT_EQ(fly->name(), "SingleFly");
    EXPECT_EQ(ResMgr::Instance().Load<TextAsset>("Localization")->text, "[]");
    EXPECT_EQ(ResMgr::Instance().Load<GameObject>("Nope"), nullptr);

    LogCapture log;
    bool done = false;
    // Starts out non-null, so the null seen later must have come from the callback.
    std::shared_ptr<TextAsset> got = std::make_shared<TextAsset>();
    ResMgr::Instance().LoadAsync<TextAsset>("Nope", [&](std::shared_ptr<TextAsset> t) { got = t, done = true; });
    ASSERT_TRUE(Until([&] { return done; }));
    EXPECT_EQ(got, nullptr);
    EXPECT_TRUE(log.Contains("错误操作，check 下!=====Nope"));
    GameObject* copy = nullptr;
    ResMgr::Instance().LoadAsync<GameObject>("SingleFly", [&](GameObject* g) { copy = g; });
    ASSERT_TRUE(Until([&] { return copy != nullptr; }));
    // The asynchronous load hands out a different object from the one Load returned.
    EXPECT_NE(copy, fly);
}

}  // namespace
}  // namespace nl
