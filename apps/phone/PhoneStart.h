#pragma once
// The game's start on a phone, called by SDL_main when SDL's Android activity has made the window's
// surface: the log to logcat, the data folder in the app's internal storage, content from the
// APK's assets, and the JNI host and device facts in place of the desktop's; then the same run and
// boot as the desktop (GameApp, GameBoot).

namespace nl {

class PhoneStart {
public:
    /// `argv[0]` is the activity's program name; the rest are the game's options (CommandLine).
    /// Answers the run's exit code.
    static int Run(int argc, char** argv);
};

}  // namespace nl
