#pragma once
// Brings the game's services up on the desktop before the first scene: content folders,
// configuration, saved records, languages, sounds and the SDK layer's bindings. (The game's own
// boot scene and its loading view replace this once they exist.)

#include <string>

namespace nl {

class DesktopBoot {
public:
    /// How the desktop host shows adverts: drawn unless headless; closing by themselves when
    /// nobody is there to close them (headless, autopilot).
    struct Adverts {
        bool draw = false;
        bool autoClose = true;
    };
    /// Runs every step; false (with a log line) when the game cannot start (content missing).
    static bool Run(const std::string& dataDir, Adverts adverts);
    /// The authored content folder the game reads.
    static std::string ContentDir();
};

}  // namespace nl
