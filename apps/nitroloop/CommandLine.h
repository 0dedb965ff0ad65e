#pragma once
// The game executable's command line.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace nl {

struct CommandLine {
    bool headless = false;      ///< no window, no audio device; the whole game still runs
    bool autopilot = false;     ///< the game plays itself
    int races = 0;              ///< quit after this many finished races (0: never)
    std::string dataDir;        ///< prefs.db, log.txt and analytics.jsonl live here
    uint32_t seed = 0;          ///< random seed (0: from the clock)
    bool seedGiven = false;
    bool fixedDt = false;       ///< frames advance by exactly 1/60 s as fast as possible
    std::string screenshotDir;  ///< where F12 and the autopilot save PNG screenshots
    std::string trackFile;      ///< a track recipe raced instead of the saved level's track
    bool driveLog = false;      ///< log the player's car twice a second while racing
    bool verbose = false;       ///< debug lines on the terminal too (they always go to log.txt)
    bool virtualGamepad = false;  ///< a software controller driven by commands on stdin
    bool gles = false;          ///< an OpenGL ES 3.0 context instead of desktop OpenGL 3.3
    std::string contentDir;     ///< the authored content folder (empty: found beside the executable)
    std::string commitJournal;  ///< a journal of every save's commit (for the kill trials)
    std::string recordFile;     ///< write the first race's tape here (RaceTapeDeck); implies fixedDt
    std::string replayFile;     ///< play the first race from this tape; implies fixedDt
    std::string mixLog;         ///< WAV of the run's sound mix (its level is logged at the end)
    std::string fpsLog;         ///< CSV of every frame's time, main-thread time and GPU wait
    int memoryMb = 0;           ///< the device's memory as the boot reads it (0: the machine's own)
    std::string region;         ///< a region code (US, TH, BR, ...) in place of the locale's ("" for none)
    bool help = false;

    /// Parses argv; on a bad argument returns nullopt and sets `error`.
    static std::optional<CommandLine> Parse(const std::vector<std::string>& args, std::string& error);
    /// The usage text printed by --help and after a bad argument.
    static const char* Usage();
    /// The default data folder: $XDG_DATA_HOME/nitroloop, else ~/.local/share/nitroloop.
    static std::string DefaultDataDir();
};

}  // namespace nl
