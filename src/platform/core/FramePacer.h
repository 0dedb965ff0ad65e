#pragma once
// Keeps a loop to a frame rate by sleeping until each frame's time has come: frame n starts no
// earlier than n frame lengths after the first. A loop that falls more than a frame behind starts
// counting again from now rather than running frames back to back to catch up. Used where nothing
// else paces the frames (no window's vertical sync or frame wait: headless real-time runs).

#include <chrono>

namespace nl {

class FramePacer {
public:
    /// Sleeps until the next frame of `fps` frames per second is due (at once on the first call,
    /// or when `fps` <= 0).
    void Wait(int fps);

private:
    std::chrono::steady_clock::time_point next_{};
    bool started_ = false;
};

}  // namespace nl
