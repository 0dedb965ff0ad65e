#pragma once
// A load step that waits for the remote operation config to be handed over: posts "Game
// Operation Initialization..." and progress 0.7, and completes when the config (or Complete)
// arrives.

#include <string>

#include "frame/SplashComandBase.h"

namespace nl {

class RequestOperationCommand : public SplashComandBase {
public:
    /// The remote config has been answered: completes.
    void OnRequestRemoteConfigCompleted(const std::string& config);
    /// Completes.
    void Complete() { NoticeComplete(); }
    /// Does nothing.
    void RetryCheckNetwork() {}

protected:
    void OnExecute() override;
};

}  // namespace nl
