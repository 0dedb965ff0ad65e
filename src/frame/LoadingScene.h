#pragma once
// Controller of the loading scene: on its first frame it loads the game scene.

#include "frame/BaseSceneCtrl.h"
#include "platform/content/ComponentRegistry.h"

namespace nl {

class LoadingScene : public BaseSceneCtrl {
public:
    /// Address of the scene it loads.
    static constexpr const char* kGameScene = "Assets/QR7740/Scenes/Game.scene";
    /// Starts the managed load of the game scene in single mode with activation.
    void Start() override;
};

NL_COMPONENT_ANCHOR(LoadingScene);

}  // namespace nl
