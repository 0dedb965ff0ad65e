// The race scene driven by hand: the scene's own touch surface, keys and controllers into the
// input state, and the pause that stops the race clock.
#include <gtest/gtest.h>

#include "RaceWorld.h"
#include "data/DataMgr.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/device/DeviceInfo.h"
#include "platform/input/Input.h"
#include "race/InputControl.h"
#include "race/KeysAndPadInput.h"
#include "race/RacePause.h"
#include "sdk/NimboSdk.h"

namespace nl::testing {
namespace {

class HandRace : public RaceWorld {
protected:
    InputControl* input = nullptr;
    void SetUp() override {
        RaceWorld::SetUp();
        Input::Reset();
        Input::Install();
        DeviceInfo::SetScreenSize(540, 960);
        Build(0);
        input = InputControl::Instance();
        ctrl()->GameStart();
        h.Step(1);
    }
    void TearDown() override {
        Input::Reset();
        Nimbo::NimboSdk::SetApplicationQuitHandler(nullptr);
        RaceWorld::TearDown();
    }
    void Key(KeyCode k, bool down) {
        Input::FeedKey(k, down);
        h.Step(1);
    }
    float Reach() const { return player()->offsetX / player()->sensitivity; }
};

TEST_F(HandRace, TheSceneTouchSurfaceTakesTheMouseAsAFinger) {
    // Hold the left button: throttle; slide right by half the screen in small steps.
    Input::FeedMouseButton(0, true, Vec2(270, 400));
    h.Step(1);
    EXPECT_TRUE(input->isAccelerating);
    for (int x = 280; x <= 540; x += 10) {
        Input::FeedMouseMove(Vec2(float(x), 400));
        h.Step(1);
    }
    // The first 10 px only make the press a drag; the rest is lateral input, in screen widths.
    EXPECT_NEAR(input->ShiftOffsetInput, 250.0f / 540.0f, 0.02f);
    h.RunFor(2.0f);
    EXPECT_GT(player()->currentSpeed, 20.0f);
    // Lifting coasts and keeps the lane.
    Input::FeedMouseButton(0, false, Vec2(540, 400));
    h.Step(1);
    EXPECT_FALSE(input->isAccelerating);
    EXPECT_NEAR(input->ShiftOffsetInput, 250.0f / 540.0f, 0.02f);
}

TEST_F(HandRace, KeysHoldTheThrottleAndMoveAcrossAtTheTunedRate) {
    Key(KeyCode::W, true);
    EXPECT_TRUE(input->isAccelerating);
    h.RunFor(2.0f);
    EXPECT_GT(player()->currentSpeed, 20.0f);

    // D for 0.4 s: 2.5 screen widths a second.
    Input::FeedKey(KeyCode::D, true);
    h.RunFor(0.4f);
    Key(KeyCode::D, false);
    EXPECT_NEAR(input->ShiftOffsetInput, 1.0f, 0.05f);
    EXPECT_FLOAT_EQ(input->steerInput, 0.0f);  // released with the key

    // Held long, it stops where the car can reach, so Left answers at once.
    Input::FeedKey(KeyCode::RightArrow, true);
    h.RunFor(3.0f);
    EXPECT_NEAR(input->ShiftOffsetInput, Reach(), 0.05f);
    Key(KeyCode::RightArrow, false);
    Key(KeyCode::LeftArrow, true);
    EXPECT_LT(input->ShiftOffsetInput, Reach());
    Key(KeyCode::LeftArrow, false);

    // Releasing W while the mouse still holds the throttle keeps it; switching back works.
    Input::FeedMouseButton(0, true, Vec2(270, 400));
    Key(KeyCode::W, false);
    EXPECT_TRUE(input->isAccelerating);
    Input::FeedMouseButton(0, false, Vec2(270, 400));
    h.Step(1);
    EXPECT_FALSE(input->isAccelerating);
    Key(KeyCode::UpArrow, true);
    EXPECT_TRUE(input->isAccelerating);
    Key(KeyCode::UpArrow, false);
    EXPECT_FALSE(input->isAccelerating);
}

TEST_F(HandRace, ControllerTriggerStickAndNitro) {
    Input::FeedGamepadConnected(7, true);
    Input::FeedGamepadAxis(7, GamepadAxis::RightTrigger, 0.2f);  // resting finger
    h.Step(1);
    EXPECT_FALSE(input->isAccelerating);
    Input::FeedGamepadAxis(7, GamepadAxis::RightTrigger, 0.9f);
    h.Step(1);
    EXPECT_TRUE(input->isAccelerating);

    // Inside the dead zone nothing moves; at full left, the full rate.
    Input::FeedGamepadAxis(7, GamepadAxis::LeftX, 0.2f);
    h.RunFor(0.5f);
    EXPECT_FLOAT_EQ(input->ShiftOffsetInput, 0.0f);
    Input::FeedGamepadAxis(7, GamepadAxis::LeftX, -1.0f);
    h.RunFor(0.4f);
    EXPECT_NEAR(input->ShiftOffsetInput, -1.0f, 0.05f);
    Input::FeedGamepadAxis(7, GamepadAxis::LeftX, 0.0f);

    // X fires a nitro charge from the stock; with none left it does nothing.
    h.RunFor(1.0f);
    DataMgr::Instance().playerData->nitrogen = 1;
    Input::FeedGamepadButton(7, GamepadButton::X, true);
    h.Step(1);
    EXPECT_TRUE(player()->isNitrogen);
    EXPECT_EQ(DataMgr::Instance().playerData->nitrogen, 0);
    EXPECT_EQ(Count("017_nos"), 1);

    // Unplugged mid-race: the throttle lets go.
    Input::FeedGamepadConnected(7, false);
    h.Step(2);
    EXPECT_FALSE(input->isAccelerating);
}

TEST_F(HandRace, FocusLossStopsTheRaceClockUntilTheFocusComesBack) {
    // An engine hum: a looping clip.
    auto* hum = GameObject::Create("Hum")->AddComponent<AudioSource>();
    hum->clip = AudioClip::FromSamples(std::vector<int16_t>(4410, 0), 1, 44100, "hum");
    hum->loop = true;
    hum->Play();
    Key(KeyCode::W, true);
    h.RunFor(1.5f);
    RacePause* pause = RacePause::Active();
    ASSERT_NE(pause, nullptr);
    Engine::SetApplicationFocus(false);
    EXPECT_TRUE(pause->paused());
    const float clock = Time::time();
    const Vec3 at = player()->transform().position();
    h.RunFor(2.0f);
    EXPECT_FLOAT_EQ(Time::time(), clock);  // the race time is scaled time
    EXPECT_LT(math::Distance(player()->transform().position(), at), 1e-4f);
    EXPECT_FALSE(input->isAccelerating);    // let go while away
    EXPECT_EQ(gm()->currentState, IngameState::Ingame_Playing);
    EXPECT_FALSE(hum->isPlaying());  // the sounds wait too

    Engine::SetApplicationFocus(true);
    EXPECT_FALSE(pause->paused());
    EXPECT_TRUE(hum->isPlaying());
    h.RunFor(1.0f);
    EXPECT_NEAR(Time::time(), clock + 1.0f, 0.02f);
    EXPECT_TRUE(input->isAccelerating);  // W is still held
    EXPECT_GT(math::Distance(player()->transform().position(), at), 5.0f);

    // Minimising is the same; a pause the player asked for outlasts a focus change.
    Engine::SetApplicationPause(true);
    EXPECT_TRUE(pause->paused());
    Engine::SetApplicationPause(false);
    EXPECT_FALSE(pause->paused());
    Key(KeyCode::Escape, true);
    Key(KeyCode::Escape, false);
    EXPECT_EQ(pause->reason(), RacePause::Reason::Player);
    Engine::SetApplicationFocus(false);
    Engine::SetApplicationFocus(true);
    EXPECT_TRUE(pause->paused());
}

TEST_F(HandRace, PauseMenuTakesThePointerAndItsButtonsResumeAndQuit) {
    int quits = 0;
    Nimbo::NimboSdk::SetApplicationQuitHandler([&] { ++quits; });
    Key(KeyCode::Escape, true);
    Key(KeyCode::Escape, false);
    RacePause* pause = RacePause::Active();
    ASSERT_TRUE(pause->paused());
    EXPECT_EQ(Time::timeScale(), 0.0f);

    // A press on the panel beside the buttons neither resumes nor reaches the touch surface.
    const RacePause::Layout l = RacePause::MenuLayout(540, 960);
    Input::FeedMouseButton(0, true, Vec2(l.panel.x + 4, l.panel.yMax() - 4));
    h.Step(1);
    Input::FeedMouseButton(0, false, Vec2(l.panel.x + 4, l.panel.yMax() - 4));
    h.Step(1);
    EXPECT_TRUE(pause->paused());
    EXPECT_FALSE(input->isAccelerating);

    // Resume: time runs again, and the press that resumed does not drive.
    Input::FeedMouseButton(0, true, Vec2(l.resume.x + l.resume.width / 2, l.resume.y + l.resume.height / 2));
    h.Step(1);
    EXPECT_FALSE(pause->paused());
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(input->isAccelerating);
    Input::FeedMouseButton(0, false, Vec2(270, 480));
    h.Step(1);
    // The surface takes presses again.
    Input::FeedMouseButton(0, true, Vec2(270, 300));
    h.Step(1);
    EXPECT_TRUE(input->isAccelerating);
    Input::FeedMouseButton(0, false, Vec2(270, 300));
    h.Step(1);

    // Time given back by someone else while paused (an advert closing) waits for the resume.
    Key(KeyCode::Escape, true);
    Key(KeyCode::Escape, false);
    Time::SetTimeScale(1);
    h.Step(1);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    Key(KeyCode::Return, true);
    Key(KeyCode::Return, false);
    EXPECT_EQ(Time::timeScale(), 1.0f);

    // Quit goes through the SDK layer's exit to the application's quit.
    Key(KeyCode::Escape, true);
    Key(KeyCode::Escape, false);
    Input::FeedMouseButton(0, true, Vec2(l.quit.x + 5, l.quit.y + 5));
    h.Step(1);
    EXPECT_EQ(quits, 1);
    Key(KeyCode::Q, true);
    EXPECT_EQ(quits, 2);
}

}  // namespace
}  // namespace nl::testing
