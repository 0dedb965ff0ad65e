#pragma once
// Controller of a level scene.

#include "frame/BaseSceneCtrl.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Routine.h"

namespace nl {

class Main_SceneCtrl : public BaseSceneCtrl {
public:
    /// The last controller created (reads null once it is destroyed).
    static inline ObjRef<Main_SceneCtrl> Instance;

    /// Registers the camera, sets Instance, and calls GameInitCompleted after 5 s.
    void Awake() override;
    /// Sets the game state to Ingame_LoadingNextLevel unless it already is.
    void NextLevel();
    /// Sets the game state to Ingame_Playing.
    void StartGame();
    /// Activates the object of `baseCamera`.
    void ShowScene();
    /// Does nothing.
    void OnCompleteLevel() {}
    /// Does nothing.
    void ActiveDrivers() {}
    /// Does nothing.
    void SpawnPlayer() {}

private:
    static Routine DelayedInit(Main_SceneCtrl* self);
};

NL_COMPONENT_ANCHOR(Main_SceneCtrl);

}  // namespace nl
