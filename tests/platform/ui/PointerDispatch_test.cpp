// Pointer dispatch: what a finger or the mouse reaches, in reverse drawing order, and which of
// the press, click, drag and long-press events each handler hears.

#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/UiFixture.h"

namespace nl {
namespace {

// Writes every event it hears into a shared log as "<object>:<event>".
class Recorder : public Behaviour,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public ILongPressHandler {
public:
    std::vector<std::string>* log = nullptr;
    int lastClickCount = 0;
    void Note(const char* what) { log->push_back(name() + ":" + what); }
    void OnPointerEnter(PointerEventData&) override { Note("enter"); }
    void OnPointerExit(PointerEventData&) override { Note("exit"); }
    void OnPointerDown(PointerEventData&) override { Note("down"); }
    void OnPointerUp(PointerEventData&) override { Note("up"); }
    void OnPointerClick(PointerEventData& e) override {
        lastClickCount = e.clickCount;
        Note("click");
    }
    void OnLongPress(PointerEventData&) override { Note("long"); }
};

class PointerDispatchTest : public UiFixture {
protected:
    // A raycast-target image; its centre on the screen in px.
    RectTransform* Widget(const std::string& name, Vec2 pos, Vec2 size, Transform* parent = nullptr) {
        RectTransform* rt = Make(name, pos, size, parent);
        rt->gameObject().AddComponent<Image>();
        return rt;
    }
    Recorder* Record(RectTransform* rt) {
        auto* r = rt->gameObject().AddComponent<Recorder>();
        r->log = &log;
        return r;
    }
    Button* MakeButton(const std::string& name, Vec2 pos, Vec2 size, int* clicks, Transform* parent = nullptr) {
        RectTransform* rt = Widget(name, pos, size, parent);
        auto* b = rt->gameObject().AddComponent<Button>();
        b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }
    static Vec2 Centre(const Component& c) {
        return RectTransformUtility::ScreenCenter(static_cast<const RectTransform&>(c.transform()));
    }
    std::string Log() const {
        std::string s;
        for (const auto& e : log) s += (s.empty() ? "" : " ") + e;
        return s;
    }
    std::vector<std::string> log;
};

TEST_F(PointerDispatchTest, OverlappingWidgetsTheLaterDrawnOneTakesThePress) {
    int under = 0, over = 0;
    Button* a = MakeButton("Under", Vec2(0), Vec2(400, 400), &under);
    MakeButton("Over", Vec2(100, 0), Vec2(400, 400), &over);  // drawn after: on top
    Frame();  // the first pass lists what can be hit
    Click(Centre(*a) + Vec2(-80, 0));  // only the lower one is there
    Click(Centre(*a) + Vec2(20, 0));   // both: the upper one
    EXPECT_EQ(under, 1);
    EXPECT_EQ(over, 1);

    // A child that is not a raycast target lets the press through to its button; one that is
    // takes it for the nearest click handler above it, the button.
    RectTransform* label = Make("Label", Vec2(0), Vec2(50, 50), &a->transform());
    label->gameObject().AddComponent<Image>()->raycastTarget = false;
    a->transform().SetAsLastSibling();
    Frame();
    Click(Centre(*label));
    EXPECT_EQ(under, 2);
    label->gameObject().GetComponent<Image>()->raycastTarget = true;
    Frame();
    Click(Centre(*label));
    EXPECT_EQ(under, 3);
}

TEST_F(PointerDispatchTest, CanvasGroupThatBlocksOrLetsPointersThrough) {
    int back = 0, front = 0;
    Button* b = MakeButton("Back", Vec2(0), Vec2(300, 300), &back);
    RectTransform* panel = Widget("Panel", Vec2(0), Vec2(600, 600));  // a full panel over the button
    auto* group = panel->gameObject().AddComponent<CanvasGroup>();
    MakeButton("Front", Vec2(0, 400), Vec2(100, 100), &front, panel);
    Frame();
    Click(Centre(*b));
    EXPECT_EQ(back, 0) << "the panel is in the way";
    group->blocksRaycasts = false;
    Frame();
    Click(Centre(*b));
    EXPECT_EQ(back, 1) << "the panel lets pointers through";
    Click(Vec2(270, 480 + 200));
    EXPECT_EQ(front, 0) << "so do the panel's own buttons";
    group->blocksRaycasts = true;
    group->interactable = false;
    Frame();
    Click(Vec2(270, 480 + 200));
    EXPECT_EQ(front, 0) << "hit, but not interactable";
    group->interactable = true;
    Click(Vec2(270, 480 + 200));
    EXPECT_EQ(front, 1);
}

TEST_F(PointerDispatchTest, DragThatStartsOnAButtonAndLeavesItDoesNotClick) {
    int clicks = 0;
    Button* b = MakeButton("Button", Vec2(0), Vec2(200, 100), &clicks);
    Record(static_cast<RectTransform*>(&b->transform()));
    Frame();
    const Vec2 c = Centre(*b);
    Input::FeedMouseMove(c);
    Input::FeedMouseButton(0, true, c);
    Frame();
    Input::FeedMouseMove(c + Vec2(0, 30));
    Frame();
    Input::FeedMouseMove(c + Vec2(0, 200));  // well off the button
    Input::FeedMouseButton(0, false, c + Vec2(0, 200));
    Frame();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(Log(), "Button:enter Button:down Button:exit Button:up");
    // A press that wanders less than the drag threshold and comes back still clicks.
    Input::FeedMouseMove(c);
    Input::FeedMouseButton(0, true, c);
    Input::FeedMouseMove(c + Vec2(4, 3));
    Input::FeedMouseButton(0, false, c + Vec2(4, 3));
    Frame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerDispatchTest, LongPressAgainstClickAgainstDoubleClick) {
    RectTransform* w = Widget("W", Vec2(0), Vec2(200, 200));
    Recorder* r = Record(w);
    Frame();
    const Vec2 c = Centre(*r);
    // Held 0.7 s: a long press, and the release does not click.
    Input::FeedMouseButton(0, true, c);
    h.RunFor(0.7f);
    Input::FeedMouseButton(0, false, c);
    Frame();
    EXPECT_EQ(Log(), "W:enter W:down W:long W:up");
    log.clear();
    // Two quick clicks: the second counts 2.
    h.RunFor(0.5f);
    Click(c);
    Frame(6);
    Click(c);
    EXPECT_EQ(Log(), "W:down W:up W:click W:down W:up W:click");
    EXPECT_EQ(r->lastClickCount, 2);
    // A slow second click starts counting again.
    h.RunFor(0.5f);
    Click(c);
    EXPECT_EQ(r->lastClickCount, 1);
}

TEST_F(PointerDispatchTest, TouchEntersOnPressAndExitsOnLift) {
    RectTransform* w = Widget("W", Vec2(0), Vec2(200, 200));
    Record(w);
    Frame();
    const Vec2 c = RectTransformUtility::ScreenCenter(*w);
    Input::FeedTouch(0, PointerEventType::Down, c);
    Frame();
    Input::FeedTouch(0, PointerEventType::Up, c);
    Frame();
    EXPECT_EQ(Log(), "W:enter W:down W:up W:click W:exit");
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(5));
}

TEST_F(PointerDispatchTest, HiddenAndDestroyedWidgetsAreNotHit) {
    int clicks = 0;
    Button* b = MakeButton("B", Vec2(0), Vec2(200, 200), &clicks);
    Frame();
    const Vec2 c = Centre(*b);
    b->gameObject().SetActive(false);  // hidden after the last pass drew it
    Click(c);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(EventSystem::RaycastTop(c), nullptr);
    b->gameObject().SetActive(true);
    Frame();
    EXPECT_EQ(EventSystem::RaycastTop(c), &b->gameObject());
    Destroy(&b->gameObject());
    Frame();
    EXPECT_EQ(EventSystem::RaycastTop(c), nullptr);
}

}  // namespace
}  // namespace nl
