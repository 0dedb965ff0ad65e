/*
 * Feeds raw mouse, touch, key and gamepad input and checks the pointer events and per-frame state
 * that come out. A test feeds first and then calls Step, after which the listeners have had their
 * events and the Get functions answer for that frame. The pointer tests compare the recorded order
 * of events as one string. Input is static, so its state is reset around the tests.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/headless/Harness.h"
#include "platform/input/Input.h"

namespace nl {
namespace {

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Reset comes first so that Install and the listener start from an empty state. The
        // harness is a fixture member and already exists by now.
        Input::Reset();
        Input::Install();
        Input::AddPointerListener([this](const PointerEvent& e) { events.push_back(e); });
    }
    void TearDown() override { Input::Reset(); }

    std::string Types() const {
        // Indexed by the numeric value of the event type, so the names must stay in the order of
        // PointerEventType and cover all its values.
        static const char* names[] = {"down", "up", "begin", "drag", "end", "move", "enter", "exit"};
        std::string s;
        for (const auto& e : events) s += std::string(s.empty() ? "" : " ") + names[int(e.type)];
        return s;
    }

    Harness h;
    std::vector<PointerEvent> events;
};

TEST_F(InputTest, ClickWithoutDragAndDragPastTheThreshold) {
    Input::FeedMouseButton(0, true, Vec2(100, 100));
    Input::FeedMouseMove(Vec2(104, 103));  // 5 px: still a click
    Input::FeedMouseButton(0, false, Vec2(104, 103));
    h.Step(1);
    EXPECT_EQ(Types(), "down up");

    events.clear();
    Input::FeedMouseButton(0, true, Vec2(100, 100));
    Input::FeedMouseMove(Vec2(100, 115));
    Input::FeedMouseMove(Vec2(100, 130));
    Input::FeedMouseButton(0, false, Vec2(100, 140));  // the release point moved again
    h.Step(1);
    // The 15 px move passes the threshold and gives both begin and drag. The move to 130 is the
    // second drag, and the release at 140 adds a third before end and up.
    EXPECT_EQ(Types(), "down begin drag drag drag end up");
    // The first drag carries the whole way from the press, 115 - 100 = 15, so no movement is lost
    // to the threshold.
    EXPECT_EQ(events[2].delta, Vec2(0, 15));
    EXPECT_EQ(events.back().pressPosition, Vec2(100, 100));
    // The mouse has pointer id -1, which keeps it apart from touches, whose ids here start at 0.
    EXPECT_EQ(events.back().pointerId, -1);
}

TEST_F(InputTest, TouchesAreSeparatePointersAndTheFirstActsAsButtonZero) {
    Input::FeedTouch(0, PointerEventType::Down, Vec2(10, 10));
    Input::FeedTouch(1, PointerEventType::Down, Vec2(300, 300));
    h.Step(1);
    EXPECT_EQ(Input::touchCount(), 2);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    Input::FeedTouch(1, PointerEventType::Drag, Vec2(300, 340));
    // The finger that pressed first lifts while the other stays down. Button zero must not be
    // released until the last finger is gone.
    Input::FeedTouch(0, PointerEventType::Up, Vec2(10, 10));
    h.Step(1);
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_TRUE(Input::GetMouseButton(0));  // one finger is still down
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    Input::FeedTouch(1, PointerEventType::Up, Vec2(300, 340));
    h.Step(1);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // Finger 1 moves 40 px, hence begin and drag; finger 0 never moved, so it gives a plain up.
    // Only finger 1 gets an end.
    EXPECT_EQ(Types(), "down down begin drag up end up");
    EXPECT_TRUE(events[2].isTouch);
    EXPECT_EQ(events[2].pointerId, 1);
}

TEST_F(InputTest, KeysHoldAndEdgesLastOneFrame) {
    Input::FeedKey(KeyCode::Space, true);
    h.Step(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    // A step without new input clears the down edge but keeps the key held.
    h.Step(1);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    Input::FeedKey(KeyCode::Space, false);
    h.Step(1);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
}

TEST_F(InputTest, EnterExitAndHoverMoves) {
    Input::FeedMouseInWindow(true);
    Input::FeedMouseMove(Vec2(5, 5));
    Input::FeedMouseInWindow(false);
    h.Step(1);
    EXPECT_EQ(Types(), "enter move exit");
    // Leaving the window keeps the last known position.
    EXPECT_EQ(Input::mousePosition(), Vec2(5, 5));
}

// A listener that removes itself (a widget destroyed by its own click) does not disturb the others.
TEST_F(InputTest, ListenersMayUnsubscribeWhileHandling) {
    int self = 0, calls = 0;
    // Captures self by reference because the id is known only once AddPointerListener has
    // returned.
    self = Input::AddPointerListener([&](const PointerEvent&) {
        ++calls;
        Input::RemovePointerListener(self);
    });
    Input::FeedMouseButton(0, true, Vec2(1, 1));
    Input::FeedMouseButton(0, false, Vec2(1, 1));
    h.Step(1);
    // Removed while handling the press, it no longer gets the release, but the fixture's listener
    // still receives both.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Types(), "down up");
}

}  // namespace
}  // namespace nl

namespace nl {
namespace {

// Runs without the fixture, so it resets Input itself at both ends.
TEST(GamepadInputTest, PadsReadAsOneAndAnUnpluggedPadLetsGo) {
    Harness h;
    Input::Reset();
    Input::Install();
    EXPECT_EQ(Input::gamepadCount(), 0);
    EXPECT_FLOAT_EQ(Input::GetGamepadAxis(GamepadAxis::LeftX), 0.0f);
    // Pad ids are labels, not indexes: they need not start at 0 or be consecutive.
    Input::FeedGamepadConnected(3, true);
    Input::FeedGamepadConnected(9, true);
    Input::FeedGamepadButton(3, GamepadButton::A, true);
    Input::FeedGamepadAxis(3, GamepadAxis::LeftX, -0.4f);
    Input::FeedGamepadAxis(9, GamepadAxis::LeftX, 0.7f);
    Input::FeedGamepadAxis(9, GamepadAxis::RightTrigger, -0.5f);  // triggers do not go below rest
    h.Step(1);
    EXPECT_EQ(Input::gamepadCount(), 2);
    EXPECT_TRUE(Input::GetGamepadButton(GamepadButton::A));
    EXPECT_TRUE(Input::GetGamepadButtonDown(GamepadButton::A));
    EXPECT_TRUE(Input::anyKeyDown());
    // The pads are compared by distance from rest and the winner keeps its sign: 0.7 beats -0.4.
    EXPECT_FLOAT_EQ(Input::GetGamepadAxis(GamepadAxis::LeftX), 0.7f);  // farthest from rest
    EXPECT_FLOAT_EQ(Input::GetGamepadAxis(GamepadAxis::RightTrigger), 0.0f);

    // The second pad's A does not make a second press; releasing one of two holds keeps it held.
    Input::FeedGamepadButton(9, GamepadButton::A, true);
    h.Step(1);
    EXPECT_FALSE(Input::GetGamepadButtonDown(GamepadButton::A));
    Input::FeedGamepadButton(3, GamepadButton::A, false);
    h.Step(1);
    EXPECT_TRUE(Input::GetGamepadButton(GamepadButton::A));
    EXPECT_FALSE(Input::GetGamepadButtonUp(GamepadButton::A));

    // Unplugging the pad that holds it releases the button (one up edge) and its axes.
    Input::FeedGamepadConnected(9, false);
    h.Step(1);
    EXPECT_EQ(Input::gamepadCount(), 1);
    EXPECT_FALSE(Input::GetGamepadButton(GamepadButton::A));
    EXPECT_TRUE(Input::GetGamepadButtonUp(GamepadButton::A));
    // With pad 9 gone its 0.7 no longer counts, and pad 3's -0.4 shows through.
    EXPECT_FLOAT_EQ(Input::GetGamepadAxis(GamepadAxis::LeftX), -0.4f);
    h.Step(1);
    EXPECT_FALSE(Input::GetGamepadButtonUp(GamepadButton::A));

    // A press and release within one frame still shows its edges; odd values are refused.
    Input::FeedGamepadButton(3, GamepadButton::X, true);
    Input::FeedGamepadButton(3, GamepadButton::X, false);
    // An unknown button is ignored when fed and reads as not held. A NaN leaves the axis at its
    // earlier value, here 0.
    Input::FeedGamepadButton(3, GamepadButton(99), true);
    Input::FeedGamepadAxis(3, GamepadAxis::LeftY, std::nanf(""));
    h.Step(1);
    EXPECT_TRUE(Input::GetGamepadButtonDown(GamepadButton::X));
    EXPECT_TRUE(Input::GetGamepadButtonUp(GamepadButton::X));
    EXPECT_FALSE(Input::GetGamepadButton(GamepadButton(99)));
    EXPECT_FLOAT_EQ(Input::GetGamepadAxis(GamepadAxis::LeftY), 0.0f);
    Input::Reset();
}

}  // namespace
}  // namespace nl
