// The desktop window under Xvfb: the letterboxed picture in a window of another shape, pointer
// positions through the letterbox, and a controller plugged in and out (SDL's virtual joystick).
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/desktop/DesktopWindow.h"
#include "platform/desktop/VirtualGamepad.h"
#include "platform/device/DeviceInfo.h"
#include "platform/headless/Harness.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/render/UiDrawList.h"
#include "support/DisplayTest.h"

namespace nl {
namespace {

/// Writes down the application callbacks it hears.
struct AppCallbacks : Behaviour {
    std::vector<std::string> heard;
    void OnApplicationFocus(bool focused) override { heard.push_back(focused ? "focus" : "unfocus"); }
    void OnApplicationPause(bool paused) override { heard.push_back(paused ? "pause" : "resume"); }
};

class DesktopWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display (the test script runs this under xvfb-run)";
        // Other test windows may hold the keyboard focus of the shared server, and SDL drops
        // controller input of an unfocused window unless asked not to.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        DesktopWindow::Options o;  // the game's 540×960
        ASSERT_TRUE(DesktopWindow::Open(o)) << "a DISPLAY is set but no GL 3.3 window could be opened";
        DesktopWindow::InstallHooks();
    }
    // The window stays open until the process ends (closing it unloads the GL driver).

    void SetUp() override {
        if (!DesktopWindow::isOpen()) GTEST_SKIP();
        Input::Reset();
        listener = Input::AddPointerListener([this](const PointerEvent& e) {
            if (e.type == PointerEventType::Down || e.type == PointerEventType::Up) events.push_back(e);
        });
    }
    void TearDown() override {
        VirtualGamepad::Disconnect();
        Input::Reset();
    }

    // Resizes and waits for the window system to say so.
    void Resize(int w, int h) {
        SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), w, h);
        for (int i = 0; i < 200 && (DesktopWindow::width() != w || DesktopWindow::height() != h); ++i) {
            harness.Step(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        harness.Step(1);
        ASSERT_EQ(DesktopWindow::width(), w);
        ASSERT_EQ(DesktopWindow::height(), h);
    }
    // A mouse button as the window system reports it, at window coordinates (top-left origin).
    static void Click(int x, int y, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
    // A finger as the window system reports it, at a fraction of the window (top-left origin).
    static void Finger(float x, float y, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_FINGERDOWN : SDL_FINGERUP;
        e.tfinger.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
        e.tfinger.fingerId = 4;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    }
    // Frames until `done`, with short sleeps for the event queue (up to a second).
    bool Until(const std::function<bool()>& done) {
        for (int i = 0; i < 200; ++i) {
            harness.Step(1);
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    Harness harness;
    int listener = -1;
    std::vector<PointerEvent> events;
};

TEST_F(DesktopWindowTest, WiderWindowLetterboxesThePictureAndMapsPointersIntoIt) {
    Resize(1080, 960);
    const Letterbox v = DesktopWindow::view();
    EXPECT_EQ(v, (Letterbox{270, 0, 540, 960}));
    EXPECT_EQ(DeviceInfo::ScreenWidth(), 540);  // the game's screen is the picture
    EXPECT_EQ(DeviceInfo::ScreenHeight(), 960);

    // A press in the middle of the window is the middle of the picture (y up from the bottom).
    Click(540, 480, true);
    Click(540, 480, false);
    ASSERT_TRUE(Until([&] { return events.size() >= 2; }));
    EXPECT_EQ(events[0].type, PointerEventType::Down);
    EXPECT_NEAR(events[0].position.x, 270.0f, 1.0f);
    EXPECT_NEAR(events[0].position.y, 479.0f, 1.0f);

    // Presses on the bars are not touches, and neither are their releases.
    events.clear();
    Click(100, 480, true);
    Click(100, 480, false);
    Click(1000, 100, true);
    Click(1000, 100, false);
    Finger(0.05f, 0.5f, true);
    Finger(0.05f, 0.5f, false);
    for (int i = 0; i < 10; ++i) Until([] { return true; });
    EXPECT_TRUE(events.empty());
    // A finger on the picture is a touch there.
    Finger(0.5f, 0.25f, true);
    Finger(0.5f, 0.25f, false);
    ASSERT_TRUE(Until([&] { return events.size() >= 2; }));
    EXPECT_TRUE(events[0].isTouch);
    EXPECT_NEAR(events[0].position.x, 270.0f, 1.0f);
    EXPECT_NEAR(events[0].position.y, 719.0f, 1.5f);

    // The picture sits between black bars: draw a red screen, place it, read the drawable back.
    ASSERT_FALSE(Renderer::isNull());
    UiDrawList::DrawRect(Rect{0, 0, 540, 960}, Color(1, 0, 0, 1));
    Renderer::RenderFrame(DeviceInfo::ScreenWidth(), DeviceInfo::ScreenHeight());
    DesktopWindow::PlacePicture();
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(Renderer::ReadPixels(1080, 960, rgba));
    const std::filesystem::path shots = test::ArtifactDir("nl_desktop_display_tests");
    Renderer::Screenshot((shots / "letterbox_1080x960.png").string(), 1080, 960);
    auto px = [&](int x, int yFromTop) { return &rgba[(size_t(yFromTop) * 1080 + size_t(x)) * 4]; };
    for (int x : {10, 260, 820, 1070}) EXPECT_EQ(px(x, 480)[0], 0) << "bar at x " << x;
    for (int x : {280, 540, 800}) {
        EXPECT_GT(px(x, 480)[0], 200) << "picture at x " << x;
        EXPECT_LT(px(x, 480)[1], 40);
    }
    Resize(540, 960);
    EXPECT_EQ(DesktopWindow::view(), (Letterbox{0, 0, 540, 960}));
}

TEST_F(DesktopWindowTest, ControllerPluggedInPressedAndPulledOut) {
    ASSERT_TRUE(VirtualGamepad::Connect());
    ASSERT_TRUE(Until([] { return Input::gamepadCount() == 1; }));
    EXPECT_FLOAT_EQ(Input::GetGamepadAxis(GamepadAxis::RightTrigger), 0.0f);  // triggers rest at 0

    std::string error;
    for (const char* line : {"press a", "axis leftx -1", "axis righttrigger 1", "press dpright"})
        ASSERT_TRUE(VirtualGamepad::Command(line, error)) << line << ": " << error;
    ASSERT_TRUE(Until([] { return Input::GetGamepadButton(GamepadButton::DpadRight); }));
    EXPECT_TRUE(Input::GetGamepadButton(GamepadButton::A));
    EXPECT_NEAR(Input::GetGamepadAxis(GamepadAxis::LeftX), -1.0f, 0.01f);
    EXPECT_NEAR(Input::GetGamepadAxis(GamepadAxis::RightTrigger), 1.0f, 0.01f);

    // Unplugged while held: everything lets go.
    ASSERT_TRUE(VirtualGamepad::Command("disconnect", error));
    ASSERT_TRUE(Until([] { return Input::gamepadCount() == 0; }));
    EXPECT_FALSE(Input::GetGamepadButton(GamepadButton::A));
    EXPECT_FLOAT_EQ(Input::GetGamepadAxis(GamepadAxis::LeftX), 0.0f);

    // Plugged in again later, it is found again.
    ASSERT_TRUE(VirtualGamepad::Command("connect", error));
    ASSERT_TRUE(Until([] { return Input::gamepadCount() == 1; }));

    for (const char* bad : {"press z", "axis leftx", "axis leftx much", "jump"}) {
        error.clear();
        EXPECT_FALSE(VirtualGamepad::Command(bad, error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

}  // namespace
}  // namespace nl

namespace nl {
namespace {

// A phone's life cycle as SDL reports it: the background loses the focus (the game manager saves
// on it) and pauses, the foreground resumes and focuses, termination is a last focus loss and a
// quit; low memory is logged; the back button is the game's Escape (pause, then back).
TEST_F(DesktopWindowTest, ThePhonesLifeCycleReachesTheEnginesCallbacks) {
    auto* app = GameObject::Create("life cycle")->AddComponent<AppCallbacks>();
    auto push = [](Uint32 type) {
        SDL_Event e{};
        e.type = type;
        SDL_PushEvent(&e);
    };
    push(SDL_APP_WILLENTERBACKGROUND);
    push(SDL_APP_DIDENTERBACKGROUND);
    push(SDL_APP_LOWMEMORY);
    push(SDL_APP_WILLENTERFOREGROUND);
    push(SDL_APP_DIDENTERFOREGROUND);
    // The window system's own focus events may come in between; the order of ours is what counts.
    auto at = [&](const std::string& what, size_t from = 0) {
        return size_t(std::find(app->heard.begin() + long(std::min(from, app->heard.size())), app->heard.end(), what) -
                      app->heard.begin());
    };
    ASSERT_TRUE(Until([&] { return at("focus", at("resume")) < app->heard.size(); }));
    EXPECT_LT(at("unfocus"), at("pause"));
    EXPECT_LT(at("pause"), at("resume"));
    EXPECT_EQ(DesktopWindow::contextCount(), 1) << "the context survived: it is kept";

    SDL_Event back{};
    back.type = SDL_KEYDOWN;
    back.key.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    back.key.keysym.sym = SDLK_AC_BACK;
    back.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
    SDL_PushEvent(&back);
    EXPECT_TRUE(Until([] { return Input::GetKeyDown(KeyCode::Escape); }));

    app->heard.clear();
    push(SDL_APP_TERMINATING);
    ASSERT_TRUE(Until([&] { return at("unfocus") < app->heard.size(); }));
    EXPECT_TRUE(DesktopWindow::quitRequested());
}

}  // namespace
}  // namespace nl
