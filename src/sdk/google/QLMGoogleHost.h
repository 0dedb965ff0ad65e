#pragma once
// Where the platform puts the two host objects of the Google channel before the SDK is first used:
// the host activity (on a phone the engine's current activity) and the ad bridge (on a phone
// AdBridge.getInstance()). The Android build installs JNI forms; the desktop build installs the
// desktop host (sdk/desktop/DesktopHost).

#include <memory>

#include "sdk/google/AdBridgeHost.h"
#include "sdk/google/VexaPlayerHost.h"

namespace Nimbo {

class QLMGoogleHost {
public:
    /// Installs (or, with nullptrs, removes) the host objects. Main thread, before the SDK's first use.
    static void Install(std::shared_ptr<VexaPlayerHost> activity, std::shared_ptr<AdBridgeHost> adBridge);
    /// The host activity, or nullptr while none is installed.
    static std::shared_ptr<VexaPlayerHost> CurrentActivity();
    /// The ad bridge, or nullptr while none is installed.
    static std::shared_ptr<AdBridgeHost> AdBridgeInstance();
};

}  // namespace Nimbo
