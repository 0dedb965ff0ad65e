#include "PhoneStart.h"

#include <memory>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "GameApp.h"
#include "GameBoot.h"
#include "PhoneSystem.h"
#include "platform/android/AndroidDeviceFacts.h"
#include "platform/android/ApkAssetSource.h"
#include "platform/android/LogcatSink.h"
#include "platform/core/ContentFiles.h"
#include "platform/core/Log.h"
#include "sdk/android/AndroidHostBridge.h"

namespace nl {

int PhoneStart::Run(int argc, char** argv) {
    PhoneSystem::InstallLog();
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i] ? argv[i] : "");
    std::string error;
    const std::string storage = PhoneSystem::InternalStorage(args, error);
    if (storage.empty()) {
        Log::Error("Nitro Loop cannot start: " + error);
        LogcatSink::Remove();
        return 1;
    }
    std::optional<CommandLine> options = CommandLine::Parse(args, error);
    if (!options) {
        Log::Error("Nitro Loop cannot start: " + error);
        LogcatSink::Remove();
        return 2;
    }
    // The phone's saves live in the app's own storage and its content in the APK: options that
    // name other folders do not apply.
    if (options->dataDir != CommandLine::DefaultDataDir() || !options->contentDir.empty())
        Log::Warning("the phone keeps its data in " + storage + " and reads its content from the APK: --data-dir and --content-dir are left out");
    options->dataDir = storage;
    options->contentDir.clear();
#ifdef __ANDROID__
    options->gles = true;  // the phones' renderer path
#endif

    // The content folders are packaged under the names an installed desktop game uses, as
    // relative paths in the APK's assets.
    ContentFiles::SetSource(std::make_shared<ApkAssetSource>());
    GameApp app(*options, [](const CommandLine& run) {
        // Locale, memory, safe area and vibrator through the activity, before the boot reads them.
        AndroidDeviceFacts::Apply();
        GameBoot::Content content;
        content.authored = "content";
        content.generated = "content-generated";
        content.sounds = "content-sounds";
        content.sprites = "content-sprites";
        return GameBoot::Run(run.dataDir, content, [] {
            if (!Nimbo::AndroidHostBridge::Install())
                Log::Error("the phone's host is not reachable (no activity in EnginePlayer.currentActivity): "
                           "sign-in, the store and adverts are off");
        });
    });
    const int code = app.Run();
    ContentFiles::SetSource(nullptr);
    LogcatSink::Remove();
    return code;
}

}  // namespace nl
