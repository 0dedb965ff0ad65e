#include "GameApp.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <mutex>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <thread>

#include "PlaySession.h"
#include "StopScreen.h"
#include "data/DataMgr.h"
#include "data/MultMgr.h"
#include "frame/GameManager.h"
#include "frame/RepairStation_SceneCtrl.h"  // the repair station scene names it
#include "race/Game_SceneCtrl.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioMixdown.h"
#include "platform/core/DateTime.h"
#include "platform/core/Engine.h"
#include "platform/core/FramePacer.h"
#include "platform/core/GameObject.h"
#include "platform/core/HostFile.h"
#include "platform/core/Log.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Time.h"
#include "platform/desktop/DesktopWindow.h"
#include "platform/desktop/VirtualGamepad.h"
#include "platform/device/DeviceInfo.h"
#include "platform/input/Input.h"
#include "platform/prefs/PrefStore.h"
#include "platform/render/FrameReadout.h"
#include "platform/render/Renderer.h"
#include "race/RaceSounds.h"
#include "sdk/NimboSdk.h"
#include "services/SoundMgr.h"
#include "services/Util.h"
#include "ui/garage/U_Garage.h"
#include "ui/garage/U_GarageUp.h"  // the repair station scene's view
#include "race/RaceTape.h"
#include "race/RaceTapeDeck.h"
#include "ui/race/RaceScreens.h"
#include "world/LevelAssembler.h"
#include "world/WorldComponents.h"
#include "world/TrackRecipe.h"

namespace nl {

GameApp::GameApp(CommandLine options, Boot boot) : options_(std::move(options)), boot_(std::move(boot)) {}

namespace {

// Reads the tried-out track; false with a log line when it cannot be raced.
bool LoadTrack(const std::string& file) {
    HostFile::Result text = HostFile::Read(file);
    if (!text) {
        Log::Error("--track: " + text.error);
        return false;
    }
    std::string error;
    if (!TrackRecipe::FromJson(text.text, file, error)) {
        Log::Error("--track: " + error);
        return false;
    }
    LevelAssembler::recipeOverride = std::move(text.text);
    Log::Info("every level races the track of " + file);
    return true;
}

// The software controller takes its commands from stdin, one a line, on the main thread, before
// the window reads its events. A frame applies commands in order until one would change a button
// or axis that this frame already changed: "press a" and "release a" sent together make a press
// of one frame, which SDL would not see if both were applied between two of its reads.
struct GamepadCommands {
    std::mutex mutex;
    std::deque<std::string> lines;
};
GamepadCommands& PadLines() {
    static GamepadCommands commands;
    return commands;
}

void ApplyGamepadCommands() {
    std::vector<std::string> touched;
    for (;;) {
        std::string line;
        {
            std::lock_guard lock(PadLines().mutex);
            if (PadLines().lines.empty()) return;
            line = PadLines().lines.front();
            std::istringstream words(line);
            std::string verb, target;
            words >> verb >> target;
            if (!target.empty() && std::find(touched.begin(), touched.end(), target) != touched.end()) return;
            if (!target.empty()) touched.push_back(target);
            PadLines().lines.pop_front();
        }
        std::string error;
        if (!VirtualGamepad::Command(line, error)) Log::Warning("--virtual-gamepad: " + error);
    }
}

void ReadGamepadCommands() {
    Engine::AddHook(EnginePhase::Input, [] { ApplyGamepadCommands(); }, -2000);
    std::thread([] {
        std::string line;
        while (std::getline(std::cin, line)) {
            std::lock_guard lock(PadLines().mutex);
            PadLines().lines.push_back(line);
        }
    }).detach();
}

}  // namespace

std::string GameApp::StopText(const std::string& reason) const {
    std::string text = reason;
    if (!firstError_.empty() && firstError_.find(reason) == std::string::npos) text += "\n\nThe first error: " + firstError_;
    return text + "\n\n(" + options_.dataDir + "/log.txt has every line)";
}

bool GameApp::Init() {
    errorListener_ = Log::AddListener([this](LogLevel level, const std::string& text) {
        if (level == LogLevel::Error && firstError_.empty()) firstError_ = text.substr(0, 600);
    });
    std::error_code ec;
    std::filesystem::create_directories(options_.dataDir, ec);
    if (ec) {
        Log::Error("cannot create the data folder '" + options_.dataDir + "': " + ec.message());
        return false;
    }
    // One game per data folder: a second one would overwrite the first one's saves.
    std::string lockError;
    if (!dataLock_.Acquire(options_.dataDir, lockError)) {
        if (dataLock_.inUse())
            Log::Error(lockError + "; this game exits (use --data-dir for a second game)");
        else
            Log::Error(lockError + "; the game cannot save there and exits (use --data-dir for a folder it can write)");
        return false;
    }
    Log::SetFile(options_.dataDir + "/log.txt");
    Log::SetVerbose(options_.verbose);
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    if (options_.dataDir == CommandLine::DefaultDataDir() && !(xdg && *xdg) && !(home && *home))
        Log::Warning("neither HOME nor XDG_DATA_HOME is set: saves, log and analytics go to " + options_.dataDir);
    DeviceInfo::SetDataDir(options_.dataDir);
    if (options_.memoryMb > 0) DeviceInfo::SetSystemMemorySize(options_.memoryMb);
    MultMgr::forcedCode = options_.region;
    if (!options_.commitJournal.empty()) PrefStore::SetCommitJournal(options_.commitJournal);
    PrefStore::Open(options_.dataDir);
    if (!options_.seedGiven) options_.seed = uint32_t(std::random_device{}());
    Util::SetRandomSeed(options_.seed);
    Log::Info("Nitro Loop starting: data folder " + options_.dataDir + ", seed " + std::to_string(options_.seed) +
              (options_.headless ? ", headless" : "") + (options_.autopilot ? ", autopilot" : ""));
    Engine::SetManualClock(options_.fixedDt);
    if (options_.fixedDt) {
        // A fixed-dt run repeats exactly: loads complete in the frame after they were asked for,
        // and the calendar is the run's own.
        Engine::SetWaitForWorkers(true);
        DateTime::SetRunClock(DateTime(2026, 1, 1, 12, 0, 0, 0, DateTimeKind::Utc));
        DataMgr::Instance().now = [] { return std::time_t(DateTime::UtcNow().EpochSeconds()); };
    }
    Engine::SetHeadless(options_.headless);
    if (!options_.recordFile.empty() && !options_.replayFile.empty()) {
        Log::Error("--record and --replay cannot go together");
        return false;
    }
    if (!options_.recordFile.empty()) RaceTapeDeck::Record(options_.recordFile);
    if (!options_.replayFile.empty()) {
        std::string error;
        std::optional<RaceTape> tape = RaceTape::Load(options_.replayFile, error);
        if (!tape) {
            Log::Error("--replay: " + error);
            return false;
        }
        RaceTapeDeck::Play(std::move(*tape), false);
    }
    if (!options_.trackFile.empty() && !LoadTrack(options_.trackFile)) return false;
    if (options_.virtualGamepad && options_.headless) {
        Log::Error("--virtual-gamepad needs the window (it is a controller plugged into it)");
        return false;
    }
    // The SDK layer's exit (the pause menu's Quit) ends the run.
    Nimbo::NimboSdk::SetApplicationQuitHandler([this] { quitRequested_ = true; });

    FrameReadout::Install();
    if (!options_.mixLog.empty()) AudioMixdown::Start();
    if (!options_.fpsLog.empty() && !FrameReadout::OpenLog(options_.fpsLog)) return false;
    if (options_.headless) {
        Renderer::InstallFrameHook();
        AudioDevice::Open(true);
    } else {
        DesktopWindow::Options window;
        window.gles = options_.gles;
        if (!DesktopWindow::Open(window)) {
            Log::Error("the window could not be opened (use --headless without a display)");
            return false;
        }
        DesktopWindow::InstallHooks();
        AudioDevice::Open(false);
        if (options_.virtualGamepad) ReadGamepadCommands();
    }
    // Every level scene carries the race screens; fingers reach them without a window too (the
    // autopilot's presses).
    RaceScreens::Install();
    GameManager::levelSceneHasRace = [] { return Game_SceneCtrl::InstanceIfAny() != nullptr; };
    // The race's crashes, finish and nitro sound through the sound manager, like the screens.
    RaceSounds::playOnce = [](std::string_view name) { SoundMgr::Instance().PlaySoundFX(std::string(name)); };
    RaceSounds::stopMusic = [] { SoundMgr::Instance().StopBGMusic(); };
    RaceSounds::effectsVolume = [] { return SoundMgr::sound_on ? SoundMgr::Instance().soundValue : 0.0f; };
    Input::Install();
    if (!boot_(options_)) return false;

    GameObject* flowObject = GameObject::Create("PlaySession");
    DontDestroyOnLoad(flowObject);
    PlaySession* flow = flowObject->AddComponent<PlaySession>();
    flow->autopilot = options_.autopilot;
    flow->racesWanted = options_.races;
    flow->screenshotDir = options_.screenshotDir;
    flow->f12Dir = options_.dataDir + "/screenshots";
    flow->driveLog = options_.driveLog;
    flow_ = ObjRef<PlaySession>(flow);
    return true;
}

int GameApp::Run() {
    if (!Init()) {
        if (!GameManager::stopReason.empty()) StopScreen::Show(StopText(GameManager::stopReason));
        Shutdown();
        return 1;
    }
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    // Unscaled seconds the boot may take to its first scene (the remote config alone may take 8).
    constexpr float kBootTimeLimit = 45.0f;
    bool sceneReached = false;
    FramePacer pacer;  // real time without a window: nothing else waits for the frame's time
    for (;;) {
        float dt = 1.0f / 60.0f;
        if (!options_.fixedDt) {
            auto now = Clock::now();
            dt = std::chrono::duration<float>(now - last).count();
            last = now;
        }
        Engine::Frame(dt);
        // The boot has a time limit too: a first scene that never comes is said, not waited for.
        if (!sceneReached && (Game_SceneCtrl::InstanceIfAny() || RepairStation_SceneCtrl::Instance)) sceneReached = true;
        if (!sceneReached && !GameManager::sceneLoadFailed && Time::unscaledTime() > kBootTimeLimit)
            GameManager::StopGame("the boot did not reach the first level within " + std::to_string(int(kBootTimeLimit)) + " s");
        if (DesktopWindow::isOpen() && DesktopWindow::quitRequested()) break;
        if (quitRequested_) break;
        if (flow_ && flow_->readyToQuit()) break;
        if (flow_ && flow_->stuck()) {
            Shutdown();
            Log::Error("Nitro Loop stopped: the autopilot cannot go on (see the line above)");
            return 2;
        }
        if (GameManager::bootFailed || (flow_ && flow_->failed())) {
            StopScreen::Show(StopText(GameManager::stopReason.empty() ? "its content cannot be loaded" : GameManager::stopReason));
            Shutdown();
            Log::Error("Nitro Loop stopped: its content cannot be loaded (see the lines above)");
            return 1;
        }
        // A race recorded or replayed with a window keeps to real time (for the hand on the mouse)
        // although each frame advances exactly 1/60 s.
        const bool paced = !options_.fixedDt || !options_.recordFile.empty() || !options_.replayFile.empty();
        if (paced && DesktopWindow::isOpen()) DesktopWindow::WaitForTargetFrameRate();
        else if (!options_.fixedDt) pacer.Wait(DeviceInfo::TargetFrameRate() > 0 ? DeviceInfo::TargetFrameRate() : 60);
    }
    const int races = flow_ ? flow_->racesFinished() : 0;
    const int frames = Time::frameCount();
    Shutdown();
    Log::Info("Nitro Loop stopped after " + std::to_string(frames) + " frames and " + std::to_string(races) +
              " finished races");
    return 0;
}

void GameApp::Shutdown() {
    RaceTapeDeck::WriteUnfinished();
    Log::RemoveListener(errorListener_);
    errorListener_ = 0;
    Nimbo::NimboSdk::SetApplicationQuitHandler(nullptr);
    VirtualGamepad::Disconnect();
    FrameReadout::Uninstall();
    if (AudioMixdown::recording()) {
        AudioMixdown::Stop();
        if (AudioMixdown::Write(options_.mixLog))
            Log::Info("mix of the run in " + options_.mixLog + ": " + AudioMixdown::Describe(AudioMixdown::Levels()));
    }
    PrefStore::Save();
    Engine::Reset();
    AudioDevice::Close();
    if (DesktopWindow::isOpen()) DesktopWindow::Close();
    PrefStore::Close();
    dataLock_.Release();
}

}  // namespace nl
