#pragma once
// The audio output on SDL2_mixer. Without a device (CI, `--headless`, no sound card) everything
// plays silently: sources still play for the length of their clips.

namespace nl {

class AudioDevice {
public:
    /// Opens the output (44.1 kHz stereo, 32 channels); with `silent` it opens nothing.
    /// False (and a log line) when no device could be opened: silent mode.
    static bool Open(bool silent = false);
    static void Close();
    /// True while a real device plays.
    static bool isOpen();
    /// Counts opened devices, so clips know when their mixer copy is stale.
    static unsigned generation();
};

}  // namespace nl
