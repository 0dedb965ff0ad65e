#include "GameBoot.h"

#include "frame/GameFrameEngine.h"
#include "frame/GameManager.h"
#include "platform/content/ContentStore.h"
#include "platform/core/Log.h"
#include "platform/render/Font.h"
#include "sdk/AnalyticsFile.h"
#include "sdk/NimboSdk.h"
#include "sdk/SdkSettings.h"

namespace nl {

bool GameBoot::Run(const std::string& dataDir, const Content& content, const std::function<void()>& installHost) {
    std::string error;
    if (!ContentStore::Initialize(content.authored, &error)) {
        GameManager::stopReason = "the game's content cannot be read: " + error;
        Log::Error(GameManager::stopReason);
        return false;
    }
    if (content.generated.empty() || !ContentStore::Mount(content.generated, &error)) {
        Log::Error("the generated levels and cars cannot be read (build the nl_generated_content target, or install the game): " +
                   (content.generated.empty() ? "no content-generated folder beside " + content.authored : error));
        return false;
    }
    if (content.sounds.empty() || !ContentStore::Mount(content.sounds, &error))
        Log::Warning("the game's sounds cannot be read: " +
                     (content.sounds.empty() ? "no content-sounds folder beside " + content.authored : error));
    if (content.sprites.empty() || !ContentStore::Mount(content.sprites, &error))
        Log::Warning("the game's sprite atlases cannot be read: " +
                     (content.sprites.empty() ? "no content-sprites folder beside " + content.authored : error));
    Log::Info("content: " + content.authored);
    if (!content.fonts.empty()) Font::AddSearchDir(content.fonts);

    // The SDK layer: analytics to a file beside the saves; its built-in resources come from the
    // game's content, not the working folder. The shipped app configuration is the Google Play
    // channel, whose host the platform installs (the phone's JNI host, or the desktop host that
    // plays its part), so every answer comes back as a host message.
    Nimbo::SdkSettings::SetResourcesDir(content.authored + "/Resources");
    Nimbo::AnalyticsFile::SetDataDir(dataDir);
    Nimbo::NimboSdk::SetPersistentDataPath(dataDir);
    installHost();

    // The start scene: its boot object runs the game's boot from here on.
    ContentHandle start = ContentStore::LoadSceneAsync(GameFrameEngine::kStartScene, LoadSceneMode::Single, true);
    start.WaitForCompletion();
    if (start.Status() != AsyncOperationStatus::Succeeded) {
        GameManager::stopReason = std::string("the start scene ") + GameFrameEngine::kStartScene + " cannot be loaded: " +
                                  start.OperationException();
        Log::Error(GameManager::stopReason);
        return false;
    }
    if (!GameFrameEngine::Tr) {
        GameManager::stopReason = std::string("the start scene ") + GameFrameEngine::kStartScene +
                                  " holds no boot object (GameFrameEngine); its file is damaged and the game cannot start";
        Log::Error(GameManager::stopReason);
        return false;
    }
    return true;
}

}  // namespace nl
