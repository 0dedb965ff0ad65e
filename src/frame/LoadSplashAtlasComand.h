#pragma once
// The boot's second load step: "Game resources loading ......2" while the sprite-atlas source
// loads; hands it to the atlas manager, posts progress 1 and completes 0.25 s later. An atlas
// source that never arrives holds the queue (the loader logs why).

#include "frame/SplashComandBase.h"
#include "platform/core/Routine.h"

namespace nl {

class LoadSplashAtlasComand : public SplashComandBase {
public:
    /// Address of the sprite-atlas source asset.
    static constexpr const char* kAtlasSourceAddress = "Assets/QR7740/SORes/SOassets/SOAtlasSource.asset";

protected:
    void OnExecute() override;

private:
    static Routine FinishAfterPause(std::shared_ptr<LoadSplashAtlasComand> self);
};

}  // namespace nl
