#pragma once
// Runs load commands strictly one after another: the next starts inside the completion of the
// one before, and an optional callback hears the share of commands started (0 at Execute, then
// (TotalTask − still queued) ÷ TotalTask before each command, 1 when the queue has emptied).
// There is no failure path: a command that never completes holds the queue. A queue is itself a
// command, so queues nest.

#include <deque>
#include <functional>
#include <memory>

#include "frame/ILoadCommand.h"

namespace nl {

class LoadCommandQueue : public ILoadCommand, public std::enable_shared_from_this<LoadCommandQueue> {
public:
    /// Commands still to run, first in first out.
    std::deque<std::shared_ptr<ILoadCommand>> Queue;
    /// Number of commands queued when Execute was called.
    int TotalTask = 0;
    /// Hears the queue's progress, 0..1 (may be empty).
    std::function<void(float)> CompleteProcessChanged;
    /// Declared for failures; nothing calls it.
    std::function<void(float)> FailProcessChanged;

    explicit LoadCommandQueue(std::function<void(float)> processChanged = nullptr);

    bool AutoRelease() const override { return true; }
    /// Appends a command.
    void Add(std::shared_ptr<ILoadCommand> command);
    /// Runs the queued commands, then `complete`. Call on a queue held by a shared_ptr.
    void Execute(std::function<void()> complete) override;
    /// Calls the completion (if any), then drops it and the progress callback.
    void NoticeComplete() override;
    void Release() override;

private:
    void Next();
    void Report(float progress);
    std::function<void()> _complete;
};

}  // namespace nl
