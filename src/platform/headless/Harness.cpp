#include "platform/headless/Harness.h"

#include "platform/core/Engine.h"

namespace nl {

Harness::Harness() {
    Engine::Reset();
    Engine::SetManualClock(true);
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

void Harness::RunFor(float seconds, float dt) {
    int frames = int(seconds / dt + 0.5f);
    Step(frames, dt);
}

}  // namespace nl
