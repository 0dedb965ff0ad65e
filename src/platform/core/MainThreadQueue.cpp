#include "platform/core/MainThreadQueue.h"

namespace nl {
namespace {
std::mutex gMutex;
std::vector<std::function<void()>> gQueue;
}  // namespace

void MainThreadQueue::Post(std::function<void()> fn) {
    std::lock_guard lock(gMutex);
    gQueue.push_back(std::move(fn));
}

int MainThreadQueue::Drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(gMutex);
        batch.swap(gQueue);
    }
    for (auto& fn : batch) fn();
    return int(batch.size());
}

size_t MainThreadQueue::Pending() {
    std::lock_guard lock(gMutex);
    return gQueue.size();
}

void MainThreadQueue::Clear() {
    std::lock_guard lock(gMutex);
    gQueue.clear();
}

}  // namespace nl
