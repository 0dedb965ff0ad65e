#pragma once
// The Google channel's handle on the host's ad bridge. An error the host raises is caught and
// written to the error log; the call then answers false (flags) or nothing. Without an installed
// bridge every call does the same.

#include <memory>
#include <string>

#include "sdk/google/AdBridgeHost.h"

namespace Nimbo {

class QLMAdBridge {
public:
    explicit QLMAdBridge(std::shared_ptr<AdBridgeHost> bridge);

    void showBannerAd();
    void hideBannerAd();
    void showInterstitialAd(const std::string& sceneName);
    bool isRewardFlag();
    void showRewardAd(const std::string& sceneName);
    bool isTemplateFlag();
    void showTemplateAd(const std::string& sceneName);
    void hideTemplateAd();
    bool isNativeFlag();
    void showNativeAd(const std::string& sceneName);
    void hideNativeAd();
    bool getPatchFlag();
    void showPatchAd(const std::string& patchJson);
    void hidePatchAd();
    void showRewardInterstitialAd(const std::string& sceneName);
    bool isRewardIntersFlag();

private:
    /// Runs `call` on the bridge; false when there is none or it raised.
    template <class F>
    bool Guard(const char* method, F&& call);
    std::shared_ptr<AdBridgeHost> bridge_;
};

}  // namespace Nimbo
