#pragma once
// The frame readout: how fast frames come and where their time goes, measured on the wall clock
// whatever the game's clock does. A frame runs from the start of the engine's input phase to the
// end of its frame; its main-thread time is that minus the time the present waited for the GPU
// to finish the picture (the window reports it, `AddGpuWait`). Frame time is the interval between
// frame starts, so it includes any pacing sleep. F3 (the window's key) shows a small overlay at
// the right, clear of what the screens show, with frames per second, frame time, main-thread time and GPU wait, averaged over
// the last half second; it is off by default. `OpenLog` writes the same figures for every frame
// to a CSV file (`--fps-log`), with or without a window.

#include <string>
#include <vector>

#include "platform/render/Rect.h"

namespace nl {

/// Averages over the last completed half second (all zero before the first one).
struct FrameFigures {
    double fps = 0;
    double frameMs = 0;    ///< ms between frame starts
    double mainMs = 0;     ///< ms of the frame's own work on the main thread
    double gpuWaitMs = 0;  ///< ms the present waited for the picture
};

class FrameReadout {
public:
    /// Adds the engine hooks that time frames and draw the overlay. Idempotent.
    static void Install();
    /// Removes the hooks and closes the log.
    static void Uninstall();
    /// Shows or hides the overlay (F3).
    static void Toggle();
    static void SetVisible(bool visible);
    static bool visible();
    /// Adds s spent waiting for the GPU to this frame (the present's swap).
    static void AddGpuWait(double seconds);
    /// Writes "frame,time_s,frame_ms,main_ms,gpu_wait_ms" and one line per frame to `path`; false
    /// (and a log line) if it cannot be written.
    static bool OpenLog(const std::string& path);
    static void CloseLog();
    static const FrameFigures& figures();
    /// The screen rectangles the screens drew this frame (the UI system hands them over before
    /// the overlay is drawn): the overlay keeps clear of them.
    static void SetTakenAreas(const std::vector<Rect>& taken);
    /// Where the overlay is drawn on a `screenWidth`×`screenHeight` screen (px, origin
    /// bottom-left): at the right under the top row of the screens (the race's progress bar and
    /// place box, the menu's caption and settings) when that is clear, else where it last was if
    /// still clear, else the first clear place from the top down (right, then left side), inside
    /// the safe area.
    static Rect Box(int screenWidth, int screenHeight);
    /// The preferred place's top edge under the safe area's top, px of a 1080-wide screen.
    static constexpr float kTopOffset = 350.0f;
    /// The overlay's text for `f` (two lines).
    static std::string Text(const FrameFigures& f);
};

}  // namespace nl
