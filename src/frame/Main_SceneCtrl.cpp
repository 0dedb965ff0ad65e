/*
 * Wires a level scene into the game: Awake runs the base setup, publishes Instance and starts the
 * delayed initialisation. The remaining methods forward state changes to GameManager or switch on
 * the camera.
 */
#include "frame/Main_SceneCtrl.h"

#include "frame/GameManager.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/GameObject.h"

namespace nl {

NL_REGISTER_COMPONENT(Main_SceneCtrl, "Main_SceneCtrl", .Field("baseCamera", &Main_SceneCtrl::baseCamera));

void Main_SceneCtrl::Awake() {
    BaseSceneCtrl::Awake();
    Instance = ObjRef<Main_SceneCtrl>(this);
    StartCoroutine(DelayedInit(this));
}

Routine Main_SceneCtrl::DelayedInit(Main_SceneCtrl* self) {
    // GameInitCompleted therefore runs well after Awake, not during scene setup.
    co_await Seconds{5};
    self->GameInitCompleted();  // the routine stops with its behaviour, so `self` is alive here
}

void Main_SceneCtrl::NextLevel() {
    GameManager* gm = GameManager::Instance();
    if (gm->currentState != IngameState::Ingame_LoadingNextLevel) gm->currentState = IngameState::Ingame_LoadingNextLevel;
}

void Main_SceneCtrl::StartGame() { GameManager::Instance()->currentState = IngameState::Ingame_Playing; }

void Main_SceneCtrl::ShowScene() {
    // A scene with no camera assigned is left unchanged.
    if (baseCamera) baseCamera->SetActive(true);
}

}  // namespace nl
