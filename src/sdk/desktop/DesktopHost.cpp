/*
 * Puts a desktop player and ad bridge in place as the host objects, then registers the Google
 * channel that calls them. Uninstall clears both hosts and takes the channel's class name out of
 * the registry.
 */
#include "sdk/desktop/DesktopHost.h"

#include <memory>

#include "platform/core/Log.h"
#include "sdk/NimboClass.h"
#include "sdk/desktop/DesktopAdBridge.h"
#include "sdk/desktop/DesktopVexaPlayer.h"
#include "sdk/google/QLMGoogleHost.h"
#include "sdk/google/QLMGoogleSdk.h"

namespace Nimbo {

void DesktopHost::Install(const DesktopHostOptions& options) {
    QLMGoogleHost::Install(std::make_shared<DesktopVexaPlayer>(options.dataDir, options.packsDir),
                           std::make_shared<DesktopAdBridge>(options.adverts));
    // A screen that already exists gets the new options here; without one this step is skipped.
    if (DesktopAdScreen* screen = DesktopAdScreen::InstanceIfAny()) screen->Configure(options.adverts);
    QLMGoogleSdk::Register();
    nl::Log::Info(std::string("desktop host installed for the Google Play channel (adverts ") +
                  (options.adverts.draw ? "drawn" : "not drawn") + (options.adverts.autoClose ? ", closing by themselves)" : ")"));
}

void DesktopHost::Uninstall() {
    QLMGoogleHost::Install(nullptr, nullptr);
    SdkClassRegistry::Unregister(QLMGoogleSdk::kClassName);
}

}  // namespace Nimbo
