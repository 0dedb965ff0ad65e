/*
 * Hands callbacks from other threads to the main thread and counts the jobs workers still hold.
 * Post appends to gQueue under gMutex; Drain swaps that queue out and runs the callbacks with the
 * mutex free, so a callback may itself call Post. WaitForWorkers sleeps on gIdle until the count
 * is zero; calling Post before WorkFinished means the completion is already queued when the wait
 * ends.
 */
#include "platform/core/MainThreadQueue.h"

#include <condition_variable>

namespace nl {
namespace {
std::mutex gMutex;
std::condition_variable gIdle;
std::vector<std::function<void()>> gQueue;
std::vector<std::function<void()>> gBatch;  // the drain's buffer, kept so that draining allocates nothing
// Read and written without gMutex, so Drain must stay on one thread.
bool gDraining = false;
int gInHand = 0;
}  // namespace

void MainThreadQueue::Post(std::function<void()> fn) {
    std::lock_guard lock(gMutex);
    gQueue.push_back(std::move(fn));
}

int MainThreadQueue::Drain() {
    // A callback that drains again (a nested frame) works off a buffer of its own.
    std::vector<std::function<void()>> nested;
    const bool outer = !gDraining;
    auto& batch = outer ? gBatch : nested;
    {
        std::lock_guard lock(gMutex);
        if (gQueue.empty()) return 0;
        batch.swap(gQueue);
    }
    gDraining = true;
    for (auto& fn : batch) fn();
    const int n = int(batch.size());
    batch.clear();
    if (outer) gDraining = false;
    return n;
}

size_t MainThreadQueue::Pending() {
    std::lock_guard lock(gMutex);
    return gQueue.size();
}

void MainThreadQueue::Clear() {
    std::lock_guard lock(gMutex);
    gQueue.clear();
}

void MainThreadQueue::WorkStarted() {
    std::lock_guard lock(gMutex);
    ++gInHand;
}

void MainThreadQueue::WorkFinished() {
    {
        std::lock_guard lock(gMutex);
        // An unmatched call leaves the count at zero; a negative count would keep WaitForWorkers
        // blocked.
        if (gInHand > 0) --gInHand;
    }
    gIdle.notify_all();
}

int MainThreadQueue::WorkInHand() {
    std::lock_guard lock(gMutex);
    return gInHand;
}

void MainThreadQueue::WaitForWorkers() {
    std::unique_lock lock(gMutex);
    gIdle.wait(lock, [] { return gInHand == 0; });
}

}  // namespace nl
