/*
 * Times frames with engine hooks and draws the averages in a box that avoids the game's UI.
 * FrameStarts() opens a frame, AddGpuWait() adds to it, and FrameEnds() closes it, adds it to the
 * running half second and writes a log line if a log is open. Draw() shows the last completed
 * averages where Box() finds room. All of it shares the one State behind S(), with no locking, so
 * the calls belong on one thread.
 */
#include "platform/render/FrameReadout.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/device/DeviceInfo.h"
#include "platform/render/UiDrawList.h"

namespace nl {
namespace {

using Clock = std::chrono::steady_clock;

struct State {
    // -1 means not installed; Install() and Uninstall() go by these ids.
    int startHook = -1, endHook = -1, drawHook = -1;
    bool visible = false;
    bool started = false;
    std::vector<Rect> taken;  // what the screens drew this frame
    Rect lastBox;             // where the overlay was drawn last
    Clock::time_point frameStart{}, lastStart{};
    double gpuWait = 0;  // s, this frame
    double lastFrame = 0;  // s between the last two frame starts
    // The half second being summed, and the figures of the last one.
    Clock::time_point windowStart{};
    int windowFrames = 0;
    double windowFrame = 0, windowMain = 0, windowGpu = 0;
    FrameFigures figures;
    std::ofstream log;
    long frames = 0;
    Clock::time_point logStart{};
};

State& S() {
    static State s;
    return s;
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The first frame has no earlier start to measure from, so its interval is 0. Clearing the GPU
// wait here means a wait counts only if it is reported before this frame's FrameEnds().
void FrameStarts() {
    State& s = S();
    const Clock::time_point now = Clock::now();
    s.lastFrame = s.started ? Seconds(now - s.lastStart) : 0;
    if (!s.started) s.windowStart = now;
    s.started = true;
    s.lastStart = s.frameStart = now;
    s.gpuWait = 0;
}

void FrameEnds() {
    State& s = S();
    // Hooks added in the middle of a frame can reach its end without having seen its start.
    if (!s.started) return;
    const Clock::time_point now = Clock::now();
    // A 12 ms frame with 4 ms of waiting gives 8 ms; the clamp keeps a wait longer than the
    // measured frame from going negative.
    const double main = std::max(0.0, Seconds(now - s.frameStart) - s.gpuWait);
    ++s.windowFrames;
    s.windowFrame += s.lastFrame;
    s.windowMain += main;
    s.windowGpu += s.gpuWait;
    const double span = Seconds(now - s.windowStart);
    // The window closes at the first frame end past half a second: 31 frames in 0.51 s give 60.8
    // fps. The frame just counted makes n at least 1, so even one long frame divides cleanly.
    if (span >= 0.5) {
        const double n = double(s.windowFrames);
        s.figures.fps = n / span;
        s.figures.frameMs = s.windowFrame / n * 1000.0;
        s.figures.mainMs = s.windowMain / n * 1000.0;
        s.figures.gpuWaitMs = s.windowGpu / n * 1000.0;
        s.windowStart = now;
        s.windowFrames = 0;
        s.windowFrame = s.windowMain = s.windowGpu = 0;
    }
    // The log gets this frame's own values, not the averages.
    if (s.log.is_open()) {
        char line[128];
        std::snprintf(line, sizeof line, "%ld,%.4f,%.3f,%.3f,%.3f\n", s.frames, Seconds(s.frameStart - s.logStart),
                      s.lastFrame * 1000.0, main * 1000.0, s.gpuWait * 1000.0);
        s.log << line;
    }
    ++s.frames;
}

// Used for both measuring in Box() and drawing in Draw(), so the text fits its box. `k` scales
// from a 1080 px wide layout: at 1440 px the font is about 34.7 px.
TextStyle OverlayStyle(float k) {
    TextStyle style;
    style.fontSize = 26.0f * k;
    style.richText = false;
    style.wrap = false;
    return style;
}

void Draw() {
    State& s = S();
    if (!s.visible) return;
    const int w = DeviceInfo::ScreenWidth(), h = DeviceInfo::ScreenHeight();
    const float k = float(w) / 1080.0f;
    const Rect box = FrameReadout::Box(w, h);
    const float pad = 8.0f * k;
    UiDrawList::DrawRect(box, Color(0, 0, 0, 0.6f));
    UiDrawList::DrawText(FrameReadout::Text(s.figures), Rect{box.x + pad, box.y + pad, box.width - 2 * pad + 1, box.height - 2 * pad},
                         OverlayStyle(k));
}

}  // namespace

void FrameReadout::Install() {
    State& s = S();
    if (s.startHook >= 0) return;
    // The extreme orders put the start ahead of the other input hooks and the end behind the other
    // end-of-frame hooks, so their work is counted in the frame.
    s.startHook = Engine::AddHook(EnginePhase::Input, [] { FrameStarts(); }, -1000000);
    s.endHook = Engine::AddHook(EnginePhase::EndOfFrame, [] { FrameEnds(); }, 1000000);
    // Over the game's UI (its hooks come before 1000), under nothing: the renderer draws at 1000.
    s.drawHook = Engine::AddHook(EnginePhase::Render, [] { Draw(); }, 999);
}

void FrameReadout::Uninstall() {
    State& s = S();
    for (int* id : {&s.startHook, &s.endHook, &s.drawHook}) {
        if (*id >= 0) Engine::RemoveHook(*id);
        *id = -1;
    }
    CloseLog();
    // Makes the first frame after another Install() start afresh instead of counting the time in
    // between as one long frame.
    s.started = false;
}

void FrameReadout::Toggle() { SetVisible(!S().visible); }
void FrameReadout::SetVisible(bool visible) { S().visible = visible; }
bool FrameReadout::visible() { return S().visible; }
void FrameReadout::AddGpuWait(double seconds) { S().gpuWait += seconds; }
const FrameFigures& FrameReadout::figures() { return S().figures; }

bool FrameReadout::OpenLog(const std::string& path) {
    State& s = S();
    // Opening a stream that is already open fails, so the earlier log is closed first.
    CloseLog();
    s.log.open(path, std::ios::trunc);
    if (!s.log) {
        Log::Error("--fps-log: cannot write '" + path + "'");
        return false;
    }
    s.log << "frame,time_s,frame_ms,main_ms,gpu_wait_ms\n";
    s.frames = 0;
    s.logStart = Clock::now();
    return true;
}

void FrameReadout::CloseLog() {
    State& s = S();
    if (s.log.is_open()) s.log.close();
}

void FrameReadout::SetTakenAreas(const std::vector<Rect>& taken) { S().taken = taken; }

Rect FrameReadout::Box(int screenWidth, int screenHeight) {
    // Sized to the picture like the screens (laid out for 1080 px wide) and as wide as the widest
    // figures, so it does not change size as they change.
    State& s = S();
    const float k = float(screenWidth) / 1080.0f;
    const FrameFigures widest{999, 999.9, 999.9, 999.9};
    const Vec2 size = UiDrawList::MeasureText(Text(widest), OverlayStyle(k));
    const float pad = 8.0f * k;
    DeviceInfo::Area safe = DeviceInfo::SafeArea();
    // An empty safe area counts as the whole screen.
    if (safe.width <= 0 || safe.height <= 0) safe = DeviceInfo::Area{0, 0, float(screenWidth), float(screenHeight)};
    // On a 1080 px wide screen without insets the box stays between x = 16 and x = 1064.
    const float left = std::max(0.0f, safe.x) + 2 * pad, right = std::min(safe.x + safe.width, float(screenWidth)) - 2 * pad;
    const float top = std::min(safe.y + safe.height, float(screenHeight)), bottom = std::max(0.0f, safe.y);
    const float width = size.x + 2 * pad, height = size.y + 2 * pad;
    // True when the box lies inside the limits and overlaps no taken rectangle; touching edges are
    // allowed. The half pixel at the sides absorbs float rounding when the right edge is worked
    // out again from x and width.
    auto clear = [&](const Rect& r) {
        if (r.x < left - 0.5f || r.xMax() > right + 0.5f || r.y < bottom || r.yMax() > top) return false;
        for (const Rect& t : s.taken)
            if (r.x < t.xMax() && t.x < r.xMax() && r.y < t.yMax() && t.y < r.yMax()) return false;
        return true;
    };
    // y is the bottom edge: with the safe top at 1920, scale 1 and a box 70 high it is 1920 - 350
    // - 70 = 1500.
    const Rect preferred{right - width, top - kTopOffset * k - height, width, height};
    if (clear(preferred)) return s.lastBox = preferred;
    // Staying put keeps the overlay from jumping between free places. A changed size, as after a
    // new screen width, drops the old place.
    if (s.lastBox.width == width && s.lastBox.height == height && clear(s.lastBox)) return s.lastBox;
    // Steps down 10 layout pixels at a time, trying the right side before the left at each height.
    for (float y = top - pad - height; y >= bottom; y -= 10.0f * k)
        for (float x : {right - width, left}) {
            const Rect r{x, y, width, height};
            if (clear(r)) return s.lastBox = r;
        }
    return s.lastBox = preferred;  // the screens leave no room: over them, where it usually is
}

// Figures of 60.78 fps and 16.4 ms start the text with "61 fps  16.4 ms". Box() measures this same
// format, so a change here resizes the overlay too.
std::string FrameReadout::Text(const FrameFigures& f) {
    char text[128];
    std::snprintf(text, sizeof text, "%.0f fps  %.1f ms\nmain %.1f ms  GPU wait %.1f ms", f.fps, f.frameMs, f.mainMs, f.gpuWaitMs);
    return text;
}

}  // namespace nl
