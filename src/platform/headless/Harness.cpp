/*
 * Runs the engine one frame at a time without real-time pacing. Construction sets the engine's
 * modes right after a reset, and the stepping functions then call Engine::Frame, some sleeping
 * between frames so that worker threads can progress.
 */
#include "platform/headless/Harness.h"

#include <chrono>
#include <thread>

#include "platform/core/DateTime.h"
#include "platform/core/Engine.h"

namespace nl {

Harness::Harness() {
    Engine::Reset();
    Engine::SetManualClock(true);
    Engine::SetWaitForWorkers(false);
    Engine::SetHeadless(false);
    DateTime::SetRunClock(std::nullopt);
}

Harness::~Harness() { Engine::Reset(); }

void Harness::Step(int frames, float dt) {
    for (int i = 0; i < frames; ++i) Engine::Frame(dt);
}

bool Harness::RunUntil(const std::function<bool()>& done, int maxFrames, float dt) {
    for (int i = 0; i < maxFrames; ++i) {
        Engine::Frame(dt);
        if (done()) return true;
    }
    return false;
}

bool Harness::WaitUntil(const std::function<bool()>& done, int maxFrames) {
    // Tests before the first frame, so finished work costs no frame, whereas RunUntil runs at
    // least one.
    for (int i = 0; i < maxFrames && !done(); ++i) {
        Engine::Frame(1.0f / 60.0f);
        if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

void Harness::StepWithPauses(int frames) {
    for (int i = 0; i < frames; ++i) {
        Engine::Frame(1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void Harness::RunFor(float seconds, float dt) {
    // Rounds to the nearest whole frame: 0.99 s at 0.1 s per frame gives 10.
    int frames = int(seconds / dt + 0.5f);
    Step(frames, dt);
}

}  // namespace nl
