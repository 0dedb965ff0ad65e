#pragma once
// A headless run of the engine for tests and tools: a fresh engine on creation, frames stepped
// with a given delta time on the manual clock (runs repeat exactly), a clean engine on exit.

#include <functional>

namespace nl {

class Harness {
public:
    /// Resets the engine (no scenes, no routines, time at zero, timeScale 1).
    Harness();
    /// Resets the engine again, so one test leaves nothing behind for the next.
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    /// Runs `frames` frames of `dt` unscaled seconds each.
    void Step(int frames = 1, float dt = 1.0f / 60.0f);
    /// Runs frames until `done()` is true after a frame; false when `maxFrames` ran out first.
    bool RunUntil(const std::function<bool()>& done, int maxFrames, float dt = 1.0f / 60.0f);
    /// Runs frames until `seconds` of unscaled time have passed.
    void RunFor(float seconds, float dt = 1.0f / 60.0f);
    /// For work that worker threads finish (loads, requests): runs frames with a 1 ms pause after
    /// each until `done()` is true; false when `maxFrames` ran out first.
    bool WaitUntil(const std::function<bool()>& done, int maxFrames = 5000);
    /// Runs `frames` frames with a 1 ms pause after each, letting worker threads catch up.
    void StepWithPauses(int frames);
};

}  // namespace nl
