#pragma once
// Base of every scene's controller: registers the scene camera with the user interface when
// created, and joins two signals (resources ready, loading animation finished) into one
// GameInitCompleted call.

#include <functional>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/ObjRef.h"

namespace nl {

class BaseSceneCtrl : public Behaviour {
public:
    /// The object of the scene's main camera.
    ObjRef<GameObject> baseCamera;
    bool initCompleted = false;                    ///< the scene's resources are ready
    bool loadingConnectingFalseComplete = false;   ///< the loading animation has finished
    bool hasGameInitCompleted = false;             ///< GameInitCompleted has run

    /// Puts a scene camera on the UI manager's overlay camera stack; bound by the UI layer.
    static inline std::function<void(GameObject* camera)> cameraRegistrar;

    /// The creation hook: registers `baseCamera`.
    void Awake() override;
    /// Marks the resources ready and runs the join.
    virtual void InitResCompleted();
    /// Marks the loading animation finished and runs the join.
    void OnLoadingConnectingFalseComplete_Event();
    /// Runs the join without marking anything.
    void CheckGameInitCompleted();
    /// The join's action, called once when both signals have arrived; empty here.
    virtual void GameInitCompleted() {}
};

NL_COMPONENT_ANCHOR(BaseSceneCtrl);

}  // namespace nl
