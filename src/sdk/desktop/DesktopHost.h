#pragma once
// The desktop build plays the phone host's part: it installs the desktop host activity and ad
// bridge as the Google channel's host objects and registers the channel, so the desktop runs the
// same channel code as the phone, answered only through host messages.

#include <string>

#include "sdk/desktop/DesktopAdScreen.h"

namespace Nimbo {

struct DesktopHostOptions {
    std::string dataDir;             ///< the game's data folder
    std::string packsDir;            ///< where asset packs are found ("" = dataDir/asset_packs)
    DesktopAdScreen::Options adverts;
};

class DesktopHost {
public:
    /// Installs the host objects and registers "Nimbo.QLMGoogleSdk". Before the SDK's first use.
    static void Install(const DesktopHostOptions& options);
    /// Removes them again (tests).
    static void Uninstall();
};

}  // namespace Nimbo
