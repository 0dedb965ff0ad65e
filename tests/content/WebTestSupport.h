#pragma once
// Helpers for the content and network tests: frames stepped on the manual clock while the HTTP
// worker runs in real time.

#include <chrono>
#include <functional>
#include <thread>

#include "platform/headless/Harness.h"

namespace nl::test {

/// Steps 1/60 s frames, sleeping 1 ms of real time after each, until `done()` holds or `realSeconds` pass.
inline bool RunFramesUntil(Harness& h, const std::function<bool()>& done, double realSeconds = 20.0) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
    while (std::chrono::steady_clock::now() < end) {
        h.Step(1);
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

}  // namespace nl::test
