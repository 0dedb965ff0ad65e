/*
 * Drives itself through callbacks: Execute fixes the total and calls Next, which pops one command
 * and passes another call to Next as its completion. Commands that finish at once therefore nest
 * on the stack. An empty queue reports 0, then 1, and completes.
 */
#include "frame/LoadCommandQueue.h"

#include <algorithm>
#include <utility>

namespace nl {

LoadCommandQueue::LoadCommandQueue(std::function<void(float)> processChanged)
    : CompleteProcessChanged(std::move(processChanged)) {}

void LoadCommandQueue::Add(std::shared_ptr<ILoadCommand> command) { Queue.push_back(std::move(command)); }

void LoadCommandQueue::Execute(std::function<void()> complete) {
    TotalTask = int(Queue.size());
    Report(0);
    _complete = std::move(complete);
    Next();
}

void LoadCommandQueue::Report(float progress) {
    if (CompleteProcessChanged) CompleteProcessChanged(progress);
}

void LoadCommandQueue::Next() {
    if (Queue.empty()) {
        Report(1);
        NoticeComplete();
        return;
    }
    std::shared_ptr<ILoadCommand> command = std::move(Queue.front());
    Queue.pop_front();
    const int remaining = int(Queue.size());
    // With three commands p is 1/3, 2/3 and 1, each reported before its command starts. Commands
    // added during the run can make remaining exceed TotalTask, so the clamp keeps p from going
    // negative.
    const float p = TotalTask == 0 ? 0.0f : std::clamp(float(TotalTask - remaining) / float(TotalTask), 0.0f, 1.0f);
    Report(p);
    // The queue stays alive while one of its commands runs.
    command->Execute([self = shared_from_this()] { self->Next(); });
}

void LoadCommandQueue::NoticeComplete() {
    // Taken out first: the completion may start another queue, or drop this one.
    std::function<void()> complete = std::move(_complete);
    _complete = nullptr;
    CompleteProcessChanged = nullptr;
    if (complete) complete();
}

void LoadCommandQueue::Release() {
    _complete = nullptr;
    CompleteProcessChanged = nullptr;
}

}  // namespace nl
