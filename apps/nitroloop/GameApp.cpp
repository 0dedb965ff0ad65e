#include "GameApp.h"

#include <chrono>
#include <filesystem>
#include <random>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/device/DeviceInfo.h"
#include "platform/prefs/PrefStore.h"

namespace nl {

GameApp::GameApp(CommandLine options) : options_(std::move(options)) {}

bool GameApp::Init() {
    std::error_code ec;
    std::filesystem::create_directories(options_.dataDir, ec);
    if (ec) {
        Log::Error("cannot create the data folder '" + options_.dataDir + "': " + ec.message());
        return false;
    }
    Log::SetFile(options_.dataDir + "/log.txt");
    DeviceInfo::SetDataDir(options_.dataDir);
    PrefStore::Open(options_.dataDir);
    if (!options_.seedGiven) options_.seed = uint32_t(std::random_device{}());
    Log::Info("Nitro Loop starting: data folder " + options_.dataDir + ", seed " + std::to_string(options_.seed) +
              (options_.headless ? ", headless" : "") + (options_.autopilot ? ", autopilot" : ""));
    Engine::SetManualClock(options_.fixedDt);
    return true;
}

int GameApp::Run() {
    if (!Init()) return 1;
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    bool quit = false;
    while (!quit) {
        float dt = 1.0f / 60.0f;
        if (!options_.fixedDt) {
            auto now = Clock::now();
            dt = std::chrono::duration<float>(now - last).count();
            last = now;
        }
        Engine::Frame(dt);
        quit = true;  // nothing to play yet: the boot scene joins here
    }
    PrefStore::Save();
    Log::Info("Nitro Loop stopped after " + std::to_string(Time::frameCount()) + " frames");
    return 0;
}

}  // namespace nl
