/*
 * Registers the component with its camera field; its start hands the scene switch to SceneMgr with
 * an empty callback.
 */
#include "frame/LoadingScene.h"

#include "frame/SceneMgr.h"
#include "platform/content/ComponentRegistry.h"

namespace nl {

NL_REGISTER_COMPONENT(LoadingScene, "LoadingScene", .Field("baseCamera", &LoadingScene::baseCamera));

void LoadingScene::Start() { SceneMgr::Instance().LoadSceneAsync(kGameScene, [] {}, LoadSceneMode::Single, true); }

}  // namespace nl
