/*
 * Holds a steady-clock deadline between calls and sleeps the calling thread until it.
 */
#include "platform/core/FramePacer.h"

#include <thread>

namespace nl {

void FramePacer::Wait(int fps) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point now = Clock::now();
    if (fps <= 0) {
        started_ = false;
        return;
    }
    const auto frame = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
    // At 50 fps, a call up to 20 ms late still keeps the old schedule.
    if (!started_ || now > next_ + frame) {
        started_ = true;
        next_ = now + frame;
        return;
    }
    std::this_thread::sleep_until(next_);
    // Stepping from the deadline, not the wake-up time, keeps oversleeps from adding up.
    next_ += frame;
}

}  // namespace nl
