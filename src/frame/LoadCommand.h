#pragma once
// Base of the load commands: keeps the completion callback, runs OnExecute, and reports
// completion once (a second notice does nothing).

#include <functional>

#include "frame/ILoadCommand.h"

namespace nl {

class LoadCommand : public ILoadCommand {
public:
    bool AutoRelease() const override { return true; }
    /// Keeps `complete`, then runs OnExecute.
    void Execute(std::function<void()> complete) override;
    /// Calls the completion once and drops it.
    void NoticeComplete() override;
    void Release() override { _complete = nullptr; }

protected:
    /// The command's work.
    virtual void OnExecute() = 0;
    std::function<void()> _complete;
};

}  // namespace nl
