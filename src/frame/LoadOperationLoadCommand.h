#pragma once
// A load step that fetches the remote operation config: "Reading game data", progress creeping
// by 0.01..0.02 every 0.1 s until the answer has been handled, then 1 and completion.

#include "frame/SplashComandBase.h"
#include "platform/core/Routine.h"

namespace nl {

class LoadOperationLoadCommand : public SplashComandBase {
public:
    /// Set once the remote config's answer has been handled.
    bool waiting = false;

    /// Completes at once.
    void Complete() { NoticeComplete(); }
    /// Completes at once.
    void RetryCheckNetwork() { NoticeComplete(); }

protected:
    void OnExecute() override;

private:
    static Routine Creep(std::shared_ptr<LoadOperationLoadCommand> self);
};

}  // namespace nl
