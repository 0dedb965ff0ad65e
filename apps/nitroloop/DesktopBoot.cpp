#include "DesktopBoot.h"

#include <cstdlib>
#include <filesystem>

#include "GameBoot.h"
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
    const fs::path root = fs::path(content).lexically_normal();
    GameBoot::Content places;
    places.authored = content;
    places.generated = Part(root, "content-generated", kBuiltGenerated);
    places.sounds = Part(root, "content-sounds", kBuiltSounds);
    places.sprites = Part(root, "content-sprites", kBuiltSprites);
    // The installed game carries its fonts beside its content.
    places.fonts = (root.parent_path() / "fonts").string();
    // On the desktop the desktop host plays the phone host's part.
    return GameBoot::Run(dataDir, places, [&] {
        Nimbo::DesktopHostOptions host;
        host.dataDir = dataDir;
        host.adverts.draw = adverts.draw;
        host.adverts.autoClose = adverts.autoClose;
        Nimbo::DesktopHost::Install(host);
    });
}

}  // namespace nl
