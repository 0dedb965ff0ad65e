/*
 * Checks the component singleton and the routine manager. The singleton's slot is filled by the
 * newest component and emptied when one is destroyed; the routine manager calls its listeners on
 * each step and runs coroutines. Each test makes its own Harness, which drives the frames.
 */
#include <gtest/gtest.h>

#include "frame/RoutineMgr.h"
#include "frame/SingtonObjMgr.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/headless/Harness.h"

using namespace nl;

namespace {

class PanelMgr : public SingtonObjMgr<PanelMgr> {};

TEST(SingtonObjMgrTest, CreatesOnFirstUseAndNamesTheObjectAfterTheType) {
    Harness h;
    PanelMgr* a = PanelMgr::Instance();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->gameObject().name(), "PanelMgr");
    EXPECT_EQ(PanelMgr::Instance(), a);
}

TEST(SingtonObjMgrTest, NewestComponentWinsAndAnyDestroyClearsTheSlot) {
    Harness h;
    // One placed in a scene (even inactive) registers itself when created.
    auto* holder = GameObject::Create("holder");
    holder->SetActive(false);
    PanelMgr* placed = holder->AddComponent<PanelMgr>();
    EXPECT_EQ(PanelMgr::InstanceIfAny(), placed);
    PanelMgr* second = GameObject::Create("other")->AddComponent<PanelMgr>();
    EXPECT_EQ(PanelMgr::Instance(), second);  // the first is not destroyed
    EXPECT_FALSE(placed->IsDestroyed());
    // Destroying the older one still clears the slot; the next read makes a new one.
    Destroy(holder);
    // The step lets the destruction take effect before the slot is read.
    h.Step();
    EXPECT_EQ(PanelMgr::InstanceIfAny(), nullptr);
    PanelMgr* third = PanelMgr::Instance();
    // The second component still exists, but the emptied slot no longer knows it, so a third is
    // made.
    EXPECT_NE(third, second);
}

TEST(RoutineMgrTest, ListenersRunEveryFrameInOrderAndSurviveSceneLoads) {
    Harness h;
    std::vector<int> calls;
    struct Counter {
        std::vector<int>* out;
        int id;
        void Tick() { out->push_back(id); }
    } one{&calls, 1}, two{&calls, 2};
    auto& mgr = RoutineMgr::Instance();
    mgr.AddUpdateListener({&one, &Counter::Tick});
    mgr.AddUpdateListener({&two, &Counter::Tick});
    mgr.AddUpdateListener({&one, &Counter::Tick});
    h.Step();
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 1}));
    calls.clear();
    // From 1, 2, 1 this leaves 1, 2; removing the first match would leave 2, 1.
    mgr.RemoveUpdateListener({&one, &Counter::Tick});  // the last equal one goes
    // A single-mode change of scene, which the remaining listeners must survive.
    Scene* next = SceneManager::BeginSceneLoad("next");
    SceneManager::ActivateScene(next, LoadSceneMode::Single);
    h.Step();
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    mgr.RemoveUpdateListener({&two, &Counter::Tick});
    mgr.RemoveUpdateListener({&two, &Counter::Tick});  // not there any more: no change
    EXPECT_EQ(mgr.Host().Count(), 1u);

    bool ran = false;
    // The lambda captures nothing and takes the flag as a parameter, so the suspended coroutine
    // does not depend on a closure that may be gone.
    mgr.StartCoroutine(std::function<Routine(bool*)>([](bool* flag) -> Routine {
                           co_await Seconds{0.1f};
                           *flag = true;
                       }),
                       &ran);
    h.RunFor(0.2f);
    EXPECT_TRUE(ran);
}

}  // namespace
