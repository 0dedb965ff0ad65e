#include <gtest/gtest.h>

#include <chrono>
#include <ctime>

#include "platform/core/FramePacer.h"

namespace nl {
namespace {

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Eleven frames at 50 per second take at least ten frame lengths, and the wait sleeps rather
// than spins: the processor time is a small part of it.
TEST(FramePacerTest, SleepsToEachFramesTime) {
    FramePacer pacer;
    const auto start = std::chrono::steady_clock::now();
    const double cpu = CpuSeconds();
    for (int i = 0; i < 11; ++i) pacer.Wait(50);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(wall, 10 * 0.02 - 0.002);
    EXPECT_LT(CpuSeconds() - cpu, 0.05);
}

// A loop that fell behind (a long frame) does not run frames back to back to catch up, and no
// frame rate means no wait.
TEST(FramePacerTest, ALateFrameStartsTheCountAgainAndZeroDoesNotWait) {
    FramePacer pacer;
    pacer.Wait(100);
    const auto late = std::chrono::steady_clock::now() + std::chrono::milliseconds(60);
    while (std::chrono::steady_clock::now() < late) {
    }
    auto t0 = std::chrono::steady_clock::now();
    pacer.Wait(100);  // 5 frames late: at once
    pacer.Wait(100);  // the next frame's time, counted from the late one
    const double gap = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_GE(gap, 0.009);
    t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < 5; ++i) pacer.Wait(0);
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(), 0.1);
}

}  // namespace
}  // namespace nl
