#pragma once
// The boot's first load step: scripted progress. Posts "Game resources loading ......1", then
// every 0.1 s adds 0.05..0.15 to `jindu` and posts it, and completes as soon as `jindu` passes
// 0.6 (5 to 13 steps, so 0.5 to 1.3 s).

#include "frame/SplashComandBase.h"
#include "platform/core/Routine.h"

namespace nl {

class LoadSplashComand : public SplashComandBase {
public:
    /// The progress posted so far.
    float jindu = 0;

protected:
    void OnExecute() override;

private:
    static Routine Run(std::shared_ptr<LoadSplashComand> self);
};

}  // namespace nl
