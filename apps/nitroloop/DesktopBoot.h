#pragma once
// The desktop launcher's part before the game's own boot: it finds the content, mounts it, gives
// the SDK layer its files (built-in resources, analytics, the data folder), installs the desktop
// host that plays the phone host's part, and loads the start scene, whose boot object does the
// rest (GameFrameEngine, GameManager).
//
// Content is a folder holding catalog.json (the authored content), with the build's generated
// parts beside it: "content-generated" (levels, cars), "content-sounds" and "content-sprites".
// It is looked for, first found wins:
//   --content-dir DIR, or NL_CONTENT_DIR     as given
//   <exe folder>/content                     a game unpacked into one folder
//   <exe folder>/../share/nitroloop/content  an installed game (cmake --install)
//   the source tree's content/               a game run from its build folder
// Generated parts missing beside it are taken from the build folder that made this executable.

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
    /// Mounts the content, sets up the SDK layer's files and host, and loads the start scene;
    /// false (with a log line) when the game cannot start. `contentDir` may be empty.
    static bool Run(const std::string& dataDir, const std::string& contentDir, Adverts adverts);
    /// The authored content folder the game reads (`requested` when given).
    static std::string ContentDir(const std::string& requested = "");
};

}  // namespace nl
