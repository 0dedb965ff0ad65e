/*
 * Steps a headless engine frame by frame and compares the exact order of component callbacks with
 * an expected list. Recorder components append each callback to the global gCalls, and the fixture
 * empties that list before each test. Creating a component on an active object already logs Awake
 * and OnEnable, so most tests clear the list again after their setup and compare only what
 * follows. Tests that need something to happen in the middle of a frame put it into a Recorder's
 * onUpdate.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/headless/Harness.h"

using namespace nl;

namespace {

std::vector<std::string> gCalls;
// Name for the next Recorder. It has to be set before AddComponent, because the constructor reads
// it and Awake may already log it before AddComponent returns.
std::string gNextId = "r";

// Records every callback as "<name>.<callback>".
class Recorder : public Behaviour {
public:
    // Copied once at construction, so later changes to gNextId leave existing recorders alone.
    std::string id = gNextId;
    // Runs after this recorder's own Update is logged, so whatever it triggers shows up after
    // "<id>.Update" in gCalls.
    std::function<void(Recorder&)> onUpdate;
    void Awake() override { gCalls.push_back(id + ".Awake"); }
    void OnEnable() override { gCalls.push_back(id + ".OnEnable"); }
    void Start() override { gCalls.push_back(id + ".Start"); }
    void Update() override {
        gCalls.push_back(id + ".Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { gCalls.push_back(id + ".LateUpdate"); }
    void FixedUpdate() override { gCalls.push_back(id + ".FixedUpdate"); }
    void OnDisable() override { gCalls.push_back(id + ".OnDisable"); }
    void OnDestroy() override { gCalls.push_back(id + ".OnDestroy"); }
    void OnApplicationFocus(bool f) override { gCalls.push_back(id + (f ? ".Focus" : ".Unfocus")); }
};

// Under an active parent, or none, the new component has logged Awake and OnEnable by the time
// this returns. Under an inactive parent nothing is logged yet.
Recorder* Make(const std::string& name, Transform* parent = nullptr) {
    auto* go = GameObject::Create(name, parent);
    gNextId = name;
    return go->AddComponent<Recorder>();
}

// Only a physics-step callback, and a class that has Recorder's through inheritance.
class FixedOnly : public Behaviour {
public:
    // Logs the object's name rather than an id, so the expected text depends on the name given to
    // GameObject::Create.
    void FixedUpdate() override { gCalls.push_back(name() + ".FixedUpdate"); }
};
// Overrides nothing itself, so it gets phase calls only if callbacks found in a base class count
// as its own.
class Inherited : public Recorder {};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { gCalls.clear(); }
    Harness h;
};

TEST_F(LifecycleTest, FirstFrameRunsStartBeforeUpdateThenFixedStepsAfterLateUpdate) {
    Make("a");
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    gCalls.clear();
    // A frame of 0.02 is one whole fixed step, so FixedUpdate runs once and no time is left over.
    // The 0.01 of the next frame is then not enough for another.
    h.Step(1, 0.02f);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a.Start", "a.Update", "a.LateUpdate", "a.FixedUpdate"}));
    gCalls.clear();
    h.Step(1, 0.01f);  // half a fixed step: no FixedUpdate
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a.Update", "a.LateUpdate"}));
}

// Each phase calls only the components whose class has that callback, in order of Awake, and
// keeps doing so as components in the middle of its list are destroyed and new ones come.
TEST_F(LifecycleTest, EachPhaseCallsTheClassesThatHaveItInOrderOfAwake) {
    Make("a");
    GameObject::Create("b")->AddComponent<FixedOnly>();
    // Make would add a plain Recorder, so the id is set by hand here.
    gNextId = "c";
    GameObject* c = GameObject::Create("c");
    c->AddComponent<Inherited>();
    // Gets the Start calls out of the way, so that the compared frame shows only the repeating
    // phases.
    h.Step(1, 0.02f);
    gCalls.clear();
    h.Step(1, 0.02f);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a.Update", "c.Update", "a.LateUpdate", "c.LateUpdate", "a.FixedUpdate",
                                                "b.FixedUpdate", "c.FixedUpdate"}));
    // From here the fixed-step order goes from a, b, c to b, c, then b, c, d once d is made, and
    // last b, d. The Update order goes from a, c to c, then c, d, then d. The survivors must keep
    // their relative order throughout.
    Destroy(GameObject::Find("a"));
    h.Step(1, 0.02f);
    Make("d");
    h.Step(1, 0.02f);  // d starts
    Destroy(c);
    h.Step(1, 0.02f);
    gCalls.clear();
    h.Step(1, 0.02f);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"d.Update", "d.LateUpdate", "b.FixedUpdate", "d.FixedUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectGetsNoCallbacksUntilActivatedThroughItsParent) {
    auto* parent = GameObject::Create("parent");
    parent->SetActive(false);
    Make("child", &parent->transform());
    EXPECT_TRUE(gCalls.empty());
    h.Step();
    EXPECT_TRUE(gCalls.empty());
    // Awake was held back while the parent was inactive. It now runs inside SetActive, without
    // waiting for a frame.
    parent->SetActive(true);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"child.Awake", "child.OnEnable"}));
    gCalls.clear();
    parent->SetActive(false);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"child.OnDisable"}));
    gCalls.clear();
    parent->SetActive(true);  // Awake only once
    EXPECT_EQ(gCalls, (std::vector<std::string>{"child.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledBehaviourIsAwakeButNotUpdated) {
    auto* go = GameObject::Create("a");
    // The object is inactive before the component is added. On an active object AddComponent would
    // run Awake and OnEnable at once, leaving no moment to disable the behaviour first.
    go->SetActive(false);
    gNextId = "a";
    auto* r = go->AddComponent<Recorder>();
    r->SetEnabled(false);
    go->SetActive(true);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a.Awake"}));
    h.Step();
    // Still only Awake: a disabled behaviour gets neither Start nor Update, and its Start is kept
    // for the first frame after it is enabled.
    EXPECT_EQ(gCalls.size(), 1u);
    r->SetEnabled(true);
    // A frame this short does not complete a fixed step, which keeps FixedUpdate out of the
    // expected list.
    h.Step(1, 0.001f);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyDuringUpdateIsDeferredToTheEndOfTheFrame) {
    auto* a = Make("a");
    auto* b = Make("b");
    // The raw pointer b must not be used once the object is gone. The handle can still be asked,
    // and reads null.
    ObjRef<Recorder> bRef(b);
    h.Step(1, 0.001f);
    gCalls.clear();
    a->onUpdate = [&](Recorder&) { Destroy(&b->gameObject()); };
    h.Step(1, 0.001f);
    // b still updates in the frame it was destroyed, then goes away after LateUpdate.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate", "b.OnDisable",
                                                "b.OnDestroy"}));
    EXPECT_TRUE(bRef == nullptr);
    EXPECT_EQ(GameObject::Find("b"), nullptr);
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateStartsNextFrame) {
    auto* a = Make("a");
    h.Step(1, 0.001f);
    gCalls.clear();
    a->onUpdate = [&](Recorder& self) {
        // Cleared so that the next frame's Update does not create a second "late".
        self.onUpdate = nullptr;
        Make("late");
    };
    h.Step(1, 0.001f);
    // The new object wakes up inside the running Update, but gets neither Update nor LateUpdate in
    // that frame.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a.Update", "late.Awake", "late.OnEnable", "a.LateUpdate"}));
    gCalls.clear();
    h.Step(1, 0.001f);
    // Start comes before every Update of the frame, so late.Start stands ahead of a.Update
    // although a is older.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"late.Start", "a.Update", "late.Update", "a.LateUpdate", "late.LateUpdate"}));
}

TEST_F(LifecycleTest, DeactivatingDuringUpdateStopsLaterCallbacksThatFrame) {
    auto* a = Make("a");
    auto* b = Make("b");
    h.Step(1, 0.001f);
    gCalls.clear();
    // Unlike Destroy, SetActive(false) works at once: b.OnDisable is logged inside a's Update, and
    // b, whose turn was still to come, is skipped in both Update and LateUpdate.
    a->onUpdate = [&](Recorder&) { b->gameObject().SetActive(false); };
    h.Step(1, 0.001f);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a.Update", "b.OnDisable", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyAfterDelayUsesScaledTime) {
    auto* a = Make("a");
    Destroy(&a->gameObject(), 0.5f);
    // 0.4 of the 0.5 seconds have passed, so the object is still found. The next run brings the
    // total to 0.6 and it is gone.
    h.RunFor(0.4f);
    EXPECT_NE(GameObject::Find("a"), nullptr);
    h.RunFor(0.2f);
    EXPECT_EQ(GameObject::Find("a"), nullptr);
}

TEST_F(LifecycleTest, DestroyingAParentDestroysChildrenAndHandlesReadNull) {
    auto* p = Make("p");
    auto* c = Make("c", &p->transform());
    ObjRef<GameObject> childObj(&c->gameObject());
    ObjRef<Recorder> childComp(c);
    // Drops Awake and OnEnable but not Start, which has not run yet. Both objects therefore still
    // start and update in the very frame that destroys them.
    gCalls.clear();
    Destroy(&p->gameObject());
    EXPECT_TRUE(childObj);  // still there until the end of the frame
    h.Step();
    EXPECT_FALSE(childObj);
    EXPECT_FALSE(childComp);
    // The subtree goes down children first, after the frame's LateUpdate.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"p.Start", "c.Start", "p.Update", "c.Update", "p.LateUpdate",
                                                "c.LateUpdate", "c.OnDisable", "c.OnDestroy", "p.OnDisable",
                                                "p.OnDestroy"}));
}

TEST_F(LifecycleTest, ApplicationFocusReachesActiveComponents) {
    Make("a");
    auto* off = Make("off");
    off->gameObject().SetActive(false);
    // Drops the OnDisable of "off" along with the setup calls. The focus change is then delivered
    // directly, with no frame stepped.
    gCalls.clear();
    Engine::SetApplicationFocus(false);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a.Unfocus"}));
}

TEST_F(LifecycleTest, SingleSceneLoadDestroysOldSceneButKeepsPersistentObjects) {
    auto* keep = Make("keep");
    DontDestroyOnLoad(&keep->gameObject());
    Make("old");
    Scene* next = SceneManager::BeginSceneLoad("Next");
    {
        // Objects made while the scope lives belong to the loading scene. The scope ends before
        // the activation below.
        SceneManager::CreationScope scope(next);
        Make("new");
    }
    // Dormant until activated.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"keep.Awake", "keep.OnEnable", "old.Awake", "old.OnEnable"}));
    gCalls.clear();
    SceneManager::ActivateScene(next, LoadSceneMode::Single);
    // The old scene is torn down completely before the new one wakes, all inside ActivateScene.
    // "keep" gets no callback at all.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"old.OnDisable", "old.OnDestroy", "new.Awake", "new.OnEnable"}));
    EXPECT_EQ(SceneManager::GetActiveScene(), next);
    h.Step();
    EXPECT_NE(GameObject::Find("keep"), nullptr);
    EXPECT_EQ(GameObject::Find("old"), nullptr);
    EXPECT_NE(GameObject::Find("new"), nullptr);
}

}  // namespace
