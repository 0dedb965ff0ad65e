#pragma once

#include <string>
// The game's run: data folder, logs, preference store, the window (unless headless) and the
// frame loop, until the window closes or the requested number of races has finished.

#include "CommandLine.h"
#include "PlaySession.h"
#include "platform/core/ObjRef.h"
#include "platform/prefs/DataDirLock.h"

namespace nl {

class GameApp {
public:
    explicit GameApp(CommandLine options);
    /// Runs the game; returns the process exit code.
    int Run();

private:
    bool Init();
    void Shutdown();
    CommandLine options_;
    ObjRef<PlaySession> flow_;
    DataDirLock dataLock_;  ///< one game per data folder
    bool quitRequested_ = false;  // the SDK layer's exit was asked for
    std::string firstError_;      // the run's first error line: the cause the stop screen names
    int errorListener_ = 0;
    /// The stop screen's text: `reason`, and the run's first error when that is another line.
    std::string StopText(const std::string& reason) const;
};

}  // namespace nl
