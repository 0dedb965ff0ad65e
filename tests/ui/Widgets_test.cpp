// The game's widgets: the long-press button, the badge, the attention loop, the growing text box.

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "data/ExcelMgr.h"
#include "frame/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/PointerEvent.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/AdjustTextSizeByText.h"
#include "ui/BtnClickEvent.h"
#include "ui/CornerMarkerPrompt.h"
#include "ui/CustomBtn.h"
#include "ui/IVirtualListItem.h"
#include "ui/TweenEffects.h"
#include "ui/VirtualListComponent.h"
#include "platform/ui/ScrollRect.h"

namespace nl {

// A ranking row: remembers which entry it shows.
struct RankRow : IVirtualListItem {
    // The index of the entry on show, or -1 while the row is not in use.
    int shown = -1;
    // Counts OnCreate calls, so a test can tell a recycled row, which stays at 1, from one that
    // was set up again.
    int creates = 0;
    void OnCreate() override { ++creates; }
    // The entries must hold an int; any_cast throws on every other type.
    void OnSpawn(const std::any& data) override { shown = std::any_cast<int>(data); }
    void OnUnSpawn() override { shown = -1; }
};
NL_REGISTER_COMPONENT(RankRow, "WidgetsTest.RankRow");

namespace {

// Widgets are built in code in the canvas's top layer and touched with made-up pointer events.
// Several tests build a widget inactive, set its fields and then activate it, because the
// component reads them when it is enabled.
class WidgetsTest : public test::UiFixture {
protected:
    GameObject* Widget(const std::string& name, Vec2 size) {
        GameObject* go = GameObject::CreateWith<RectTransform>(name, UIMgr::Instance().Top());
        dynamic_cast<RectTransform*>(&go->transform())->SetSizeDelta(size);
        return go;
    }
    /// A finger down or up in the middle of the screen (where the widgets sit).
    void Finger(PointerEventType type) {
        // Down and up share pointer 0 and one position, the centre of the 540×960 screen, so they
        // pair up as a press without a drag. The time is unscaled, as the moment of a real touch
        // would be.
        PointerEvent e;
        e.type = type;
        e.pointerId = 0;
        e.isTouch = true;
        e.position = e.pressPosition = Vec2(270, 480);
        e.time = Time::unscaledTime();
        EventSystem::Dispatch(e);
    }
};

TEST_F(WidgetsTest, LongPressAgainstClickAgainstDoubleClick) {
    GameObject* go = Widget("press", Vec2(300, 150));
    go->AddComponent<Image>();
    auto* btn = go->AddComponent<CustomBtn>();
    int clicks = 0, longs = 0, doubles = 0;
    btn->onClick.AddListener([&] { ++clicks; });
    btn->OnLongPress().AddListener([&] { ++longs; });
    btn->OnDoubleClick().AddListener([&] { ++doubles; });
    h.Step();  // drawn once: the pointer can find it

    struct Case {
        const char* what;
        float hold;  // s between down and up
        int clicks, longs, doubles;
    };
    const Case cases[] = {
        {"a tap clicks", 0.1f, 1, 0, 0},
        {"a hold of 0.7 s is a long press and no click", 0.7f, 0, 1, 0},
        {"just under 0.6 s still clicks", 0.5f, 1, 0, 0},
    };
    for (const Case& c : cases) {
        // The listeners stay connected through all cases, so the counters start from zero for each
        // one.
        clicks = longs = doubles = 0;
        Finger(PointerEventType::Down);
        // The hold is split into steps of 0.02 s, 35 frames for 0.7 s, so the button sees the time
        // pass while the finger is down.
        h.RunFor(c.hold, 0.02f);
        Finger(PointerEventType::Up);
        h.RunFor(0.5f);  // well apart from the next press
        EXPECT_EQ(clicks, c.clicks) << c.what;
        EXPECT_EQ(longs, c.longs) << c.what;
        EXPECT_EQ(doubles, c.doubles) << c.what;
    }

    clicks = longs = doubles = 0;
    // Each tap is 0.06 s down and 0.06 s up, so the second press starts 0.12 s after the first.
    // The first tap counts as a click and the second as the double click, not as another click.
    for (int i = 0; i < 2; ++i) {  // two quick taps
        Finger(PointerEventType::Down);
        h.Step(3, 0.02f);
        Finger(PointerEventType::Up);
        h.Step(3, 0.02f);
    }
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(doubles, 1);
    EXPECT_EQ(longs, 0);
}

TEST_F(WidgetsTest, BadgeFollowsTheGameManagersEventsForItsIndexWhileEnabled) {
    GameObject* holder = Widget("garageBtn", Vec2(200, 200));
    GameObject* dot = GameObject::CreateWith<RectTransform>("red", &holder->transform());
    dot->SetActive(false);
    // The holder is inactive while the badge is added, so that redIndex is 2 before the component
    // is enabled for the first time.
    holder->SetActive(false);
    auto* badge = holder->AddComponent<CornerMarkerPrompt>();
    badge->redIndex = 2;
    holder->SetActive(true);
    GameManager* gm = GameManager::Instance();

    gm->RedMonitor(true, 1);  // another badge's number
    EXPECT_FALSE(dot->activeSelf());
    gm->RedMonitor(true, 2);
    EXPECT_TRUE(dot->activeSelf());
    EXPECT_TRUE(badge->isShow);
    gm->RedMonitor(false, 2);
    EXPECT_FALSE(dot->activeSelf());
    gm->RedMonitor(true, 2);
    // The dot is on when the holder is disabled, and the event that would hide it is missed.
    // Finding it still on afterwards proves that the badge neither listened while disabled nor
    // caught up when enabled.
    holder->SetActive(false);
    gm->RedMonitor(false, 2);  // not heard while disabled
    holder->SetActive(true);
    EXPECT_TRUE(dot->activeSelf());
    gm->RedMonitor_Logic(0);  // index 0 hides badge 0 only
    EXPECT_TRUE(dot->activeSelf());
}

TEST_F(WidgetsTest, AttentionLoopStopsOnceAndPutsTheWidgetBack) {
    // Replaces the loaded loop settings with a single entry, so the growth checked below does not
    // depend on the game's data.
    ExcelMgr::soCore->tweenEffects_SO.loop_Sacle_Configures = {{1.2f, 0.5f}};
    GameObject* go = Widget("play", Vec2(300, 120));
    go->transform().SetLocalPosition(Vec3(10, 20, 0));
    // Inactive until both types are set, because enabling the component starts the loop.
    go->SetActive(false);
    auto* fx = go->AddComponent<TweenEffects>();
    fx->showLoopTweenType = ShowLoopTweenType::Scale;
    fx->clickTweenType = CLickTweenTypeZOZ::SCALE;
    go->SetActive(true);
    h.RunFor(0.25f);
    // The limit lies between the resting scale of 1 and the loop's 1.2, so only a running loop
    // gets past it.
    EXPECT_GT(go->transform().localScale().x, 1.05f);
    fx->StopTween(false);
    EXPECT_EQ(go->transform().localScale(), Vec3(1));
    EXPECT_EQ(go->transform().localPosition(), Vec3(10, 20, 0));
    // A scale of 2 serves as a marker: a second stop that still acted would put it back to 1.
    go->transform().SetLocalScale(Vec3(2));
    fx->StopTween(false);  // unchanged: nothing happens
    EXPECT_EQ(go->transform().localScale(), Vec3(2));
    // Back to 1 first, or the leftover 2 would pass the check for a restarted loop.
    go->transform().SetLocalScale(Vec3(1));
    fx->StopTween(true);
    h.RunFor(0.25f);
    EXPECT_GT(go->transform().localScale().x, 1.05f);
}

TEST_F(WidgetsTest, TextBoxGrowsWithItsTextAndTwoSpriteButtonNeedsAButton) {
    GameObject* go = Widget("desc", Vec2(400, 50));
    go->SetActive(false);
    auto* text = go->AddComponent<Text>();
    text->fontSize = 40;
    text->text = "Win races to earn coins, then upgrade your car in the garage: top speed, acceleration and control.";
    auto* box = go->AddComponent<AdjustTextSizeByText>();
    go->SetActive(true);
    const Vec2 size = box->UpdateSizeByText();
    // Measured at the box's own width of 400, since the wrapping decides the height. The box then
    // adds a fixed 46 units, so text 200 high gives a box of 246.
    const float lines = text->PreferredSize(400).y;
    // 80 is twice the font size, so the text must have wrapped for the height check to mean
    // anything.
    EXPECT_GT(lines, 80);  // wrapped over several lines
    EXPECT_FLOAT_EQ(size.y, lines + 36 + 10);
    EXPECT_FLOAT_EQ(dynamic_cast<RectTransform*>(&go->transform())->rect().height, lines + 46);

    GameObject* bare = Widget("bare", Vec2(100, 100));
    auto* lonely = bare->AddComponent<BtnClickEvent>();
    // The component switches itself off on an object without a Button.
    EXPECT_FALSE(lonely->enabled());
}

/// A ranking list: a 400-unit-tall scroll view with markers at its top and bottom edges and a row
/// template of 300×80 with 10 between rows.
struct RankList {
    VirtualListComponent* list = nullptr;
    GameObject* row = nullptr;
};

// Wires up by hand what a prefab would bring: the view is its own viewport, and two empty markers
// sit at its edges. The list's content is not set here; it is there after Init.
RankList MakeRankList(Transform* parent) {
    RankList r;
    GameObject* view = GameObject::CreateWith<RectTransform>("ranking", parent);
    auto* vrt = dynamic_cast<RectTransform*>(&view->transform());
    vrt->SetSizeDelta(Vec2(320, 400));
    view->AddComponent<Image>()->color = Color(0, 0, 0, 0.3f);
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->movementType = MovementType::Unrestricted;  // the test moves the content by hand
    scroll->viewport = vrt;
    GameObject* top = GameObject::CreateWith<RectTransform>("top", &view->transform());
    auto* trt = dynamic_cast<RectTransform*>(&top->transform());
    // Anchored to the middle of the top edge, and the other marker to the bottom edge, so both
    // follow the view's size.
    trt->SetAnchors(Vec2(0.5f, 1), Vec2(0.5f, 1));
    GameObject* bottom = GameObject::CreateWith<RectTransform>("bottom", &view->transform());
    auto* brt = dynamic_cast<RectTransform*>(&bottom->transform());
    brt->SetAnchors(Vec2(0.5f, 0), Vec2(0.5f, 0));
    r.row = GameObject::CreateWith<RectTransform>("row", parent);
    dynamic_cast<RectTransform*>(&r.row->transform())->SetSizeDelta(Vec2(300, 80));
    r.row->AddComponent<Image>();
    r.row->AddComponent<RankRow>();
    // The row is only a template to copy, so it stays inactive and is not drawn.
    r.row->SetActive(false);
    r.list = view->AddComponent<VirtualListComponent>();
    r.list->scrollRect = scroll;
    r.list->prefab = r.row;
    r.list->top = top;
    r.list->bottom = bottom;
    r.list->itemSize = Vec2(300, 80);
    r.list->itemSpace = Vec2(0, 10);
    return r;
}

// Returns the entry indexes in list order and checks each row on the way: it must show its own
// entry and stand where the list computes that index. This needs entries whose value equals their
// index, as these tests build them.
std::vector<int> Shown(const VirtualListComponent& list) {
    std::vector<int> out;
    for (const auto& ref : list.m_virtualListItems) {
        auto* row = dynamic_cast<RankRow*>(ref.get());
        EXPECT_NE(row, nullptr);
        if (!row) continue;
        EXPECT_EQ(row->shown, row->sortIndex);
        auto* rt = dynamic_cast<RectTransform*>(&row->transform());
        EXPECT_EQ(rt->anchoredPosition(), list.GetPosBySortID(row->sortIndex)) << row->sortIndex;
        out.push_back(row->sortIndex);
    }
    return out;
}

TEST_F(WidgetsTest, VirtualListRecyclesItsRowsWhileScrolled) {
    RankList r = MakeRankList(UIMgr::Instance().Top());
    h.Step();
    // A row takes 80 + 10 = 90 units, so 400 / 90 = 4.4 rounds up to 5, and one spare row makes 6.
    r.list->CalcShowCount();  // ceil(400 / 90) + 1
    EXPECT_EQ(r.list->maxShowCount, 6);
    std::vector<std::any> entries;
    for (int i = 0; i < 50; ++i) entries.emplace_back(i);
    r.list->Init(entries);
    h.Step();
    EXPECT_EQ(Shown(*r.list), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    RectTransform* content = r.list->content.get();
    ASSERT_NE(content, nullptr);
    // The content reaches to the last row made, without a gap after it: 6 × 90 − 10 = 530. It
    // grows with scrolling, to 710 once row 7 is shown, and is not sized for all 50 entries.
    EXPECT_FLOAT_EQ(content->sizeDelta().y, 6 * 90 - 10);
    GameObject* pool = &r.list->transform().Find("RankItem_POOL")->gameObject();

    // Scrolled up by 300: rows 0 and 1 passed the top and came back as 6 and 7; row 2 is above
    // the view too but stays as the spare while row 7 still reaches below the view.
    content->SetAnchoredPosition(Vec2(0, 300));
    h.Step(3);
    EXPECT_EQ(Shown(*r.list), (std::vector<int>{2, 3, 4, 5, 6, 7}));
    EXPECT_FLOAT_EQ(content->sizeDelta().y, 8 * 90 - 10);
    h.Step(3);  // and it stays so: no row goes back and forth
    EXPECT_EQ(Shown(*r.list), (std::vector<int>{2, 3, 4, 5, 6, 7}));
    // Rows 6 and 7 are rows 0 and 1 used again, so no row was created a second time.
    for (const auto& ref : r.list->m_virtualListItems) EXPECT_EQ(dynamic_cast<RankRow*>(ref.get())->creates, 1);

    // Back down: the tail rows return to the head.
    LogCapture log;
    content->SetAnchoredPosition(Vec2(0, 0));
    h.Step(3);
    EXPECT_EQ(Shown(*r.list), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_TRUE(log.Contains("尾部越界删除"));
    // Never more rows than it shows: the pool made no more copies.
    EXPECT_EQ(pool->transform().childCount() + content->childCount(), 6);

    // Far past the end: it stops at the last entry.
    content->SetAnchoredPosition(Vec2(0, 50 * 90));
    // More frames than before, because the rows have 44 further entries to work through before
    // they reach the last one.
    h.Step(12);
    EXPECT_EQ(Shown(*r.list).back(), 49);
}

TEST_F(WidgetsTest, VirtualListWithFewEntriesMakesOnlyThoseAndNeverRecycles) {
    RankList r = MakeRankList(UIMgr::Instance().Top());
    h.Step();
    // Set by hand to more than the three entries, so the number of entries limits the rows and not
    // this value.
    r.list->maxShowCount = 6;
    r.list->Init({std::any(0), std::any(1), std::any(2)});
    h.Step();
    EXPECT_EQ(Shown(*r.list), (std::vector<int>{0, 1, 2}));
    // At 200 units rows 0 and 1, which end at 170, are above the view, yet they stay because no
    // further entry is waiting for them.
    r.list->content->SetAnchoredPosition(Vec2(0, 200));
    h.Step(3);
    EXPECT_EQ(Shown(*r.list), (std::vector<int>{0, 1, 2}));

    LogCapture log;
    // Without a prefab Init has nothing to copy, and the list says so in the log.
    auto* bare = GameObject::CreateWith<RectTransform>("bare", UIMgr::Instance().Top())->AddComponent<VirtualListComponent>();
    bare->Init({std::any(1)});
    EXPECT_TRUE(log.Contains("未配置预制体,不能初始化"));
}

}  // namespace
}  // namespace nl
