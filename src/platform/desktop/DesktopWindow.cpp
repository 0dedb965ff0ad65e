/*
 * Opens one SDL window with an OpenGL context, feeds the window's events to Input and Engine, and
 * shows each rendered frame. All functions share the one State behind S(), so there is a single
 * window per process. Open builds window, context, renderer and screen size in that order, and
 * Close takes them down in reverse. InstallHooks ties the rest to the engine's frame: PumpEvents
 * runs in the input phase, and Present runs in the render phase, moving the picture to its place
 * and swapping buffers. The picture keeps the shape given to Open, so pointer positions go from
 * window points to drawable pixels to picture coordinates before the game sees them.
 */
#include "platform/desktop/DesktopWindow.h"

#include <map>
#include <set>

#include <SDL.h>
#include <epoxy/gl.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/desktop/Letterbox.h"
#include "platform/device/DeviceInfo.h"
#include "platform/input/Input.h"
#include "platform/render/FrameReadout.h"
#include "platform/render/GpuGarbage.h"
#include "platform/render/Renderer.h"

#if defined(__SANITIZE_ADDRESS__)
// Sanitizer builds only. The GL driver (Mesa's llvmpipe, through libLLVM) keeps thread-local data
// in blocks that glibc allocates with malloc when the driver is loaded. g++ 12's leak checker
// tracks such blocks through its __tls_get_addr hook and, when a block happens to start 16 bytes
// into a page, takes the 16 bytes in front of it (the allocator's own chunk header) for an old
// glibc block header: it then scans a made-up range at a low address and its thread tracer dies
// of SIGSEGV at exit, after the tests have passed. With the hook off, those blocks are still found
// through the thread's DTV, so leak checking loses nothing. Options given in ASAN_OPTIONS still
// apply on top of this.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
#endif

namespace nl {
namespace {

// Everything the window functions remember between calls. Close resets only part of it: the hook
// ids, the aspect and the context count outlive the window.
struct State {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool quit = false;
    bool fullscreen = false;
    // The swap setting last applied. -100 stands for none yet, so the next Present sets the
    // interval again.
    int vsync = -100;
    // Engine hook ids; a negative value means not installed.
    int inputHook = -1, presentHook = -1;
    // Performance counter at the end of the last frame wait; 0 until the first one, which
    // therefore does not wait.
    Uint64 lastFrame = 0;
    int aspectWidth = 9, aspectHeight = 16;  // the picture keeps the shape the window opened with
    Letterbox view;                          // where the picture sits in the drawable
    // Indexed as Input numbers the buttons here: 0 left, 1 right, 2 middle.
    bool buttonOnView[3] = {false, false, false};  // a press that began on the picture
    std::set<int> fingersOnView;                   // fingers that landed on the picture
    bool controllers = false;                // the game-controller subsystem is up
    // Open controllers by instance id. Each entry holds one SDL open, which must be closed once
    // when the entry goes.
    std::map<SDL_JoystickID, SDL_GameController*> pads;
    GLuint moveFbo = 0, moveColor = 0;       // the picture on its way into the middle
    int moveWidth = 0, moveHeight = 0;
    bool gles = false;                       // the context is OpenGL ES 3.0
    int contexts = 0;                        // GL contexts made for this window
};

// The state is made on first use and lives until the process ends.
State& S() {
    static State s;
    return s;
}

// Letters, digits and function keys are mapped by offset, so KeyCode must keep each of these runs
// unbroken and in SDL's order: SDLK_c is 2 past SDLK_a and gives A + 2. Keys without a counterpart
// give None.
KeyCode MapKey(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return KeyCode(int(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return KeyCode(int(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return KeyCode(int(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_RETURN: return KeyCode::Return;
    case SDLK_ESCAPE: return KeyCode::Escape;
    case SDLK_AC_BACK: return KeyCode::Escape;  // a phone's back button: pause, then back from screens
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_LALT: return KeyCode::LeftAlt;
    case SDLK_RALT: return KeyCode::RightAlt;
    default: return KeyCode::None;
    }
}

// Window coordinates (top-left origin, points) → drawable pixels with the origin bottom-left.
Vec2 ToPixels(float x, float y) {
    // The sizes start at 1 and the window size is held to at least 1, so the division below cannot
    // be by zero.
    int ww = 1, wh = 1, dw = 1, dh = 1;
    SDL_GetWindowSize(S().window, &ww, &wh);
    SDL_GL_GetDrawableSize(S().window, &dw, &dh);
    const float sx = float(dw) / float(std::max(1, ww)), sy = float(dh) / float(std::max(1, wh));
    // On a high-DPI screen points and pixels differ. With a 400x800 window and an 800x1600
    // drawable both scales are 2, so the point (100, 50) becomes x = 200 and y = 1600 - 1 - 100 =
    // 1499.
    return Vec2(x * sx, float(dh) - 1.0f - y * sy);
}

// The game's screen is the letterboxed picture: its size is the device's screen size.
void SyncScreenSize() {
    State& s = S();
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(s.window, &dw, &dh);
    // An empty drawable has no usable shape; the last view and screen size stay in force.
    if (dw <= 0 || dh <= 0) return;
    s.view = Letterbox::Fit(dw, dh, s.aspectWidth, s.aspectHeight);
    // The device is told only of a real change, so calling this again with the same drawable costs
    // nothing further.
    if (s.view.width != DeviceInfo::ScreenWidth() || s.view.height != DeviceInfo::ScreenHeight())
        DeviceInfo::SetScreenSize(s.view.width, s.view.height);
}

// Count is the answer for a button that has no counterpart.
GamepadButton MapPadButton(Uint8 b) {
    switch (b) {
    case SDL_CONTROLLER_BUTTON_A: return GamepadButton::A;
    case SDL_CONTROLLER_BUTTON_B: return GamepadButton::B;
    case SDL_CONTROLLER_BUTTON_X: return GamepadButton::X;
    case SDL_CONTROLLER_BUTTON_Y: return GamepadButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK: return GamepadButton::Back;
    case SDL_CONTROLLER_BUTTON_GUIDE: return GamepadButton::Guide;
    case SDL_CONTROLLER_BUTTON_START: return GamepadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return GamepadButton::LeftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return GamepadButton::RightStick;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return GamepadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return GamepadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return GamepadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return GamepadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return GamepadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return GamepadButton::DpadRight;
    default: return GamepadButton::Count;
    }
}

// As with the buttons, Count stands for an axis that has no counterpart.
GamepadAxis MapPadAxis(Uint8 a) {
    switch (a) {
    case SDL_CONTROLLER_AXIS_LEFTX: return GamepadAxis::LeftX;
    case SDL_CONTROLLER_AXIS_LEFTY: return GamepadAxis::LeftY;
    case SDL_CONTROLLER_AXIS_RIGHTX: return GamepadAxis::RightX;
    case SDL_CONTROLLER_AXIS_RIGHTY: return GamepadAxis::RightY;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return GamepadAxis::LeftTrigger;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return GamepadAxis::RightTrigger;
    default: return GamepadAxis::Count;
    }
}

// Takes SDL's device index, which is only good for opening. The instance id read from the opened
// pad is what later events carry, so that is the key in pads and the id given to Input.
void ControllerAdded(int deviceIndex) {
    State& s = S();
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (pad == nullptr) {
        Log::Warning(std::string("DesktopWindow: a controller could not be opened: ") + SDL_GetError());
        return;
    }
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    if (s.pads.count(id) != 0) {  // announced twice (connected before the subsystem started)
        // SDL counts opens of the same controller, so this gives back only the extra one; the pad
        // stored earlier stays open.
        SDL_GameControllerClose(pad);
        return;
    }
    s.pads[id] = pad;
    Input::FeedGamepadConnected(int(id), true);
    const char* name = SDL_GameControllerName(pad);
    Log::Info(std::string("DesktopWindow: controller connected: ") + (name ? name : "unnamed controller"));
}

// Takes the instance id, not a device index. An id that was never stored, such as that of a pad
// that failed to open, is ignored.
void ControllerRemoved(SDL_JoystickID id) {
    State& s = S();
    auto it = s.pads.find(id);
    if (it == s.pads.end()) return;
    // The name belongs to the open controller, so it is read and logged before the close.
    const char* name = SDL_GameControllerName(it->second);
    Log::Info(std::string("DesktopWindow: controller disconnected: ") + (name ? name : "unnamed controller"));
    SDL_GameControllerClose(it->second);
    s.pads.erase(it);
    Input::FeedGamepadConnected(int(id), false);
}

// Pads are closed before their subsystem is shut down. The controllers flag makes sure that only a
// successful start is matched by a quit, and that a second call does nothing.
void CloseControllers() {
    State& s = S();
    for (auto& [id, pad] : s.pads) SDL_GameControllerClose(pad);
    s.pads.clear();
    if (s.controllers) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    s.controllers = false;
}

// The renderer draws the picture at the bottom-left of the drawable; when the window has another
// shape it moves to the middle here, just before the swap, and the bars are painted black.
void MovePictureIntoPlace() {
    State& s = S();
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(s.window, &dw, &dh);
    const Letterbox& v = s.view;
    // Nothing to do when the picture already fills the drawable exactly, which saves two copies
    // per frame in the common case.
    if (Renderer::isNull() || v.width <= 0 || v.height <= 0 || (v.x == 0 && v.y == 0 && v.width == dw && v.height == dh)) return;
    // The buffer is made at the first frame that needs it and given new storage only when the
    // picture's size changes, so a steady window allocates nothing here.
    if (s.moveFbo == 0 || s.moveWidth != v.width || s.moveHeight != v.height) {
        if (s.moveFbo == 0) {
            glGenFramebuffers(1, &s.moveFbo);
            glGenRenderbuffers(1, &s.moveColor);
        }
        glBindRenderbuffer(GL_RENDERBUFFER, s.moveColor);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, v.width, v.height);
        glBindFramebuffer(GL_FRAMEBUFFER, s.moveFbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, s.moveColor);
        s.moveWidth = v.width;
        s.moveHeight = v.height;
    }
    // Scissoring would cut both the copies and the clear, and a colour mask left by the renderer
    // would keep the clear from painting the bars fully black.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // The picture goes out to a buffer of its own and back again, because source and target
    // overlap within the back buffer and GL leaves overlapping blits undefined. The detour also
    // lets the whole back buffer be cleared in between, which paints the bars.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, s.moveFbo);
    glBlitFramebuffer(0, 0, v.width, v.height, 0, 0, v.width, v.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.moveFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Source and target have the same size, so this only shifts the pixels by (v.x, v.y) and
    // nothing is scaled or blurred.
    glBlitFramebuffer(0, 0, v.width, v.height, v.x, v.y, v.x + v.width, v.y + v.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Needs the context that made these objects to be current still. Zeroing the names and sizes makes
// the next move build fresh ones, which a new context requires.
void ReleasePictureMove() {
    State& s = S();
    if (s.moveFbo != 0) glDeleteFramebuffers(1, &s.moveFbo);
    if (s.moveColor != 0) glDeleteRenderbuffers(1, &s.moveColor);
    s.moveFbo = s.moveColor = 0;
    s.moveWidth = s.moveHeight = 0;
}

}  // namespace

// Returns true at once if a window is already open, without looking at the new options. When it
// returns false, what had been started is taken down again and the program can go on without a
// window.
bool DesktopWindow::Open(const Options& o) {
    State& s = S();
    if (s.window != nullptr) return true;
    // Without these hints SDL would also report a finger as a mouse and a mouse as a finger, and
    // one press could reach Input twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Warning(std::string("DesktopWindow: no display (") + SDL_GetError() + "), running without a window");
        return false;
    }
    // SDL reads the GL attributes when the window and context are created, so they have to be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, o.gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, o.gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (o.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    s.window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
    if (s.window == nullptr) {
        Log::Warning(std::string("DesktopWindow: cannot open a window (") + SDL_GetError() + ")");
        // Close quits the video subsystem only if there is a window, so this path has to do it
        // itself.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    s.context = SDL_GL_CreateContext(s.window);
    if (s.context == nullptr) {
        Log::Warning(std::string(o.gles ? "DesktopWindow: no OpenGL ES 3.0 context (" : "DesktopWindow: no OpenGL 3.3 core context (") +
                     SDL_GetError() + ")");
        // Close copes with a half-finished Open: the null context skips the GL part and the window
        // is still destroyed.
        Close();
        return false;
    }
    SDL_GL_MakeCurrent(s.window, s.context);
    s.gles = o.gles;
    s.contexts = 1;
    s.fullscreen = o.fullscreen;
    s.quit = false;
    // The requested size fixes the picture's shape for good; later resizing or fullscreen only
    // changes the bars. At least 1 keeps the ratio usable.
    s.aspectWidth = std::max(1, o.width);
    s.aspectHeight = std::max(1, o.height);
    // The renderer is started only now because it needs a current context.
    if (!Renderer::Init(o.gles)) {
        Close();
        return false;
    }
    SyncScreenSize();
    Log::Info("DesktopWindow: " + std::to_string(width()) + "x" + std::to_string(height()));
    // Controllers: the ones plugged in now and later arrive as device events.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
        s.controllers = true;
    else
        Log::Warning(std::string("DesktopWindow: no game controllers (") + SDL_GetError() + ")");
    return true;
}

// Replaces the GL context but keeps the window, its size and the controllers. On failure the
// window is closed as well, so isOpen() turns false.
bool DesktopWindow::RecreateContext() {
    State& s = S();
    if (s.window == nullptr || s.context == nullptr) return false;
    // Objects of the old context go before the context itself does; their names would mean nothing
    // in the new one.
    ReleasePictureMove();
    Renderer::Shutdown();
    SDL_GL_DeleteContext(s.context);
    s.context = SDL_GL_CreateContext(s.window);
    if (s.context == nullptr) {
        Log::Error(std::string("DesktopWindow: the GL context was lost and no new one can be made (") + SDL_GetError() + ")");
        Close();
        return false;
    }
    SDL_GL_MakeCurrent(s.window, s.context);
    ++s.contexts;
    s.vsync = -100;  // the new context has its own swap interval
    if (!Renderer::Init(s.gles)) {
        Close();
        return false;
    }
    Log::Info("DesktopWindow: new GL context (" + std::to_string(s.contexts) + " made); meshes and textures upload again");
    return true;
}

// Rises by one with each successful rebuild, so a caller can compare counts to notice that GL
// objects were lost. Close leaves it as it is.
int DesktopWindow::contextCount() { return S().contexts; }

// May be called at any stage and more than once, as each part is skipped when it is not there. GL
// objects are released while the context exists, and the context is deleted before its window.
void DesktopWindow::Close() {
    State& s = S();
    CloseControllers();
    if (s.context != nullptr) {
        ReleasePictureMove();
        Renderer::Shutdown();
        SDL_GL_DeleteContext(s.context);
        s.context = nullptr;
    }
    if (s.window != nullptr) {
        SDL_DestroyWindow(s.window);
        s.window = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
    s.vsync = -100;
}

bool DesktopWindow::isOpen() { return S().window != nullptr; }
bool DesktopWindow::quitRequested() { return S().quit; }
bool DesktopWindow::fullscreen() { return S().fullscreen; }

// Width of the whole drawable in pixels, bars included, and 0 without a window. The picture's own
// size is in view().
int DesktopWindow::width() {
    int w = 0, h = 0;
    if (S().window) SDL_GL_GetDrawableSize(S().window, &w, &h);
    return w;
}

int DesktopWindow::height() {
    int w = 0, h = 0;
    if (S().window) SDL_GL_GetDrawableSize(S().window, &w, &h);
    return h;
}

// Uses the desktop's own resolution, so the display mode does not change. The flag follows only a
// successful switch, and the picture is fitted to the new size at once.
void DesktopWindow::SetFullscreen(bool on) {
    State& s = S();
    if (s.window == nullptr || on == s.fullscreen) return;
    if (SDL_SetWindowFullscreen(s.window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("DesktopWindow: fullscreen switch failed: ") + SDL_GetError());
        return;
    }
    s.fullscreen = on;
    SyncScreenSize();
    Log::Info(std::string("DesktopWindow: fullscreen ") + (on ? "on" : "off"));
}

// Empties SDL's event queue and returns false once a quit was asked for. The answer stays false on
// later calls, until Open clears the flag.
bool DesktopWindow::PumpEvents() {
    State& s = S();
    if (s.window == nullptr) return !s.quit;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            s.quit = true;
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // A held key counts as one press; the system's repeats are dropped.
            if (e.key.repeat) break;
            // F11 and F3 act here but are still passed on to Input like other keys.
            if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11) SetFullscreen(!s.fullscreen);
            if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F3) FrameReadout::Toggle();
            Input::FeedKey(MapKey(e.key.keysym.sym), e.type == SDL_KEYDOWN);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            const int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : e.button.button == SDL_BUTTON_MIDDLE ? 2 : -1;
            if (b < 0) break;
            const Vec2 at = ToPixels(float(e.button.x), float(e.button.y));
            // A press on the bars beside the picture is not a touch; its release is not either.
            if (e.type == SDL_MOUSEBUTTONDOWN) {
                s.buttonOnView[b] = s.view.Contains(at);
                if (!s.buttonOnView[b]) break;
            } else if (!s.buttonOnView[b]) {
                // Only a release whose press began on the picture gets through. Such a release is
                // passed on even over a bar, so the game does not keep a button held.
                break;
            }
            Input::FeedMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN, s.view.ToView(at));
            if (e.type == SDL_MOUSEBUTTONUP) s.buttonOnView[b] = false;
            break;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            // Unlike presses, moves are passed on over the bars too.
            Input::FeedMouseMove(s.view.ToView(ToPixels(float(e.motion.x), float(e.motion.y))));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            int ww = 1, wh = 1;
            SDL_GetWindowSize(s.window, &ww, &wh);
            // SDL gives finger positions as fractions of the window, so they are scaled to points
            // first: 0.5 in a 400-point window is 200.
            const Vec2 at = s.view.ToView(ToPixels(e.tfinger.x * float(ww), e.tfinger.y * float(wh)));
            const PointerEventType phase = e.type == SDL_FINGERDOWN ? PointerEventType::Down
                                           : e.type == SDL_FINGERUP ? PointerEventType::Up
                                                                    : PointerEventType::Drag;
            // As with the mouse, a finger that lands on a bar is not a touch of the game.
            const int finger = int(e.tfinger.fingerId & 0x7FFFFFFF);
            // Only the landing is tested against the picture. A finger accepted there is followed
            // until it lifts, even if it slides onto a bar.
            if (phase == PointerEventType::Down) {
                if (at.x < 0 || at.y < 0 || at.x >= float(s.view.width) || at.y >= float(s.view.height)) break;
                s.fingersOnView.insert(finger);
            } else if (s.fingersOnView.count(finger) == 0) {
                break;
            }
            if (phase == PointerEventType::Up) s.fingersOnView.erase(finger);
            Input::FeedTouch(finger, phase, at);
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // The same field is a device index in this event and an instance id in the removal
            // event below.
            ControllerAdded(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            ControllerRemoved(SDL_JoystickID(e.cdevice.which));
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (s.pads.count(e.cbutton.which) != 0)
                Input::FeedGamepadButton(int(e.cbutton.which), MapPadButton(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_CONTROLLERAXISMOTION:
            // SDL's range is -32768 to 32767. Dividing by 32767 makes full right exactly 1, while
            // -32768 would come out just below -1 and is held at -1.
            if (s.pads.count(e.caxis.which) != 0)
                Input::FeedGamepadAxis(int(e.caxis.which), MapPadAxis(e.caxis.axis), std::max(-1.0f, float(e.caxis.value) / 32767.0f));
            break;
        // The phone's life cycle. Going to the background loses the focus (the game saves) and
        // pauses; coming back, a context the system took away is made again.
        case SDL_APP_WILLENTERBACKGROUND:
            Engine::SetApplicationFocus(false);
            Engine::SetApplicationPause(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            // Making the context current again doubles as the test of whether it survived. It is
            // rebuilt before the pause ends, so the game does not resume on a dead context.
            if (s.context != nullptr && SDL_GL_MakeCurrent(s.window, s.context) != 0) {
                Log::Warning(std::string("DesktopWindow: the GL context did not survive the background (") + SDL_GetError() + ")");
                RecreateContext();
            }
            Engine::SetApplicationPause(false);
            Engine::SetApplicationFocus(true);
            break;
        case SDL_APP_LOWMEMORY:
            Log::Warning("DesktopWindow: the system is low on memory");
            GpuGarbage::Collect();
            break;
        case SDL_APP_TERMINATING:
            // The last chance to save: the system ends the process after this.
            Engine::SetApplicationFocus(false);
            s.quit = true;
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_FOCUS_GAINED: Engine::SetApplicationFocus(true); break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                // A button held while the focus goes would never be seen released.
                for (int b = 0; b < 3; ++b)
                    if (s.buttonOnView[b]) {
                        // The focus event has no position, so the last known one is used. Clearing
                        // the flag then keeps a late release from being fed twice.
                        Input::FeedMouseButton(b, false, Input::mousePosition());
                        s.buttonOnView[b] = false;
                    }
                Engine::SetApplicationFocus(false);
                break;
            case SDL_WINDOWEVENT_MINIMIZED: Engine::SetApplicationPause(true); break;
            case SDL_WINDOWEVENT_RESTORED: Engine::SetApplicationPause(false); break;
            case SDL_WINDOWEVENT_ENTER: Input::FeedMouseInWindow(true); break;
            case SDL_WINDOWEVENT_LEAVE: Input::FeedMouseInWindow(false); break;
            // SDL sends this for every size change, whether made by the user or by a call such as
            // SetFullscreen.
            case SDL_WINDOWEVENT_SIZE_CHANGED: SyncScreenSize(); break;
            default: break;
            }
            break;
        default:
            break;
        }
    }
    return !s.quit;
}

void DesktopWindow::Present() {
    State& s = S();
    if (s.window == nullptr) return;
    // Compared every frame, so a changed setting takes effect at the next swap. Any positive count
    // gives an interval of 1.
    const int vsync = DeviceInfo::VSyncCount();
    if (vsync != s.vsync) {
        SDL_GL_SetSwapInterval(vsync > 0 ? 1 : 0);
        s.vsync = vsync;
    }
    // Has to come before the swap, since the contents of the back buffer are not dependable
    // afterwards.
    PlacePicture();
    // The swap waits for the picture to be finished (all of it, on software GL): the GPU's part
    // of the frame as the main thread sees it.
    const Uint64 before = SDL_GetPerformanceCounter();
    SDL_GL_SwapWindow(s.window);
    // Counter ticks divided by ticks per second give seconds: 4,000,000 ticks at 1,000,000,000 per
    // second are 0.004 s.
    FrameReadout::AddGpuWait(double(SDL_GetPerformanceCounter() - before) / double(SDL_GetPerformanceFrequency()));
}

// Meant to run once per drawn frame: it reads the picture from the bottom-left corner, where a
// second run would find part of a bar instead.
void DesktopWindow::PlacePicture() {
    if (S().window != nullptr) MovePictureIntoPlace();
}

Letterbox DesktopWindow::view() { return S().view; }

// The stored ids keep a repeated call from adding the two hooks again. The input hook drops
// PumpEvents' result, so the main loop has to ask quitRequested().
void DesktopWindow::InstallHooks() {
    State& s = S();
    Input::Install();
    if (s.inputHook < 0) s.inputHook = Engine::AddHook(EnginePhase::Input, [] { PumpEvents(); }, -1000);
    Renderer::InstallFrameHook();
    if (s.presentHook < 0) s.presentHook = Engine::AddHook(EnginePhase::Render, [] { Present(); }, 2000);
}

// Sleeps off the rest of the frame when a target rate is set and vsync is not already pacing the
// swaps.
void DesktopWindow::WaitForTargetFrameRate() {
    State& s = S();
    const int fps = DeviceInfo::TargetFrameRate();
    const Uint64 now = SDL_GetPerformanceCounter();
    if (fps > 0 && DeviceInfo::VSyncCount() == 0 && s.lastFrame != 0) {
        const double frame = 1.0 / fps;
        const double spent = double(now - s.lastFrame) / double(SDL_GetPerformanceFrequency());
        // At 60 fps a frame is 16.67 ms; after 10 ms of work 6.67 ms remain, cut to a delay of 6
        // ms. A frame that ran over its time does not wait.
        if (spent < frame) SDL_Delay(Uint32((frame - spent) * 1000.0));
    }
    // Read again after the delay, so the sleep is not counted as work of the next frame.
    s.lastFrame = SDL_GetPerformanceCounter();
}

}  // namespace nl
