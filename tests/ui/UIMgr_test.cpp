/*
 * Checks the UI manager through a whole view life: loading a prefab by type, placing it under a
 * layer, hiding, reopening and destroying it, and also its toasts and camera stacking. UiTestView
 * records the calls it receives, and the fixture supplies its prefab as JSON text. Loading is
 * asynchronous, so tests open a view, wait until the callback has delivered the pointer and only
 * then inspect it. The manager is a singleton reached through ui(), and its registry holds at most
 * one view per type name.
 */
#include "ui/UIMgr.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "frame/BaseSceneCtrl.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/ObjectsPool.h"
#include "ui/Toast.h"

namespace nl {

// A view that records what the manager and its widgets tell it.
struct UiTestView : ViewBase {
    std::vector<std::string> clicks;
    std::vector<size_t> openArgs;  // argument count of each OpenUI
    // Counts activations, so a test can tell a view that was shown again from one that was left
    // alone.
    int enables = 0;
    void OnEnable() override {
        ++enables;
        ViewBase::OnEnable();
    }
    void OpenUI(const std::vector<std::any>& args) override {
        // Recorded before the base class runs; the base call is still needed for the view's normal
        // opening.
        openArgs.push_back(args.size());
        ViewBase::OpenUI(args);
    }
    void OnClickBUt(const std::string& btnName) override { clicks.push_back(btnName); }
};
// Registration under this name lets the prefab text refer to the component by type and set
// inherited fields such as animType_In and root.
NL_REGISTER_COMPONENT(UiTestView, "UiTestView", NL_VIEW_BASE_FIELDS(UiTestView));

namespace {

// Pops in from the middle, closes at once; "#word" holds a button and an image.
constexpr const char* kTestView = R"({"name": "UiTestView", "transform": {"type": "RectTransform", "anchorMin": [0, 0],
  "anchorMax": [1, 1], "sizeDelta": [0, 0]},
  "components": [{"type": "UiTestView", "fields": {"animType_In": 1, "animType_Out": 0, "root": {"ref": "root"}}}],
  "children": [
    {"name": "#ZOZ_BG", "transform": {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
     "components": [{"type": "Image", "fields": {"color": "#00000000"}}]},
    {"name": "root", "transform": {"type": "RectTransform", "sizeDelta": [600, 600]}, "children": [
      {"name": "#word", "transform": {"type": "RectTransform", "sizeDelta": [300, 120]},
       "components": [{"type": "Button"}, {"type": "Image", "fields": {"color": "#3366FF"}}]},
      {"name": "#word", "transform": {"type": "RectTransform", "anchoredPosition": [0, -200], "sizeDelta": [300, 120]},
       "components": [{"type": "Text", "fields": {"text": "second"}}]},
      {"name": "plain", "transform": {"type": "RectTransform"}, "components": [{"type": "Button"}]}]}]})";

class UIMgrTest : public test::UiFixture {
protected:
    void AddContent(test::ContentFixture& c) override {
        // The asset path carries the type name, which is how OpenUI<UiTestView>() can find the
        // prefab without being given a path.
        c.Add("view2d/UiTestView.prefab", "view2d/UiTestView.prefab", "GameObject", kTestView);
    }
    // Passing true includes inactive objects, so a hidden duplicate would be counted too.
    static int Instances() { return int(GameObject::FindObjectsOfType<UiTestView>(true).size()); }
    static UIMgr& ui() { return UIMgr::Instance(); }
};

TEST_F(UIMgrTest, CanvasHasItsLayersAndViewsHangUnderTheirLayer) {
    ASSERT_NE(ui().Bot(), nullptr);
    ASSERT_NE(ui().Mid(), nullptr);
    ASSERT_NE(ui().Top(), nullptr);
    ASSERT_NE(ui().System(), nullptr);
    // None is not a layer of its own: it resolves to the canvas root.
    EXPECT_EQ(ui().GetNodeLayerRoot(UI_Node_Layer::None), &ui().ui_canvas->transform());
    ASSERT_TRUE(ui().goldenFingerBtn);
    EXPECT_FALSE(ui().goldenFingerBtn->activeSelf());
    ui().ShowGoldenFinger();
    EXPECT_TRUE(ui().goldenFingerBtn->activeSelf());
    // Reference 1080×1920 on a 540×960 screen: 1 / ((1080 × 960) / (1920 × 540)).
    EXPECT_FLOAT_EQ(ui().canvasMacth, 1.0f);

    UiTestView* opened = nullptr;
    ui().OpenUI<UiTestView>([&](UiTestView* v) { opened = v; }, UI_Node_Layer::Top);
    ASSERT_TRUE(WaitFor([&] { return opened != nullptr; }));
    EXPECT_EQ(opened->transform().parent(), ui().Top());
    EXPECT_EQ(opened->gameObject().name(), "UiTestView");
    EXPECT_EQ(opened->objName, "UiTestView");
    EXPECT_EQ(ui().GetUI<UiTestView>(), opened);
    EXPECT_EQ(ui().GetUI<ViewBase>(), nullptr);  // registered under its own type name only
}

TEST_F(UIMgrTest, TwoOpensBeforeTheLoadFinishesMakeOneViewAndOnlyTheFirstCallbackRuns) {
    int first = 0, second = 0;
    ui().OpenUI<UiTestView>([&](UiTestView*) { ++first; });
    ui().OpenUI<UiTestView>([&](UiTestView*) { ++second; });
    // The name stays in loadingUIs while the load runs. The second request finds it there and is
    // dropped together with its callback.
    EXPECT_EQ(ui().loadingUIs.count("UiTestView"), 1u);
    ASSERT_TRUE(WaitFor([&] { return first > 0; }));
    // Extra steps give a second load, had one been started, time to finish and show up in the
    // counts.
    h.Step(5);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(Instances(), 1);
    EXPECT_TRUE(ui().loadingUIs.empty());
}

TEST_F(UIMgrTest, OpeningAShownViewDoesNothingAndAHiddenOneComesBackTheSame) {
    UiTestView* view = nullptr;
    ui().OpenUI<UiTestView>([&](UiTestView* v) { view = v; });
    ASSERT_TRUE(WaitFor([&] { return view != nullptr; }));
    h.RunFor(0.4f);  // the pop has finished
    RectTransform* root = view->root.get();
    ASSERT_NE(root, nullptr);
    EXPECT_NEAR(root->localScale().x, 1, 1e-4f);

    int again = 0;
    ui().OpenUI<UiTestView>([&](UiTestView*) { ++again; });
    h.Step();
    // The view is already shown, so neither the callback nor the view's own OpenUI runs; the
    // single openArgs entry comes from the first open.
    EXPECT_EQ(again, 0);
    EXPECT_EQ(view->openArgs.size(), 1u);

    ui().CloseUI<UiTestView>();  // no close animation: hidden at once, still registered
    EXPECT_FALSE(view->gameObject().activeSelf());
    EXPECT_EQ(ui().GetUI<UiTestView>(), view);

    const int enablesBefore = view->enables;
    // Asks for another layer and passes one argument: the hidden view is moved under Top, while
    // the argument does not reach it.
    ui().OpenUI<UiTestView>([&](UiTestView* v) { EXPECT_EQ(v, view); ++again; }, UI_Node_Layer::Top, {std::any(7)});
    EXPECT_EQ(again, 1);  // at once: nothing to load
    EXPECT_EQ(view->enables, enablesBefore + 1);
    EXPECT_EQ(view->openArgs.back(), 0u);  // a re-open passes no arguments
    EXPECT_EQ(view->transform().parent(), ui().Top());
    EXPECT_EQ(root->localScale(), Vec3(0));  // the start pose again
    h.RunFor(0.4f);
    EXPECT_NEAR(root->localScale().x, 1, 1e-4f);
    EXPECT_EQ(Instances(), 1);
}

TEST_F(UIMgrTest, CloseWithDestroyUnregistersAtOnceAndTheNextOpenLoadsAgain) {
    UiTestView* view = nullptr;
    ui().OpenUI<UiTestView>([&](UiTestView* v) { view = v; });
    ASSERT_TRUE(WaitFor([&] { return view != nullptr; }));
    // A reference that turns false once the object is destroyed, so the test can check this
    // without touching a dangling pointer.
    ObjRef<UiTestView> old(view);
    ui().CloseUI<UiTestView>(true);
    EXPECT_EQ(ui().GetUI<UiTestView>(), nullptr);
    // Unregistering is immediate, but the object itself is checked only after a step has let the
    // destruction go through.
    h.Step();
    EXPECT_FALSE(old);  // released

    UiTestView* fresh = nullptr;
    ui().OpenUI<UiTestView>([&](UiTestView* v) { fresh = v; });
    EXPECT_EQ(fresh, nullptr);  // loading
    ASSERT_TRUE(WaitFor([&] { return fresh != nullptr; }));
    EXPECT_EQ(Instances(), 1);
}

TEST_F(UIMgrTest, HashWidgetsAreIndexedByNameAndClicksReachTheView) {
    UiTestView* view = nullptr;
    ui().OpenUI<UiTestView>([&](UiTestView* v) { view = v; });
    ASSERT_TRUE(WaitFor([&] { return view != nullptr; }));
    // The key is the object name without its leading '#'. Both objects named "#word" share it, so
    // the list mixes their widgets in hierarchy order.
    ASSERT_EQ(view->uiComponentsDic.count("word"), 1u);
    const auto& entries = view->uiComponentsDic.at("word");
    ASSERT_EQ(entries.size(), 3u);  // button, image (one object), then the text of the second "#word"
    EXPECT_NE(dynamic_cast<Button*>(entries[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<Image*>(entries[1].get()), nullptr);
    EXPECT_NE(dynamic_cast<Text*>(entries[2].get()), nullptr);
    // A lookup takes both key and type: "word" gives the image of the first object or the text of
    // the second, depending on the type asked for.
    EXPECT_EQ(view->GetUIComponent<Image>("word"), entries[1].get());
    EXPECT_EQ(view->GetUIComponent<Text>("word")->text, "second");
    // Objects without the '#' prefix are left out, even "plain", which has a button.
    EXPECT_EQ(view->uiComponentsDic.count("plain"), 0u);
    EXPECT_EQ(view->uiComponentsDic.count("root"), 0u);
    {
        LogCapture log;
        // A missing key returns null and writes a log line naming the key; it does not throw.
        EXPECT_EQ(view->GetUIComponent<Image>("nothing"), nullptr);
        EXPECT_TRUE(log.Contains("对象不存在 nothing"));
    }
    view->GetUIComponent<Button>("word")->Press();
    ASSERT_EQ(view->clicks.size(), 1u);
    EXPECT_EQ(view->clicks[0], "word");
    // The click sound may still be loading or may already be cached. The sum accepts either place,
    // but not both or neither.
    EXPECT_EQ(SoundMgr::Instance().loadingClip.count("011_click") + SoundMgr::Instance().clipDic.count("011_click"), 1u);
    // The backdrop fades to 0.75 in 0.2 s.
    h.RunFor(0.25f);
    // The prefab gives the backdrop an alpha of 0, so 0.75 can come only from the fade.
    EXPECT_NEAR(view->GetUIComponent<Image>("ZOZ_BG")->color.a, 0.75f, 1e-3f);
}

TEST_F(UIMgrTest, ViewsAlreadyOnTheCanvasRegisterByTypeTheFirstWinning) {
    GameObject* a = GameObject::CreateWith<RectTransform>("wrong name", ui().Mid());
    auto* first = a->AddComponent<UiTestView>();
    GameObject* b = GameObject::CreateWith<RectTransform>("second", ui().Top());
    b->AddComponent<UiTestView>();
    // These views were added by hand and never went through OpenUI, so this scan of the canvas has
    // to register them. Both objects are renamed after their type, but only the one under Mid
    // enters the registry.
    ui().Initializenit();
    EXPECT_EQ(ui().GetUI<UiTestView>(), first);
    EXPECT_EQ(a->name(), "UiTestView");
    EXPECT_EQ(b->name(), "UiTestView");
    EXPECT_EQ(first->objName, "UiTestView");
}

TEST_F(UIMgrTest, OneToastPerHalfSecondOfUnscaledTime) {
    Time::SetTimeScale(0);  // toasts run on unscaled time
    ui().Toast("first");
    h.Step(6, 0.05f);
    ui().Toast("second");  // 0.3 s later: dropped
    h.Step(3, 0.05f);
    ui().Toast("third");   // 0.45 s: dropped
    // The pool is created asynchronously. The first toast was requested before it existed and must
    // still appear once it is ready.
    ASSERT_TRUE(WaitFor([&] { return bool(ui().MessageToastPools); }));
    auto shown = [&] {
        std::vector<std::string> texts;
        // Passing false skips inactive toasts, so those waiting in the pool do not count as shown.
        for (nl::Toast* t : GameObject::FindObjectsOfType<nl::Toast>(false)) texts.push_back(t->m_infoTxt->text);
        return texts;
    };
    EXPECT_EQ(shown(), std::vector<std::string>{"first"});
    h.Step(2, 0.05f);  // 0.55 s
    ui().Toast("fourth");
    h.Step();
    auto now = shown();
    EXPECT_EQ(now.size(), 2u);
    // Searched for rather than compared by position, since the order in which the objects are
    // found does not matter here.
    EXPECT_NE(std::find(now.begin(), now.end(), "fourth"), now.end());
    h.RunFor(1.0f);  // both have risen and gone back to the pool
    EXPECT_TRUE(shown().empty());
    // Two toasts were on screen together, so the pool holds two idle objects once both are back.
    EXPECT_EQ(ui().MessageToastPools->IdleCount(), 2);
    // The time scale is set through a static call, not held by the fixture, so the test puts it
    // back itself.
    Time::SetTimeScale(1);
}

TEST_F(UIMgrTest, TheUiCameraJoinsASceneCameraOnce) {
    GameObject* uiCam = GameObject::Create("UICamera");
    auto* cam = uiCam->AddComponent<Camera>();
    cam->renderType = CameraRenderType::Overlay;
    GameObject* sceneCam = GameObject::Create("Main Camera");
    auto* base = sceneCam->AddComponent<Camera>();
    ui().AddOverlayCameraStack(base);  // no UI camera yet: nothing
    EXPECT_TRUE(base->cameraStack.empty());
    ui().uiCamera = cam;
    // Goes through the static hook rather than the manager, yet the result lands in the same
    // camera stack. The repeated call must not add a second entry.
    BaseSceneCtrl::cameraRegistrar(sceneCam);  // what a scene controller does when created
    BaseSceneCtrl::cameraRegistrar(sceneCam);
    ASSERT_EQ(base->cameraStack.size(), 1u);
    EXPECT_EQ(base->cameraStack[0].get(), cam);
    // With no scene camera to stack on, the UI camera changes from Overlay to Base.
    ui().AddOverlayCameraStack(nullptr);
    EXPECT_EQ(cam->renderType, CameraRenderType::Base);
}

}  // namespace
}  // namespace nl
