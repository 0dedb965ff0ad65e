#pragma once
// The game's own start, the same on every platform: it mounts the content (the authored folder
// and the generated levels, sounds and sprites), gives the SDK layer its files (built-in
// resources, analytics, the data folder), lets the platform install the SDK's host, and loads
// the start scene, whose boot object does the rest (GameFrameEngine, GameManager).
// The desktop (DesktopBoot) finds the folders on disk and installs the desktop host; the phone
// (apps/phone) reads the same folders from the APK's assets and installs the JNI host.

#include <functional>
#include <string>

namespace nl {

class GameBoot {
public:
    /// Where the content is, as the content files see it (paths of the FileSource in use).
    struct Content {
        std::string authored;   ///< holds catalog.json and Resources/
        std::string generated;  ///< levels and cars; the game cannot start without them
        std::string sounds;     ///< "" when missing (logged; the game plays silent)
        std::string sprites;    ///< "" when missing (logged)
        std::string fonts;      ///< a font folder shipped with the game ("" for none)
    };
    /// Mounts `content`, sets up the SDK layer's files in `dataDir`, calls `installHost` and
    /// loads the start scene; false (with a log line and GameManager::stopReason) when the game
    /// cannot start.
    static bool Run(const std::string& dataDir, const Content& content, const std::function<void()>& installHost);
};

}  // namespace nl
