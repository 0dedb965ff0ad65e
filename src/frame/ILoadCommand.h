#pragma once
// What a load queue runs: a command, or another queue.

#include <functional>

namespace nl {

class ILoadCommand {
public:
    virtual ~ILoadCommand() = default;
    /// Whether the command drops its callbacks once it has reported completion.
    virtual bool AutoRelease() const = 0;
    /// Starts the work; `complete` runs once it is done.
    virtual void Execute(std::function<void()> complete) = 0;
    /// Reports completion to the callback given to Execute.
    virtual void NoticeComplete() = 0;
    /// Drops the callbacks.
    virtual void Release() = 0;
};

}  // namespace nl
