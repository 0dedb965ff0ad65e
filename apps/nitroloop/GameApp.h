#pragma once

#include <functional>
#include <string>
// The game's run: data folder, logs, preference store, the window (unless headless) and the
// frame loop, until the window closes or the requested number of races has finished. The same on
// the desktop (main.cpp) and the phone (apps/phone); each gives it its own boot (GameBoot::Run
// with its content places and SDK host).

#include "CommandLine.h"
#include "PlaySession.h"
#include "platform/core/ObjRef.h"
#include "platform/prefs/DataDirLock.h"

namespace nl {

class GameApp {
public:
    /// Mounts the content, installs the SDK's host and loads the start scene (GameBoot::Run);
    /// called once the window, audio and input are up. False when the game cannot start.
    using Boot = std::function<bool(const CommandLine& options)>;
    GameApp(CommandLine options, Boot boot);
    /// Runs the game; returns the process exit code.
    int Run();

private:
    bool Init();
    void Shutdown();
    CommandLine options_;
    Boot boot_;
    ObjRef<PlaySession> flow_;
    DataDirLock dataLock_;  ///< one game per data folder
    bool quitRequested_ = false;  // the SDK layer's exit was asked for
    std::string firstError_;      // the run's first error line: the cause the stop screen names
    int errorListener_ = 0;
    /// The stop screen's text: `reason`, and the run's first error when that is another line.
    std::string StopText(const std::string& reason) const;
};

}  // namespace nl
