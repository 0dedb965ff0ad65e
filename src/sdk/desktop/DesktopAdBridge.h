#pragma once
// The desktop build's ad bridge: banner, interstitial and rewarded video are screens of the game
// (DesktopAdScreen); the desktop has no native, template, patch or rewarded-interstitial adverts,
// so their flags read false and showing one answers "onAdFailed".

#include "sdk/desktop/DesktopAdScreen.h"
#include "sdk/google/AdBridgeHost.h"

namespace Nimbo {

class DesktopAdBridge : public AdBridgeHost {
public:
    explicit DesktopAdBridge(DesktopAdScreen::Options options) : options_(options) {}

    void showBannerAd() override;
    void hideBannerAd() override;
    void showInterstitialAd(const std::string& sceneName) override;
    bool isRewardFlag() override;
    void showRewardAd(const std::string& sceneName) override;
    bool isTemplateFlag() override { return false; }
    void showTemplateAd(const std::string& sceneName) override;
    void hideTemplateAd() override {}
    bool isNativeFlag() override { return false; }
    void showNativeAd(const std::string& sceneName) override;
    void hideNativeAd() override {}
    bool getPatchFlag() override { return false; }
    void showPatchAd(const std::string& patchJson) override;
    void hidePatchAd() override {}
    void showRewardInterstitialAd(const std::string& sceneName) override;
    bool isRewardIntersFlag() override { return false; }

    /// The advert screen (made on first use, again after an engine reset).
    DesktopAdScreen& Screen();

private:
    DesktopAdScreen::Options options_;
};

}  // namespace Nimbo
