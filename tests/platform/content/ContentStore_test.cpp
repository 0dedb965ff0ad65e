/*
 * Exercises the content store end to end on small content folders written for the purpose: loading
 * and sharing assets, building objects and scenes from JSON templates, labels, built-in resources
 * and the texts of failures. A test typically adds files and catalog entries to the fixture's
 * folder, opens it, starts an asynchronous call, steps frames until the handle is done, and then
 * checks status, result and share counts. Store, scene objects and main-thread queue are reached
 * through static calls, so state would carry from one test to the next if the fixture did not
 * reset the store. Two small registered types give the templates something to name and fill.
 */
#include "platform/content/ContentStore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>


#include "platform/content/ComponentRegistry.h"
#include "platform/content/PrefabAsset.h"
#include "platform/content/SceneAsset.h"
#include "platform/content/TextAsset.h"
#include "platform/content/ContentFixture.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Scene.h"

namespace nl {
namespace {

using test::ContentFixture;

/// A small serialised component for templates.
class Spinner : public Behaviour {
public:
    float speed = 0;
    std::vector<int> steps;
    Color tint;
    ObjRef<GameObject> target;
    ObjRef<Transform> pivot;
    // Probes for the tests. They are not registered as fields, so a template cannot set them; -1
    // tells "Awake has not run" from a speed left at its default 0.
    int awakeCount = 0;
    float speedAtAwake = -1;
    bool targetAtAwake = false;
    void Awake() override {
        ++awakeCount;
        // Copied here because a later look at speed could not tell whether it was filled in before
        // or after Awake ran.
        speedAtAwake = speed;
        targetAtAwake = bool(target);
    }
};
// The strings are the keys a template uses under "fields". A key that is not listed here, such as
// "sped", fails the whole template.
NL_REGISTER_COMPONENT(Spinner, "Spinner",
                      .Field("speed", &Spinner::speed)
                      .Field("steps", &Spinner::steps)
                      .Field("tint", &Spinner::tint)
                      .Field("target", &Spinner::target)
                      .Field("pivot", &Spinner::pivot));

/// A transform kind with a field of its own, as UI rectangles have.
class PanelTransform : public Transform {
public:
    Vec2 size{0};
};
// A transform's own fields stand directly in the "transform" object beside "position", not in a
// nested "fields" object as a component's do.
NL_REGISTER_TRANSFORM(PanelTransform, "PanelTransform", .Field("size", &PanelTransform::size));

// References are paths from the object that holds the component: "Body/Wheel" is the grandchild of
// Car. The same form fills both an object and a Transform field; "pivot" gets the transform of
// Body. Wheel is inactive, so its reference also shows that inactive objects are found.
const char* kCar = R"({"name": "Car", "tag": "Car", "layer": 10,
  "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0]},
  "components": [{"type": "Spinner", "fields": {"speed": 2.5, "steps": [1, 2], "tint": "#FF0000",
                  "target": {"ref": "Body/Wheel"}, "pivot": {"ref": "Body"}}}],
  "children": [{"name": "Body", "children": [{"name": "Wheel", "active": false}]}]})";

struct ContentStoreTest : ::testing::Test {
    Harness h;
    ContentFixture fx;
    // A destructor's body runs before the members are destroyed, so the store lets go of its
    // assets and instances while the harness and the temp folder still exist.
    ~ContentStoreTest() override { ContentStore::Reset(); }
    /// Steps frames until the handle is done (the worker runs in real time).
    bool Wait(const ContentHandle& handle) { return h.WaitUntil([&] { return handle.IsDone(); }); }
};

// A callback given to a pending handle waits for a later frame, one given to a finished handle
// runs inside the call; hence the count goes 0, 1, 2.
TEST_F(ContentStoreTest, LoadsTextAndCallsBackOnMainThreadLaterAndAtOnceWhenDone) {
    fx.Add("Assets/a.txt", "a.txt", "TextAsset", "hello");
    ASSERT_TRUE(fx.Open());
    ContentHandle handle = ContentStore::LoadAssetAsync<TextAsset>("Assets/a.txt");
    int calls = 0;
    handle.Completed([&](const ContentHandle&) { ++calls; });
    EXPECT_EQ(calls, 0);  // never inside the call that started it
    EXPECT_FALSE(handle.IsDone());
    ASSERT_TRUE(Wait(handle));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(handle.Status(), AsyncOperationStatus::Succeeded);
    EXPECT_EQ(handle.Result<TextAsset>()->text, "hello");
    EXPECT_EQ(handle.Result<PrefabAsset>(), nullptr);  // asked as another type
    handle.Completed([&](const ContentHandle&) { ++calls; });
    EXPECT_EQ(calls, 2);  // already done: at once
}

/// An asset whose decoding takes a while, as a big level does on a slow phone.
struct SlowAsset {
    // The same string as the type in the catalog entry below; registration passes only the
    // decoder, so the name has to come from here.
    static constexpr const char* kAssetTypeName = "SlowAsset";
    std::string text;
};

TEST_F(ContentStoreTest, FixedDtFramesWaitForTheWorkerSoALoadLandsInTheNextFrame) {
    // The decoder runs on the worker thread, so the sleep delays the load without holding up the
    // frames.
    ContentStore::RegisterAssetType<SlowAsset>([](const std::string& text, const std::string&, std::string&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        auto a = std::make_shared<SlowAsset>();
        a->text = text;
        return a;
    });
    fx.Add("Assets/slow", "slow.txt", "SlowAsset", "late");
    ASSERT_TRUE(fx.Open());
    // Without waiting, frames run on while the worker decodes (how many depends on the machine).
    ContentHandle free = ContentStore::LoadAssetAsync<SlowAsset>("Assets/slow");
    h.Step(1);
    EXPECT_FALSE(free.IsDone());
    ASSERT_TRUE(Wait(free));
    // Gives back the only share, so that the next load has to decode again. A cached asset would
    // complete without the worker and prove nothing about waiting for it.
    ContentStore::Release(free);
    // Waiting for the worker, a load asked for in one frame completes at the start of the next.
    Engine::SetWaitForWorkers(true);
    ContentHandle next = ContentStore::LoadAssetAsync<SlowAsset>("Assets/slow");
    // Even with waiting switched on, the call itself does not block; the wait belongs to the frame
    // that follows.
    EXPECT_FALSE(next.IsDone());
    h.Step(1);
    EXPECT_TRUE(next.IsDone());
    EXPECT_EQ(next.Result<SlowAsset>()->text, "late");
    // The finished load must also be taken off the count of outstanding work, or later frames
    // would have something to wait for.
    EXPECT_EQ(MainThreadQueue::WorkInHand(), 0);
    // The setting is static and outlives this test, so it is switched back for the ones that
    // follow.
    Engine::SetWaitForWorkers(false);
}

TEST_F(ContentStoreTest, FailuresCarryTheirText) {
    fx.Add("Assets/missing.prefab", "missing.prefab", "GameObject", "{}");
    // Add wrote both file and entry; removing only the file makes the load fail on opening it, not
    // on looking up the address.
    std::filesystem::remove(fx.Path() + "/missing.prefab");
    fx.Add("Assets/bad.prefab", "bad.prefab", "GameObject", "{ not json");
    fx.Add("Assets/a.txt", "a.txt", "TextAsset", "x");
    ASSERT_TRUE(fx.Open());
    struct Case { std::string address; std::string expected; };
    const Case cases[] = {
        {"Assets/none", "no content at address \"Assets/none\""},  // not in the catalog
        {"Assets/missing.prefab", "cannot open the file"},          // file gone
        {"Assets/bad.prefab", "not valid JSON"},                    // damaged file
        {"Assets/a.txt", "is a TextAsset, not a GameObject"},       // wrong type
    };
    for (const auto& c : cases) {
        ContentHandle handle = ContentStore::LoadAssetAsync<PrefabAsset>(c.address);
        // A failed load also counts as done, so Wait returns true here and the status tells the
        // outcome.
        ASSERT_TRUE(Wait(handle)) << c.address;
        EXPECT_EQ(handle.Status(), AsyncOperationStatus::Failed) << c.address;
        EXPECT_NE(handle.OperationException().find(c.expected), std::string::npos) << handle.OperationException();
        EXPECT_EQ(handle.Result<PrefabAsset>(), nullptr);
    }
}

// Two loads of one address give the same object and count two shares. The count goes 2, 1, 0 as
// the handles are released, and the asset leaves the cache with the last one.
TEST_F(ContentStoreTest, SharesAssetsWhileHandlesHoldThem) {
    fx.Add("Assets/a.txt", "a.txt", "TextAsset", "x");
    ASSERT_TRUE(fx.Open());
    ContentHandle a = ContentStore::LoadAssetAsync<TextAsset>("Assets/a.txt");
    ASSERT_TRUE(Wait(a));
    ContentHandle b = ContentStore::LoadAssetAsync<TextAsset>("Assets/a.txt");
    ASSERT_TRUE(Wait(b));
    EXPECT_EQ(a.Result<TextAsset>(), b.Result<TextAsset>());
    EXPECT_EQ(ContentStore::ShareCount<TextAsset>("Assets/a.txt"), 2);
    ContentStore::Release(a);
    ContentStore::Release(a);  // twice: ignored
    // Still 1 after two releases through the same handle: the repeated call must not take away the
    // share that b holds.
    EXPECT_EQ(ContentStore::ShareCount<TextAsset>("Assets/a.txt"), 1);
    ContentStore::Release(b);
    EXPECT_EQ(ContentStore::CachedCount(), 0u);
    EXPECT_FALSE(b.IsValid());
}

TEST_F(ContentStoreTest, ALoadLeftPendingByAResetFreesItsOperation) {
    fx.Add("Assets/a.txt", "a.txt", "TextAsset", "x");
    ASSERT_TRUE(fx.Open());
    ContentHandle first = ContentStore::LoadAssetAsync<TextAsset>("Assets/a.txt");
    // Finished and held in first, so that the "cached" case really finds the asset in the cache.
    ASSERT_TRUE(Wait(first));
    struct Case {
        const char* what;
        const char* address;
    };
    // A cached asset and a missing one complete through a posted finish, not the worker.
    for (const Case& c : {Case{"cached", "Assets/a.txt"}, Case{"missing", "Assets/none.txt"}}) {
        // A weak pointer watches the operation without keeping it alive.
        std::weak_ptr<ContentOperation> op;
        {
            // The handle lives only in this block. After it, whatever still owns the operation is
            // the store, the queue or a callback, which is what the check below is about.
            ContentHandle pending = ContentStore::LoadAssetAsync<TextAsset>(c.address);
            ASSERT_FALSE(pending.IsDone()) << c.what;
            pending.Completed([](const ContentHandle&) {});
            op = pending.operation();
        }
        ContentStore::Reset();  // a scene change or a test's end: the completion is dropped
        // Runs what is left in the queue, so that a posted finish that still held the operation
        // would let go of it now.
        MainThreadQueue::Drain();
        EXPECT_TRUE(op.expired()) << c.what << ": the operation outlives its dropped completion";
        // The reset emptied the store, so the folder is opened and the asset cached again, for the
        // next round and for the load after the loop.
        ASSERT_TRUE(fx.Open());
        first = ContentStore::LoadAssetAsync<TextAsset>("Assets/a.txt");
        ASSERT_TRUE(Wait(first));
    }
    // Waiting on the spot still finishes a posted completion.
    ContentHandle cached = ContentStore::LoadAssetAsync<TextAsset>("Assets/a.txt");
    // No frame is stepped here; the waiting call has to carry out the posted finish itself.
    cached.WaitForCompletion();
    EXPECT_EQ(cached.Status(), AsyncOperationStatus::Succeeded);
    EXPECT_EQ(cached.Result<TextAsset>()->text, "x");
}

TEST_F(ContentStoreTest, InstantiatesTemplateWithFieldsAndReferencesBeforeAwake) {
    fx.Add("Car", "Car.prefab", "GameObject", kCar);
    ASSERT_TRUE(fx.Open());
    GameObject* parent = GameObject::Create("Parent");
    // Moves the parent off the origin so that local and world placement differ: the template's x
    // of 1 stays 1 locally and becomes 10 + 1 = 11 in the world.
    parent->transform().SetPosition(Vec3(10, 0, 0));
    ContentHandle handle = ContentStore::InstantiateAsync("Car", &parent->transform());
    ASSERT_TRUE(Wait(handle));
    ASSERT_EQ(handle.Status(), AsyncOperationStatus::Succeeded) << handle.OperationException();
    auto car = handle.Result<GameObject>();
    ASSERT_TRUE(car);
    EXPECT_EQ(car->transform().parent(), &parent->transform());
    EXPECT_NEAR(car->transform().localPosition().x, 1, 1e-5);  // local placement
    EXPECT_NEAR(car->transform().position().x, 11, 1e-5);
    EXPECT_NEAR(car->transform().localEulerAngles().y, 90, 1e-3);
    EXPECT_EQ(car->tag(), "Car");
    EXPECT_EQ(car->layer(), 10);
    auto* spinner = car->GetComponent<Spinner>();
    ASSERT_TRUE(spinner);
    // Exactly one Awake, and the two values recorded in it show that plain fields and references
    // were already in place by then.
    EXPECT_EQ(spinner->awakeCount, 1);
    EXPECT_FLOAT_EQ(spinner->speedAtAwake, 2.5f);
    EXPECT_TRUE(spinner->targetAtAwake);
    EXPECT_EQ(spinner->steps, (std::vector<int>{1, 2}));
    EXPECT_FLOAT_EQ(spinner->tint.r, 1);
    EXPECT_EQ(spinner->target->name(), "Wheel");
    EXPECT_FALSE(spinner->target->activeSelf());
    EXPECT_EQ(&spinner->pivot->gameObject(), car->transform().Find("Body") ? &car->transform().Find("Body")->gameObject() : nullptr);
    EXPECT_TRUE(ContentStore::IsInstance(car.get()));
    // A live instance holds one share of its template, which keeps the template cached.
    EXPECT_EQ(ContentStore::ShareCount<PrefabAsset>("Car"), 1);

    EXPECT_TRUE(ContentStore::ReleaseInstance(car.get()));
    EXPECT_EQ(ContentStore::ShareCount<PrefabAsset>("Car"), 0);
    // The share is given back inside ReleaseInstance, while the object is checked only after a
    // frame has been stepped.
    h.Step();
    EXPECT_TRUE(car->IsDestroyed());
    // An object the store did not make is refused with false, and so is null.
    GameObject* stranger = GameObject::Create("Stranger");
    EXPECT_FALSE(ContentStore::ReleaseInstance(stranger));
    EXPECT_FALSE(ContentStore::ReleaseInstance(nullptr));
}

TEST_F(ContentStoreTest, TemplatesNameTheirTransformKind) {
    fx.Add("Panel", "Panel.prefab", "GameObject",
           R"({"name": "Panel", "transform": {"type": "PanelTransform", "size": [300, 120], "position": [5, 0, 0]},
               "children": [{"name": "Label", "transform": {"type": "PanelTransform"}}]})");
    fx.Add("BadPanel", "BadPanel.prefab", "GameObject", R"({"name": "P", "transform": {"type": "Nope"}})");
    ASSERT_TRUE(fx.Open());
    ContentHandle ok = ContentStore::InstantiateAsync("Panel");
    ContentHandle bad = ContentStore::InstantiateAsync("BadPanel");
    ASSERT_TRUE(Wait(ok) && Wait(bad));
    auto panel = ok.Result<GameObject>();
    ASSERT_TRUE(panel);
    auto* t = dynamic_cast<PanelTransform*>(&panel->transform());
    ASSERT_NE(t, nullptr);
    EXPECT_FLOAT_EQ(t->size.x, 300);
    EXPECT_FLOAT_EQ(t->localPosition().x, 5);
    // The child names its kind itself and gives no other values; the type is stated for each
    // object in the template.
    EXPECT_NE(dynamic_cast<PanelTransform*>(t->GetChild(0)), nullptr);
    EXPECT_NE(bad.OperationException().find("unknown transform type \"Nope\""), std::string::npos);
}

TEST_F(ContentStoreTest, InstantiateWaitsOnTheSpot) {
    fx.Add("Car", "Car.prefab", "GameObject", kCar);
    ASSERT_TRUE(fx.Open());
    ContentHandle handle = ContentStore::InstantiateAsync("Car");
    // Builds the instance within the call, with no frame stepped. The completion posted earlier is
    // still in the queue and comes up in the steps below.
    handle.WaitForCompletion();
    ASSERT_TRUE(handle.IsDone());
    ASSERT_TRUE(handle.Result<GameObject>());
    EXPECT_EQ(handle.Result<GameObject>()->transform().parent(), nullptr);
    EXPECT_EQ(ContentStore::InstanceCount(), 1u);
    h.Step(3);  // the posted completion must not make a second instance
    EXPECT_EQ(ContentStore::InstanceCount(), 1u);
}

// An error text holds the file, the place and the reason. Places count from zero: "/0/children/0
// (B)" is the first child of the first root. The ".." case shows that a reference cannot climb
// above the template's root, and layer 40 lies outside 0..31.
TEST_F(ContentStoreTest, BadTemplatesNameFileAndPlaceAndMakeNothing) {
    struct Case { const char* text; const char* expected; };
    const Case cases[] = {
        {R"({"name": "A", "components": [{"type": "Nope"}]})", "/0 (A)/components/0: unknown component type \"Nope\""},
        {R"({"name": "A", "components": [{"type": "Spinner", "fields": {"speed": "fast"}}]})",
         "(Spinner).speed: expected a number, got a string"},
        {R"({"name": "A", "components": [{"type": "Spinner", "fields": {"sped": 1}}]})", "unknown field \"sped\""},
        {R"({"name": "A", "components": [{"type": "Spinner", "fields": {"target": {"ref": "Body/Nope"}}}]})",
         "reference \"Body/Nope\" leads to no object of this file"},
        {R"({"name": "A", "children": [{"name": "B", "layer": 40}]})", "/0/children/0 (B): \"layer\" must be a whole number 0..31"},
        {R"({"name": "A", "components": [{"type": "Spinner", "fields": {"pivot": {"ref": ".."}}}]})", "leads to no object"},
    };
    // The index makes both the address and the file name, so the two loops must go through the
    // cases in the same order: case 0 is "T0" in t0.prefab.
    int i = 0;
    for (const auto& c : cases) {
        fx.Add("T" + std::to_string(i), "t" + std::to_string(i) + ".prefab", "GameObject", c.text);
        ++i;
    }
    ASSERT_TRUE(fx.Open());
    i = 0;
    for (const auto& c : cases) {
        ContentHandle handle = ContentStore::InstantiateAsync("T" + std::to_string(i));
        ASSERT_TRUE(Wait(handle));
        EXPECT_EQ(handle.Status(), AsyncOperationStatus::Failed);
        EXPECT_NE(handle.OperationException().find("t" + std::to_string(i) + ".prefab: "), std::string::npos) << handle.OperationException();
        EXPECT_NE(handle.OperationException().find(c.expected), std::string::npos) << handle.OperationException();
        ++i;
    }
    // Several templates have a valid root named A and fail further in; none of them may leave that
    // root or an instance record behind.
    EXPECT_EQ(GameObject::Find("A"), nullptr);
    EXPECT_EQ(ContentStore::InstanceCount(), 0u);
}

// A scene file lists its objects under "roots", where a template file is a single object.
const char* kScene = R"({"roots": [{"name": "Root", "components": [{"type": "Spinner", "fields": {"speed": 1}}]}]})";

TEST_F(ContentStoreTest, ScenesLoadDormantActivateLaterAndUnload) {
    fx.Add("Assets/S1.scene", "S1.scene", "Scene", kScene);
    fx.Add("Assets/S2.scene", "S2.scene", "Scene", R"({"roots": [{"name": "Other"}]})");
    ASSERT_TRUE(fx.Open());
    // The last argument holds back activation: the load completes with the scene's objects built,
    // but their Awake has not run.
    ContentHandle load = ContentStore::LoadSceneAsync("Assets/S1.scene", LoadSceneMode::Additive, false);
    ASSERT_TRUE(Wait(load));
    auto inst = load.Result<SceneInstance>();
    ASSERT_TRUE(inst && inst->scene);
    EXPECT_FALSE(inst->activated);
    // The JSON gives no name, so the scene's comes from its path: "S1.scene" without folder and
    // extension.
    EXPECT_EQ(inst->scene->name(), "S1");
    auto* spinner = inst->scene->GetRootGameObjects()[0]->GetComponent<Spinner>();
    EXPECT_EQ(spinner->awakeCount, 0);  // dormant
    // Activation is complete when the call returns; the status is read without waiting for a
    // frame.
    EXPECT_EQ(ContentStore::ActivateSceneAsync(load).Status(), AsyncOperationStatus::Succeeded);
    EXPECT_EQ(spinner->awakeCount, 1);
    EXPECT_NE(GameObject::Find("Root"), nullptr);

    ContentHandle unload = ContentStore::UnloadSceneAsync(load);
    ASSERT_TRUE(Wait(unload));
    EXPECT_EQ(unload.Status(), AsyncOperationStatus::Succeeded);
    EXPECT_EQ(GameObject::Find("Root"), nullptr);
    // The handle is used a second time on purpose: unloading a scene that is gone completes as a
    // failure and does not hang.
    ContentHandle again = ContentStore::UnloadSceneAsync(load);
    ASSERT_TRUE(Wait(again));
    EXPECT_EQ(again.Status(), AsyncOperationStatus::Failed);
}

TEST_F(ContentStoreTest, InstancesGoneWithTheirSceneOrDestroyedGiveTheirTemplateBack) {
    // A race scene makes its cars and views and is unloaded: the store must not keep a record
    // (and a template share) of each instance, race after race.
    fx.Add("Car", "Car.prefab", "GameObject", kCar);
    fx.Add("Assets/S1.scene", "S1.scene", "Scene", kScene);
    ASSERT_TRUE(fx.Open());
    for (int race = 0; race < 3; ++race) {
        ContentHandle load = ContentStore::LoadSceneAsync("Assets/S1.scene", LoadSceneMode::Additive, true);
        ASSERT_TRUE(Wait(load));
        // Parenting the car under the scene's root ties it to the scene, so that the unload
        // destroys it without a ReleaseInstance call.
        Transform* root = &load.Result<SceneInstance>()->scene->GetRootGameObjects()[0]->transform();
        ContentHandle car = ContentStore::InstantiateAsync("Car", root);
        ASSERT_TRUE(Wait(car));
        // Stays at 1 in each round. If records of earlier races were kept, the second race would
        // show 2 and the third 3.
        EXPECT_EQ(ContentStore::ShareCount<PrefabAsset>("Car"), 1) << "race " << race;
        ContentHandle unload = ContentStore::UnloadSceneAsync(load);
        ASSERT_TRUE(Wait(unload));
        EXPECT_EQ(ContentStore::ShareCount<PrefabAsset>("Car"), 0) << "race " << race;
    }
    EXPECT_EQ(ContentStore::CachedCount(), 0u);

    // Destroyed directly: the next instance finds the record gone.
    ContentHandle first = ContentStore::InstantiateAsync("Car");
    ASSERT_TRUE(Wait(first));
    // Bypasses the store, which is not told that its instance is going; the step lets the
    // destruction take effect.
    Destroy(first.Result<GameObject>().get());
    h.Step();
    ContentHandle second = ContentStore::InstantiateAsync("Car");
    ASSERT_TRUE(Wait(second));
    // Would be 2 if the destroyed instance's record still held its share beside the new one's.
    EXPECT_EQ(ContentStore::ShareCount<PrefabAsset>("Car"), 1);
    EXPECT_TRUE(ContentStore::ReleaseInstance(second.Result<GameObject>().get()));
    EXPECT_EQ(ContentStore::ShareCount<PrefabAsset>("Car"), 0);
}

TEST_F(ContentStoreTest, SingleModeReplacesAdditiveScenes) {
    fx.Add("Assets/S1.scene", "S1.scene", "Scene", kScene);
    fx.Add("Assets/S2.scene", "S2.scene", "Scene", R"({"roots": [{"name": "Other"}]})");
    ASSERT_TRUE(fx.Open());
    ContentHandle a = ContentStore::LoadSceneAsync("Assets/S1.scene", LoadSceneMode::Additive, true);
    ASSERT_TRUE(Wait(a));
    // Single mode takes away the scene loaded additively before it, so Root must be gone although
    // nobody unloaded a.
    ContentHandle b = ContentStore::LoadSceneAsync("Assets/S2.scene", LoadSceneMode::Single, true);
    ASSERT_TRUE(Wait(b));
    EXPECT_EQ(GameObject::Find("Root"), nullptr);
    EXPECT_NE(GameObject::Find("Other"), nullptr);
    ContentHandle unloadA = ContentStore::UnloadSceneAsync(a);
    ASSERT_TRUE(Wait(unloadA));
    EXPECT_EQ(unloadA.Status(), AsyncOperationStatus::Failed);  // already replaced
}

TEST_F(ContentStoreTest, LabelsDownloadAndListLoads) {
    fx.Add("A", "a.txt", "TextAsset", "a", {"cars", "red"});
    fx.Add("B", "b.txt", "TextAsset", "b", {"cars"});
    fx.Add("C", "c.txt", "TextAsset", "c", {"red"});
    fx.Add("Gone", "gone.txt", "TextAsset", "g", {"broken"});
    std::filesystem::remove(fx.Path() + "/gone.txt");
    ASSERT_TRUE(fx.Open());
    std::vector<std::string> seen;
    // Union takes entries with either label, Intersection only those with both. The callback is
    // given the loaded assets one at a time.
    ContentHandle any = ContentStore::LoadAssetsAsync<TextAsset>({"cars", "red"}, MergeMode::Union,
                                                                  [&](std::shared_ptr<TextAsset> t) { seen.push_back(t->text); });
    ContentHandle both = ContentStore::LoadAssetsAsync<TextAsset>({"cars", "red"}, MergeMode::Intersection);
    ASSERT_TRUE(Wait(any) && Wait(both));
    // A carries both labels but is seen once, and the order is that in which the entries were
    // added to the catalog.
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "c"}));
    ASSERT_EQ(both.Results<TextAsset>().size(), 1u);
    EXPECT_EQ(both.Results<TextAsset>()[0]->text, "a");

    ContentHandle ok = ContentStore::DownloadDependenciesAsync("cars");
    ContentHandle broken = ContentStore::DownloadDependenciesAsync("broken");
    // A label that no entry carries is a failure, not an empty success.
    ContentHandle none = ContentStore::DownloadDependenciesAsync("nothing");
    ASSERT_TRUE(Wait(ok) && Wait(broken) && Wait(none));
    EXPECT_EQ(ok.Status(), AsyncOperationStatus::Succeeded);
    EXPECT_NE(broken.OperationException().find("gone.txt"), std::string::npos);
    EXPECT_EQ(none.Status(), AsyncOperationStatus::Failed);
}

TEST_F(ContentStoreTest, BuiltInResourcesByPath) {
    // Put adds no catalog entry: resources are found by their path below "Resources", written
    // without the extension. "Config/App" as text finds App.json, "SingleFly" as a template finds
    // SingleFly.prefab.
    fx.Put("Resources/Config/App.json", R"({"a": 1})");
    fx.Put("Resources/SingleFly.prefab", R"({"name": "SingleFly"})");
    ASSERT_TRUE(fx.Open());
    auto text = ContentStore::LoadResource<TextAsset>("Config/App");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text, R"({"a": 1})");
    EXPECT_TRUE(ContentStore::LoadResource<PrefabAsset>("SingleFly"));
    EXPECT_FALSE(ContentStore::LoadResource<TextAsset>("Nope"));
    EXPECT_FALSE(ContentStore::LoadResource<TextAsset>("../catalog"));  // stays inside Resources
    ContentHandle async = ContentStore::LoadResourceAsync<PrefabAsset>("SingleFly");
    ASSERT_TRUE(Wait(async));
    EXPECT_TRUE(async.Result<PrefabAsset>());
}

TEST_F(ContentStoreTest, BadCatalogLeavesStoreEmpty) {
    // Written with Put and opened with Initialize, because the fixture's Open would overwrite this
    // catalog with its own. The entry's path leads out of the folder, which makes the whole
    // catalog invalid.
    fx.Put("catalog.json", R"({"entries": [{"address": "A", "file": "../../etc/passwd", "type": "TextAsset"}]})");
    std::string error;
    EXPECT_FALSE(ContentStore::Initialize(fx.Path(), &error));
    EXPECT_NE(error.find("inside the content folder"), std::string::npos);
    // The refused entry must not be left behind for later lookups; an unknown address gives null.
    EXPECT_EQ(ContentStore::Find("A"), nullptr);
}

}  // namespace
}  // namespace nl
