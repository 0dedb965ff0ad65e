/*
 * Checks how touch events become race input: a pointer event on the surface goes to the shared
 * InputControl, which turns it into throttle flags, ramps and a lane offset. Most tests call the
 * surface's handlers directly; the last one also feeds touches through the engine. The motor and
 * brake ramps move as the harness steps, while flags and drags take effect at once.
 */
#include <gtest/gtest.h>

#include "frame/GameManager.h"
#include "platform/device/DeviceInfo.h"
#include "platform/headless/Harness.h"
#include "platform/input/Input.h"
#include "race/InputControl.h"
#include "race/UIEventSystems.h"

using namespace nl;

namespace {

struct InputFixture : ::testing::Test {
    Harness h;
    InputControl* input = nullptr;
    UIEventSystems* surface = nullptr;
    void SetUp() override {
        // A width of 1000 px keeps the drag sums easy: the lane offset is the pixels moved divided
        // by 1000.
        DeviceInfo::SetScreenSize(1000, 2000);
        input = InputControl::Instance();
        surface = GameObject::Create("Touch")->AddComponent<UIEventSystems>();
        surface->listensToScreen = false;
        // Drags count only while the race is playing, so the state is set before the tests run.
        GameManager::Instance()->currentState = IngameState::Ingame_Playing;
    }
    static PointerEvent At(float x) {
        PointerEvent e;
        e.position = {x, 500};
        return e;
    }
    void Drag(float from, float to) {
        surface->OnBeginDrag(At(from));
        surface->OnDrag(At(to));
    }
};

TEST_F(InputFixture, ThrottleRampRisesAtThreePerSecondAndFallsWithGravity) {
    input->SetInputControl(true);
    surface->OnPointerDown(At(0));
    EXPECT_TRUE(input->isAccelerating);
    h.Step(10, 0.02f);  // 0.2 s × 3
    EXPECT_NEAR(input->motorInput, 0.6f, 1e-4);
    EXPECT_NEAR(input->brakeInput, 0.0f, 1e-4);
    h.Step(30, 0.02f);
    EXPECT_FLOAT_EQ(input->motorInput, 1.0f);  // clamped
    surface->OnPointerUp(At(0));
    EXPECT_FALSE(input->isAccelerating);
    // Both ramps move together at different rates: the motor falls by 0.1 × 5 from 1 to 0.5, while
    // the brake rises by 0.1 × 3 from 0 to 0.3.
    h.Step(5, 0.02f);  // 0.1 s × gravity 5
    EXPECT_NEAR(input->motorInput, 0.5f, 1e-4);
    EXPECT_NEAR(input->brakeInput, 0.3f, 1e-4);
    h.Step(30, 0.02f);
    EXPECT_FLOAT_EQ(input->motorInput, 0.0f);
    EXPECT_FLOAT_EQ(input->brakeInput, 1.0f);
}

TEST_F(InputFixture, RampsStayWhileControlIsOff) {
    input->SetInputControl(true);
    input->Throttle();
    h.Step(5, 0.02f);
    const float held = input->motorInput;
    // Clearing the flag directly freezes the ramps where they are, the motor at about 0.3 (5 ×
    // 0.02 s × 3).
    input->canControl = false;
    h.Step(20, 0.02f);
    EXPECT_FLOAT_EQ(input->motorInput, held);
    // Disabling through SetInputControl resets the ramps.
    input->SetInputControl(false);
    EXPECT_EQ(input->motorInput, 0);
    EXPECT_EQ(input->brakeInput, 1);
    EXPECT_FALSE(input->isAccelerating);
    EXPECT_TRUE(input->pressingBrake);
}

TEST_F(InputFixture, FullWidthDragStaysAfterReleaseAndZeroDragSteersRight) {
    h.Step();
    Drag(100, 1100);
    EXPECT_FLOAT_EQ(input->ShiftOffsetInput, 1.0f);
    EXPECT_FLOAT_EQ(input->offsetX, 1000.0f);
    surface->OnEndDrag(At(1100));
    surface->OnPointerUp(At(1100));
    EXPECT_FLOAT_EQ(input->ShiftOffsetInput, 1.0f);  // the car keeps its lane
    EXPECT_EQ(input->offsetX, 0);
    EXPECT_EQ(input->steerInput, 0);
    // A starting value on the left makes the small step to the right visible.
    input->steerInput = -0.5f;
    Drag(300, 300);  // no movement counts as a move to the right
    EXPECT_GT(input->steerInput, -0.5f);
    EXPECT_FLOAT_EQ(input->ShiftOffsetInput, 1.0f);
    // Drags add up: −500 px is −0.5 of the width, on top of the 1.0 kept from before.
    Drag(600, 100);
    EXPECT_FLOAT_EQ(input->ShiftOffsetInput, 0.5f);
    EXPECT_LT(input->steerInput, 0.0f);
}

TEST_F(InputFixture, DragOutsideARaceIsIgnored) {
    GameManager::Instance()->currentState = IngameState::Ingame_None;
    Drag(0, 500);
    EXPECT_EQ(input->ShiftOffsetInput, 0);
    EXPECT_EQ(input->steerInput, 0);
}

TEST_F(InputFixture, KeyboardModeKeepsFlagsButDragStillMovesTheLane) {
    input->controlType = InputType::Keyboard;
    h.Step();
    surface->OnPointerDown(At(0));
    EXPECT_FALSE(input->isAccelerating);
    EXPECT_FALSE(input->pressingThrottle);
    // 250 px of 1000 still move the lane by 0.25, though steerInput stays at 0.
    Drag(0, 250);
    EXPECT_FLOAT_EQ(input->ShiftOffsetInput, 0.25f);
    EXPECT_EQ(input->steerInput, 0);
}

TEST_F(InputFixture, HandlersAddRemoveAndScreenEventsReachTheSurface) {
    int downs = 0, drags = 0;
    UIEventSystems::PointerDownAction onDown([&](const PointerEvent&) { ++downs; });
    UIEventSystems::DragAction onDrag([&] { ++drags; });
    surface->RegisterPointerDownHandler(UIEventSystemsState::PointerDown, onDown);
    surface->RegisterDragHandler(onDrag);
    surface->OnPointerDown(At(0));
    Drag(0, 10);
    // Removal takes the same action objects that were registered; the second press and drag must
    // then add nothing to the counts.
    surface->UnregisterPointerDownHandler(UIEventSystemsState::PointerDown, onDown);
    surface->UnregisterDragHandler(onDrag);
    surface->OnPointerDown(At(0));
    Drag(0, 10);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(drags, 1);

    // A full-screen surface hears the engine's touches.
    Input::Reset();
    Input::Install();
    // Left at its defaults, this surface listens to the screen, unlike the fixture's own.
    auto* screen = GameObject::Create("Screen")->AddComponent<UIEventSystems>();
    (void)screen;
    input->SetInputControl(true);
    Input::FeedTouch(0, PointerEventType::Down, {10, 10});
    h.Step();
    EXPECT_TRUE(input->isAccelerating);
    Input::FeedTouch(0, PointerEventType::Up, {10, 10});
    h.Step();
    EXPECT_FALSE(input->isAccelerating);
    Input::Reset();
}

}  // namespace
