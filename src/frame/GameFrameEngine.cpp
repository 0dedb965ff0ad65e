/*
 * Boots the game once per object, filling the static Tr before InitAwake, which skips parenting
 * the managers when Tr is empty.
 */
#include "frame/GameFrameEngine.h"

#include "frame/GameManager.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "services/Util.h"

namespace nl {

NL_REGISTER_COMPONENT(GameFrameEngine, "GameFrameEngine", );

void GameFrameEngine::Awake() {
    Log::Debug("++[GameFrameEngine]++");
    if (isDontAwake) return;
    isDontAwake = true;
    gameObject().SetName("GameFrameEngine");
    Tr = ObjRef<Transform>(&transform());
    transform().SetPosition(Vec3(0));
    versionRandomCode = Util::VersionRandomCode(8);

    GameManager* gm = GameObject::FindObjectOfType<GameManager>(true);
    if (!gm) gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
    gm->InitAwake();
    // InitAwake has put the manager and SDK nodes under this one, so they stay with it through
    // single-mode loads.
    DontDestroyOnLoad(&gameObject());
}

}  // namespace nl
