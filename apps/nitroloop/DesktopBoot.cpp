#include "DesktopBoot.h"

#include <cstdlib>
#include <filesystem>

#include "frame/GameFrameEngine.h"
#include "frame/GameManager.h"
#include "platform/content/ContentStore.h"
#include "platform/core/Log.h"
#include "platform/render/Font.h"
#include "sdk/AnalyticsFile.h"
#include "sdk/NimboSdk.h"
#include "sdk/SdkSettings.h"
#include "sdk/desktop/DesktopHost.h"

namespace nl {

namespace fs = std::filesystem;

namespace {

// Where this build made the generated parts (absent in a build without them).
#ifdef NL_GENERATED_CONTENT_DIR
constexpr const char* kBuiltGenerated = NL_GENERATED_CONTENT_DIR;
#else
constexpr const char* kBuiltGenerated = nullptr;
#endif
#ifdef NL_SOUND_CONTENT_DIR
constexpr const char* kBuiltSounds = NL_SOUND_CONTENT_DIR;
#else
constexpr const char* kBuiltSounds = nullptr;
#endif
#ifdef NL_SPRITE_CONTENT_DIR
constexpr const char* kBuiltSprites = NL_SPRITE_CONTENT_DIR;
#else
constexpr const char* kBuiltSprites = nullptr;
#endif

bool HasCatalog(const fs::path& dir) {
    std::error_code ec;
    return fs::exists(dir / "catalog.json", ec);
}

fs::path ExeDir() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path();
}

// A generated part of the content: beside the authored folder, else where this build made it.
// Empty when neither has it.
std::string Part(const fs::path& content, const char* name, const char* built) {
    const fs::path beside = content.parent_path() / name;
    if (HasCatalog(beside)) return beside.string();
    if (built && HasCatalog(built)) return built;
    return "";
}

}  // namespace

std::string DesktopBoot::ContentDir(const std::string& requested) {
    if (!requested.empty()) return requested;
    if (const char* dir = std::getenv("NL_CONTENT_DIR"); dir && *dir) return dir;
    // Beside the executable or in its install prefix; never the working folder.
    const fs::path exe = ExeDir();
    if (!exe.empty()) {
        if (HasCatalog(exe / "content")) return (exe / "content").string();
        const fs::path installed = (exe.parent_path() / "share" / "nitroloop" / "content").lexically_normal();
        if (HasCatalog(installed)) return installed.string();
    }
#ifdef NL_CONTENT_DIR
    return NL_CONTENT_DIR;
#else
    return (exe / "content").string();
#endif
}

bool DesktopBoot::Run(const std::string& dataDir, const std::string& contentDir, Adverts adverts) {
    const std::string content = fs::absolute(ContentDir(contentDir)).lexically_normal().string();
    std::string error;
    if (!ContentStore::Initialize(content, &error)) {
        GameManager::stopReason = "the game's content cannot be read: " + error;
        Log::Error(GameManager::stopReason);
        return false;
    }
    const fs::path root = fs::path(content).lexically_normal();
    const std::string generated = Part(root, "content-generated", kBuiltGenerated);
    if (generated.empty() || !ContentStore::Mount(generated, &error)) {
        Log::Error("the generated levels and cars cannot be read (build the nl_generated_content target, or install the game): " +
                   (generated.empty() ? "no content-generated folder beside " + content : error));
        return false;
    }
    const std::string sounds = Part(root, "content-sounds", kBuiltSounds);
    if (sounds.empty() || !ContentStore::Mount(sounds, &error))
        Log::Warning("the game's sounds cannot be read: " + (sounds.empty() ? "no content-sounds folder beside " + content : error));
    const std::string sprites = Part(root, "content-sprites", kBuiltSprites);
    if (sprites.empty() || !ContentStore::Mount(sprites, &error))
        Log::Warning("the game's sprite atlases cannot be read: " +
                     (sprites.empty() ? "no content-sprites folder beside " + content : error));
    Log::Info("content: " + content);
    // The installed game carries its fonts beside its content.
    Font::AddSearchDir((root.parent_path() / "fonts").string());

    // The SDK layer: analytics to a file beside the saves. The shipped app configuration is the
    // Google Play channel; on the desktop the desktop host plays the phone host's part, so the
    // channel code is the phone's and every answer comes back as a host message. Its built-in
    // resources come from the game's content folder, not the working folder.
    Nimbo::SdkSettings::SetResourcesDir(content + "/Resources");
    Nimbo::AnalyticsFile::SetDataDir(dataDir);
    Nimbo::NimboSdk::SetPersistentDataPath(dataDir);
    Nimbo::DesktopHostOptions host;
    host.dataDir = dataDir;
    host.adverts.draw = adverts.draw;
    host.adverts.autoClose = adverts.autoClose;
    Nimbo::DesktopHost::Install(host);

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
