#include "platform/desktop/DesktopWindow.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/device/DeviceInfo.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"

namespace nl {
namespace {

struct State {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool quit = false;
    bool fullscreen = false;
    int vsync = -100;
    int inputHook = -1, presentHook = -1;
    Uint64 lastFrame = 0;
};

State& S() {
    static State s;
    return s;
}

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
Vec2 ToPixels(int x, int y) {
    int ww = 1, wh = 1, dw = 1, dh = 1;
    SDL_GetWindowSize(S().window, &ww, &wh);
    SDL_GL_GetDrawableSize(S().window, &dw, &dh);
    const float sx = float(dw) / float(std::max(1, ww)), sy = float(dh) / float(std::max(1, wh));
    return Vec2(float(x) * sx, float(dh) - 1.0f - float(y) * sy);
}

void SyncScreenSize() {
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(S().window, &dw, &dh);
    if (dw > 0 && dh > 0 && (dw != DeviceInfo::ScreenWidth() || dh != DeviceInfo::ScreenHeight())) DeviceInfo::SetScreenSize(dw, dh);
}

}  // namespace

bool DesktopWindow::Open(const Options& o) {
    State& s = S();
    if (s.window != nullptr) return true;
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Warning(std::string("DesktopWindow: no display (") + SDL_GetError() + "), running without a window");
        return false;
    }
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
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    s.context = SDL_GL_CreateContext(s.window);
    if (s.context == nullptr) {
        Log::Warning(std::string(o.gles ? "DesktopWindow: no OpenGL ES 3.0 context (" : "DesktopWindow: no OpenGL 3.3 core context (") +
                     SDL_GetError() + ")");
        Close();
        return false;
    }
    SDL_GL_MakeCurrent(s.window, s.context);
    s.fullscreen = o.fullscreen;
    s.quit = false;
    if (!Renderer::Init(o.gles)) {
        Close();
        return false;
    }
    SyncScreenSize();
    Log::Info("DesktopWindow: " + std::to_string(width()) + "x" + std::to_string(height()));
    return true;
}

void DesktopWindow::Close() {
    State& s = S();
    if (s.context != nullptr) {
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

void DesktopWindow::SetFullscreen(bool on) {
    State& s = S();
    if (s.window == nullptr || on == s.fullscreen) return;
    if (SDL_SetWindowFullscreen(s.window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("DesktopWindow: fullscreen switch failed: ") + SDL_GetError());
        return;
    }
    s.fullscreen = on;
    SyncScreenSize();
}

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
            if (e.key.repeat) break;
            if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11) SetFullscreen(!s.fullscreen);
            Input::FeedKey(MapKey(e.key.keysym.sym), e.type == SDL_KEYDOWN);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            const int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : e.button.button == SDL_BUTTON_MIDDLE ? 2 : -1;
            if (b >= 0) Input::FeedMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN, ToPixels(e.button.x, e.button.y));
            break;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            Input::FeedMouseMove(ToPixels(e.motion.x, e.motion.y));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            const Vec2 p(e.tfinger.x * float(width()), float(height()) * (1.0f - e.tfinger.y));
            const PointerEventType phase = e.type == SDL_FINGERDOWN ? PointerEventType::Down
                                           : e.type == SDL_FINGERUP ? PointerEventType::Up
                                                                    : PointerEventType::Drag;
            Input::FeedTouch(int(e.tfinger.fingerId & 0x7FFFFFFF), phase, p);
            break;
        }
        case SDL_APP_WILLENTERBACKGROUND:
            Engine::SetApplicationPause(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            Engine::SetApplicationPause(false);
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_FOCUS_GAINED: Engine::SetApplicationFocus(true); break;
            case SDL_WINDOWEVENT_FOCUS_LOST: Engine::SetApplicationFocus(false); break;
            case SDL_WINDOWEVENT_MINIMIZED: Engine::SetApplicationPause(true); break;
            case SDL_WINDOWEVENT_RESTORED: Engine::SetApplicationPause(false); break;
            case SDL_WINDOWEVENT_ENTER: Input::FeedMouseInWindow(true); break;
            case SDL_WINDOWEVENT_LEAVE: Input::FeedMouseInWindow(false); break;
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
    const int vsync = DeviceInfo::VSyncCount();
    if (vsync != s.vsync) {
        SDL_GL_SetSwapInterval(vsync > 0 ? 1 : 0);
        s.vsync = vsync;
    }
    SDL_GL_SwapWindow(s.window);
}

void DesktopWindow::InstallHooks() {
    State& s = S();
    Input::Install();
    if (s.inputHook < 0) s.inputHook = Engine::AddHook(EnginePhase::Input, [] { PumpEvents(); }, -1000);
    Renderer::InstallFrameHook();
    if (s.presentHook < 0) s.presentHook = Engine::AddHook(EnginePhase::Render, [] { Present(); }, 2000);
}

void DesktopWindow::WaitForTargetFrameRate() {
    State& s = S();
    const int fps = DeviceInfo::TargetFrameRate();
    const Uint64 now = SDL_GetPerformanceCounter();
    if (fps > 0 && DeviceInfo::VSyncCount() == 0 && s.lastFrame != 0) {
        const double frame = 1.0 / fps;
        const double spent = double(now - s.lastFrame) / double(SDL_GetPerformanceFrequency());
        if (spent < frame) SDL_Delay(Uint32((frame - spent) * 1000.0));
    }
    s.lastFrame = SDL_GetPerformanceCounter();
}

}  // namespace nl
