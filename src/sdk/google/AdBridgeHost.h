#pragma once
// The host's ad bridge (on a phone the singleton of "com.tandem.sdk.vexa.helper.AdBridge"): every
// advert method of the Google channel. Show calls return at once; the advert's events come back
// as OnAdResult messages to "(unsdk_callback)" ({"adType", "eventType", "adId"}). A host may raise
// an error from any call; QLMAdBridge catches it.
//
// The desktop build plays the part itself (sdk/desktop/DesktopAdBridge).

#include <string>

namespace Nimbo {

class AdBridgeHost {
public:
    virtual ~AdBridgeHost() = default;

    virtual void showBannerAd() = 0;
    virtual void hideBannerAd() = 0;
    virtual void showInterstitialAd(const std::string& sceneName) = 0;
    /// A rewarded video is ready.
    virtual bool isRewardFlag() = 0;
    virtual void showRewardAd(const std::string& sceneName) = 0;
    virtual bool isTemplateFlag() = 0;
    virtual void showTemplateAd(const std::string& sceneName) = 0;
    virtual void hideTemplateAd() = 0;
    virtual bool isNativeFlag() = 0;
    virtual void showNativeAd(const std::string& sceneName) = 0;
    virtual void hideNativeAd() = 0;
    virtual bool getPatchFlag() = 0;
    /// JSON: sceneId, type, width, height, posx, posy (percent of the screen, origin bottom left).
    virtual void showPatchAd(const std::string& patchJson) = 0;
    virtual void hidePatchAd() = 0;
    virtual void showRewardInterstitialAd(const std::string& sceneName) = 0;
    virtual bool isRewardIntersFlag() = 0;
};

}  // namespace Nimbo
