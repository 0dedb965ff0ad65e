// Keys and controllers on a screen: a focus scope with a grid of buttons, another scope drawn over
// it, and the pointer that hides the ring.
#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusScope.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiFocus.h"

namespace nl {
namespace {

class FocusTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        UiFocus::Reset();
        // A screen of four buttons:   A  B
        //                                 C      (C below B)
        //                             D          (D low on the left)
        screen = Make("Screen", Vec2(0), Vec2(1080, 1920));
        scope = screen->gameObject().AddComponent<FocusScope>();
        a = MakeButton("A", Vec2(-250, 400), screen);
        b = MakeButton("B", Vec2(250, 400), screen);
        c = MakeButton("C", Vec2(250, 0), screen);
        d = MakeButton("D", Vec2(-250, -300), screen);
        scope->defaultFocus = {ObjRef<Button>(d), ObjRef<Button>(b)};
    }
    void TearDown() override {
        UiFocus::Reset();
        UiFixture::TearDown();
    }
    Button* MakeButton(const std::string& name, Vec2 pos, Transform* parent) {
        RectTransform* rt = Make(name, pos, Vec2(300, 150), parent);
        rt->gameObject().AddComponent<Image>();
        auto* button = rt->gameObject().AddComponent<Button>();
        button->onClick.AddListener([this, name] { pressed.push_back(name); });
        return button;
    }
    void Tap(KeyCode key) {
        Input::FeedKey(key, true);
        Input::FeedKey(key, false);
        Frame();
    }
    void Pad(GamepadButton button) {
        Input::FeedGamepadButton(1, button, true);
        Frame();
        Input::FeedGamepadButton(1, button, false);
        Frame();
    }
    std::string Focused() { return UiFocus::focused() ? UiFocus::focused()->gameObject().name() : "none"; }

    RectTransform* screen = nullptr;
    FocusScope* scope = nullptr;
    Button *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
    std::vector<std::string> pressed;
};

TEST_F(FocusTest, ArrowsAndPadMoveToTheNeighbourAndSubmitPressesIt) {
    Frame(2);
    // The first default shown has the focus; the ring waits for the first key.
    EXPECT_EQ(Focused(), "D");
    EXPECT_FALSE(UiFocus::ringShown());
    Tap(KeyCode::UpArrow);  // shows the ring, stays
    EXPECT_TRUE(UiFocus::ringShown());
    EXPECT_EQ(Focused(), "D");
    EXPECT_TRUE(d->isFocused());
    // Table of moves: from the focused button, the key, where the focus goes.
    struct Step { KeyCode key; const char* to; };
    for (const Step& s : {Step{KeyCode::UpArrow, "A"}, Step{KeyCode::UpArrow, "A"} /* nothing above */,
                          Step{KeyCode::RightArrow, "B"}, Step{KeyCode::DownArrow, "C"}, Step{KeyCode::LeftArrow, "D"},
                          Step{KeyCode::RightArrow, "C"}}) {
        Tap(s.key);
        EXPECT_EQ(Focused(), s.to);
    }
    EXPECT_FALSE(d->isFocused());
    Tap(KeyCode::Return);
    Tap(KeyCode::Space);
    Pad(GamepadButton::DpadUp);
    Pad(GamepadButton::A);
    EXPECT_EQ(pressed, (std::vector<std::string>{"C", "C", "B"}));
    // The stick: one step when pushed over, a repeat only after holding.
    Input::FeedGamepadAxis(1, GamepadAxis::LeftX, -1);
    Frame();
    EXPECT_EQ(Focused(), "A");
    Input::FeedGamepadAxis(1, GamepadAxis::LeftX, 0);
    Frame();
    Input::FeedGamepadAxis(1, GamepadAxis::LeftY, 1);  // down
    Frame();
    EXPECT_EQ(Focused(), "D");
    Input::FeedGamepadAxis(1, GamepadAxis::LeftY, 0);
    Frame();
}

TEST_F(FocusTest, HiddenOrLockedButtonsAreSkippedAndTheFocusMovesOn) {
    Frame(2);
    Tap(KeyCode::DownArrow);
    d->gameObject().SetActive(false);  // the default goes: the next default takes the focus
    Frame();
    EXPECT_EQ(Focused(), "B");
    c->interactable = false;
    c->navigable = true;
    Tap(KeyCode::DownArrow);
    EXPECT_EQ(Focused(), "B") << "a locked button takes no focus";
    a->navigable = false;
    Tap(KeyCode::LeftArrow);
    EXPECT_EQ(Focused(), "B") << "nor does one left out of the navigation";
    // A button slid off the screen keeps the focus but is not pressed while away.
    b->transform().SetLocalPosition(Vec3(0, -5000, 0));
    Frame();
    Tap(KeyCode::Return);
    EXPECT_TRUE(pressed.empty());
}

TEST_F(FocusTest, TheScopeDrawnOnTopTakesTheKeysAndBackPressesItsCloseButton) {
    Frame(2);
    Tap(KeyCode::Return);
    ASSERT_EQ(pressed, std::vector<std::string>{"D"});
    // A popup over the screen: its own scope and buttons; the screen below waits.
    RectTransform* popup = Make("Popup", Vec2(0), Vec2(800, 800));
    auto* popupScope = popup->gameObject().AddComponent<FocusScope>();
    Button* ok = MakeButton("OK", Vec2(0, -200), popup);
    Button* close = MakeButton("Close", Vec2(300, 300), popup);
    popupScope->cancelButton = close;
    Frame();
    EXPECT_EQ(UiFocus::topScope(), popupScope);
    EXPECT_EQ(Focused(), "Close") << "without a default, the top-left button";
    Tap(KeyCode::DownArrow);
    EXPECT_EQ(Focused(), "OK");
    Tap(KeyCode::Return);
    Tap(KeyCode::Escape);
    EXPECT_TRUE(UiFocus::cancelUsed());
    EXPECT_EQ(pressed, (std::vector<std::string>{"D", "OK", "Close"}));
    (void)ok;
    // Closed: the screen below has its focus back where it was; without a close button or a
    // back action, Escape is left to whoever wants it.
    popup->gameObject().SetActive(false);
    Frame();
    EXPECT_EQ(Focused(), "D");
    Tap(KeyCode::Escape);
    EXPECT_FALSE(UiFocus::cancelUsed());
    int backs = 0;
    scope->onCancel.AddListener([&] { ++backs; });
    Pad(GamepadButton::B);
    EXPECT_EQ(backs, 1);
    // Blocked (a menu drawn by code holds the keys): nothing is pressed, the input is still read.
    UiFocus::SetBlocked(true);
    Input::FeedKey(KeyCode::Return, true);
    Frame();
    EXPECT_TRUE(UiFocus::submit());
    Input::FeedKey(KeyCode::Return, false);
    Frame();
    UiFocus::SetBlocked(false);
    EXPECT_EQ(pressed.size(), 3u);
}

TEST_F(FocusTest, APointerPressHidesTheRingAndTheRingIsDrawnAroundTheButton) {
    Frame(2);
    Tap(KeyCode::UpArrow);
    ASSERT_TRUE(UiFocus::ringShown());
    // The ring: drawn after the canvases, around the focused button's rectangle (D is 150x75 px
    // at the screen's lower left).
    UiDrawList::Clear();
    UiFocus::DrawRing(Rect{10, 10, 150, 75}, 0.5f, 0);
    float x0 = 1e9f, x1 = -1e9f;
    for (const UiVertex& v : UiDrawList::vertices()) {
        x0 = std::min(x0, v.position.x);
        x1 = std::max(x1, v.position.x);
    }
    EXPECT_LT(x0, 10.0f);
    EXPECT_GT(x1, 160.0f);
    EXPECT_LT(x1 - 160.0f, 30.0f) << "a ring close around the button";
    UiDrawList::Clear();
    Click(Vec2(400, 900));
    EXPECT_FALSE(UiFocus::ringShown());
    EXPECT_FALSE(d->isFocused());
    // Submit still works for a player who clicked and then pressed Return.
    Tap(KeyCode::Return);
    EXPECT_EQ(pressed, std::vector<std::string>{"D"});
}

}  // namespace
}  // namespace nl
