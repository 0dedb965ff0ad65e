#pragma once
// The desktop window: SDL2 with an OpenGL 3.3 core context (or OpenGL ES 3.0) through libepoxy.
// It feeds mouse, touch, keys and game controllers (plugged in and out at any time) into Input, reports focus
// and minimising as application focus and pause, and toggles fullscreen on F11. The picture
// keeps the shape the window was opened with: in a window of another shape it is letterboxed
// (centred, black bars), the device's screen size is the picture's, and pointer positions are
// mapped into it; presses on the bars are not touches.
// When no window can be opened (no display) it logs why and the game runs with the null renderer.

#include <string>

#include "platform/desktop/Letterbox.h"

namespace nl {

class DesktopWindow {
public:
    struct Options {
        int width = 540;                  ///< px; with `height`, also the picture's shape
        int height = 960;                 ///< px
        std::string title = "Nitro Loop";
        bool resizable = true;
        bool fullscreen = false;
        bool hidden = false;              ///< no window on screen (tools), still a GL context
        bool gles = false;                ///< an OpenGL ES 3.0 context (the phones' renderer path)
    };

    /// Opens the window and its GL context and initialises the renderer; false (with a log
    /// line) when there is no display or no usable OpenGL 3.3.
    static bool Open(const Options& options);
    static bool Open() { return Open(Options{}); }
    /// Closes the window (renderer shut down first).
    static void Close();
    /// Drops the GL context and makes a new one for the same window, as a phone does when the
    /// app comes back and its EGL context was lost: the renderer starts again and every mesh
    /// and texture is uploaded anew from its CPU copy at its next draw. False (logged; the
    /// window is closed) when no new context can be made.
    static bool RecreateContext();
    /// GL contexts made for the window so far (1 after Open).
    static int contextCount();
    static bool isOpen();

    /// Handles pending window events; false once the player asked to quit.
    static bool PumpEvents();
    /// True once the window's close button (or a quit event) was seen.
    static bool quitRequested();
    /// Shows the drawn frame (swap), applying the device's vertical-sync count first.
    static void Present();
    /// Moves the picture the renderer drew at the bottom-left into its letterbox and paints the
    /// bars (Present does it before the swap).
    static void PlacePicture();
    /// Fullscreen on/off (F11 does this).
    static void SetFullscreen(bool on);
    static bool fullscreen();
    /// Drawable size in px.
    static int width();
    static int height();
    /// Where the game's picture sits in the drawable.
    static Letterbox view();

    /// Adds the engine hooks: events in the input phase, then drawing (the renderer's hook) and
    /// presenting at the end of the render phase. Idempotent.
    static void InstallHooks();
    /// Sleeps so frames keep to DeviceInfo::TargetFrameRate() when vertical sync is off.
    static void WaitForTargetFrameRate();
};

}  // namespace nl
