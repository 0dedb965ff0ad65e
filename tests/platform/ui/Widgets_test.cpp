// The widgets a player works: toggles, sliders, scroll views under a finger, input fields, event
// triggers, and the UI tweens views animate with.

#include "platform/tween/DOTween.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "platform/ui/UiTweens.h"
#include "platform/ui/UiFixture.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace nl {
namespace {

// Pointer positions are in screen pixels, sizes and anchored positions in canvas units, two to a
// pixel here: a box 800 units wide covers 400 px. A box at position 0 is centred on pixel (270,
// 480).
class WidgetsTest : public UiFixture {
protected:
    RectTransform* Box(const std::string& name, Vec2 pos, Vec2 size, Transform* parent = nullptr) {
        RectTransform* rt = Make(name, pos, size, parent);
        rt->gameObject().AddComponent<Image>();
        return rt;
    }
    // Each input gets its own frame, so the widgets meet the positions one after another and not
    // just the last. With 4 steps from x 190 to 370 the moves land on 235, 280, 325 and 370; the
    // release then adds no travel.
    void Drag(Vec2 from, Vec2 to, int steps) {
        Input::FeedMouseButton(0, true, from);
        Frame();
        for (int i = 1; i <= steps; ++i) {
            Input::FeedMouseMove(from + (to - from) * (float(i) / float(steps)));
            Frame();
        }
        Input::FeedMouseButton(0, false, to);
        Frame();
    }
};

TEST_F(WidgetsTest, TogglesFlipAndGroupsKeepOneOn) {
    ToggleGroup* group = Make("Group", Vec2(0), Vec2(10, 10))->gameObject().AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<bool> heard;
    for (int i = 0; i < 3; ++i) {
        RectTransform* rt = Box("T" + std::to_string(i), Vec2(-300 + 300 * i, 0), Vec2(200, 200));
        Image* mark = Box("Check", Vec2(0), Vec2(100, 100), rt)->gameObject().GetComponent<Image>();
        auto* t = rt->gameObject().AddComponent<Toggle>();
        t->graphic = mark;
        // Set before the toggle joins the group and before anyone listens, so the set-up leaves
        // nothing in `heard` and the group starts with T0 alone on.
        t->SetIsOnWithoutNotify(i == 0);
        t->group = group;
        t->onValueChanged.AddListener([&heard](bool on) { heard.push_back(on); });
        toggles.push_back(t);
    }
    Frame();
    Click(RectTransformUtility::ScreenCenter(static_cast<RectTransform&>(toggles[2]->transform())));
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_TRUE(toggles[2]->isOn());
    EXPECT_FALSE(toggles[0]->graphic->enabled()) << "the check mark of a toggle that went off is hidden";
    EXPECT_TRUE(toggles[2]->graphic->enabled());
    // One click gives two calls in this order: T0 going off, then T2 going on. All three toggles
    // share the list, so a stray call from T1 would show up here.
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
    // The toggle that is on cannot be clicked off in a group without switching off...
    Frame();
    Click(RectTransformUtility::ScreenCenter(static_cast<RectTransform&>(toggles[2]->transform())));
    EXPECT_TRUE(toggles[2]->isOn());
    // ...but alone it flips both ways.
    toggles[2]->group = nullptr;
    Click(RectTransformUtility::ScreenCenter(static_cast<RectTransform&>(toggles[2]->transform())));
    EXPECT_FALSE(toggles[2]->isOn());
}

TEST_F(WidgetsTest, SliderFollowsTheFingerAndShowsItsValue) {
    RectTransform* rt = Box("Slider", Vec2(0), Vec2(800, 80));
    RectTransform* fillArea = Make("FillArea", Vec2(0), Vec2(0), rt);
    fillArea->SetAnchors(Vec2(0), Vec2(1));
    RectTransform* fill = Box("Fill", Vec2(0), Vec2(0), fillArea);
    RectTransform* handleArea = Make("HandleArea", Vec2(0), Vec2(0), rt);
    handleArea->SetAnchors(Vec2(0), Vec2(1));
    RectTransform* handle = Box("Handle", Vec2(0), Vec2(60, 0), handleArea);
    auto* s = rt->gameObject().AddComponent<Slider>();
    s->fillRect = fill;
    s->handleRect = handle;
    s->minValue = 0;
    s->maxValue = 10;
    s->wholeNumbers = true;
    std::vector<float> heard;
    s->onValueChanged.AddListener([&](float v) { heard.push_back(v); });
    Frame();
    // The slider spans 400 px from x 70: a press at 30 % sets 3, a drag to 75 % sets 8 (rounded).
    Drag(Vec2(70 + 120, 480), Vec2(70 + 300, 480), 4);
    // The pointer passes 0.3, 0.4125, 0.525, 0.6375 and 0.75 of the width; times 10 and rounded,
    // that is 3, 4, 5, 6 and 8, the last from 7.5.
    EXPECT_EQ(s->value(), 8);
    EXPECT_EQ(heard.front(), 3);
    Pass();
    // Fill and handle follow the rounded value, 8 of 10, and not the finger at 0.75: the fill is
    // 320 px wide and the handle is at x 390, where the raw position would give 300 and 370.
    EXPECT_NEAR(fill->ScreenRect().width, 400 * 0.8f, 0.5f);
    EXPECT_NEAR(RectTransformUtility::ScreenCenter(*handle).x, 70 + 400 * 0.8f, 0.5f);
    s->SetValue(42);  // clamped
    EXPECT_EQ(s->value(), 10);
    EXPECT_FLOAT_EQ(s->normalizedValue(), 1);
}

TEST_F(WidgetsTest, ScrollViewUnderAFingerScrollsGlidesAndSpringsBack) {
    // A 600-unit viewport over a list of 10 rows of 200 (2000 units), each row a button.
    RectTransform* view = Box("Scroll", Vec2(0), Vec2(600, 600));
    view->gameObject().AddComponent<RectMask2D>();
    RectTransform* content = Make("Content", Vec2(0), Vec2(600, 2000), view);
    // With anchors and pivot on the top edge, y is 0 when the list is at its top and grows as the
    // list moves up. The furthest it can scroll is 2000 - 600 = 1400 units.
    content->SetAnchors(Vec2(0.5f, 1), Vec2(0.5f, 1));
    content->SetPivot(Vec2(0.5f, 1));
    auto* list = content->gameObject().AddComponent<VerticalLayoutGroup>();
    list->childForceExpandHeight = false;
    int clicks = 0;
    for (int i = 0; i < 10; ++i) {
        RectTransform* row = Box("Row" + std::to_string(i), Vec2(0), Vec2(600, 200), content);
        row->gameObject().AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    }
    auto* scroll = view->gameObject().AddComponent<ScrollRect>();
    scroll->content = content;
    scroll->horizontal = false;
    Frame();
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-3f) << "starts at the top";

    // A finger lands on a row and pushes the list up by 100 px (200 units): no click, the list moved.
    const Vec2 start(270, 480);
    Drag(start, start + Vec2(0, 100), 5);
    EXPECT_EQ(clicks, 0);
    const float afterDrag = content->anchoredPosition().y;
    EXPECT_GT(afterDrag, 150);
    // Let go: it glides on, slower and slower, then rests.
    EXPECT_GT(scroll->velocity().y, 100);
    Frame(30);
    const float glided = content->anchoredPosition().y;
    EXPECT_GT(glided, afterDrag + 20);
    Frame(300);
    // Exactly zero: the glide has to end in a full stop, not just fade towards one.
    EXPECT_EQ(scroll->velocity().y, 0);
    const float rest = content->anchoredPosition().y;
    EXPECT_LE(rest, 1400 + 0.5f) << "never past the bottom once it rests";

    // Pulled down beyond the top, it shows less than the pull and springs back.
    scroll->SetVerticalNormalizedPosition(1);
    Frame();
    Drag(start, start + Vec2(0, -200), 8);  // 400 units past the top
    Frame(120);
    EXPECT_NEAR(content->anchoredPosition().y, 0, 0.5f);
    // A tap on a row still clicks it.
    Click(start);
    // The list is back at its top, so the view's centre lies 300 units down, inside Row1 (200 to
    // 400). A count of 1 also shows that neither drag was taken for a click.
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetsTest, InputFieldTakesTypedTextWithinItsLimits) {
    RectTransform* rt = Box("Field", Vec2(0), Vec2(600, 120));
    Text* text = Make("Text", Vec2(0), Vec2(600, 120), rt)->gameObject().AddComponent<Text>();
    // The label covers the whole field; out of hit testing, it leaves the press to the field's own
    // image.
    text->raycastTarget = false;
    auto* field = rt->gameObject().AddComponent<InputField>();
    field->textComponent = text;
    field->characterLimit = 6;
    std::string ended;
    field->onEndEdit.AddListener([&](const std::string& s) { ended = s; });
    Frame();
    InputField::SubmitText("ignored");  // not focused yet
    EXPECT_EQ(field->text(), "");
    Click(Vec2(270, 480));
    ASSERT_TRUE(field->isFocused());
    InputField::SubmitText("赛车<b>");
    // The control character is a separate literal because a hex escape swallows the hex digits
    // after it, and `ab` would be two of them. The field already holds five characters, so `a` is
    // the sixth and `b` is over the limit.
    InputField::SubmitText(std::string("\x01") + "ab");  // a control character is dropped
    EXPECT_EQ(field->text(), "赛车<b>a") << "six characters at most, Chinese counted as one each";
    Input::FeedKey(KeyCode::Backspace, true);
    Frame();
    Input::FeedKey(KeyCode::Backspace, false);
    EXPECT_EQ(field->text(), "赛车<b>");
    // rfind from position 0 can match only at the start, so this checks a prefix and lets the
    // label hold more after the typed text.
    EXPECT_EQ(text->text.rfind("赛车<b>", 0), 0u) << "shown as typed, not as markup";
    EXPECT_FALSE(text->supportRichText);
    Input::FeedKey(KeyCode::Return, true);
    Frame();
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, "赛车<b>");
    field->contentType = ContentType::IntegerNumber;
    // Unfit characters are dropped one by one and the rest is kept; stopping at the `a` would give
    // 12.
    field->SetText("12a3.4");
    EXPECT_EQ(field->text(), "1234");
}

TEST_F(WidgetsTest, EventTriggerAndUiTweens) {
    RectTransform* rt = Box("Area", Vec2(0), Vec2(300, 300));
    auto* trigger = rt->gameObject().AddComponent<EventTrigger>();
    std::string heard;
    trigger->AddListener(EventTriggerType::PointerEnter, [&](PointerEventData&) { heard += "enter "; });
    const int id = trigger->AddListener(EventTriggerType::PointerExit, [&](PointerEventData&) { heard += "exit "; });
    Frame();
    Input::FeedMouseMove(Vec2(270, 480));
    Frame();
    Input::FeedMouseMove(Vec2(10, 10));
    Frame();
    // Only the exit listener goes, by its id, so the second visit adds `enter` alone. The area
    // covers x 195 to 345 and y 405 to 555, which puts (10, 10) outside.
    trigger->RemoveListener(id);
    Input::FeedMouseMove(Vec2(270, 480));
    Frame();
    Input::FeedMouseMove(Vec2(10, 10));
    Frame();
    EXPECT_EQ(heard, "enter exit enter ");

    Image* img = rt->gameObject().GetComponent<Image>();
    DOAnchorPos(*rt, Vec2(100, -50), 0.5f)->SetEase(Ease::Linear);
    DOFade(*img, 0.0f, 0.5f)->SetEase(Ease::Linear);
    // Half the time of a linear tween is half the way: x 50 of 100, and alpha 0.5 between 1 and 0.
    h.RunFor(0.25f);
    EXPECT_NEAR(rt->anchoredPosition().x, 50, 2);
    EXPECT_NEAR(img->color.a, 0.5f, 0.05f);
    h.RunFor(0.3f);
    EXPECT_EQ(rt->anchoredPosition(), Vec2(100, -50));
    EXPECT_EQ(img->color.a, 0);
    DOAnchorPosY(*rt, 300, 1.0f);
    // The new tween would last a full second, so after a further 0.2 s none can be active unless
    // the destruction ended it.
    Destroy(&rt->gameObject());
    h.RunFor(0.2f);  // the tween dies with its object
    EXPECT_EQ(DOTween::TotalActiveTweens(), 0);
}

}  // namespace
}  // namespace nl
