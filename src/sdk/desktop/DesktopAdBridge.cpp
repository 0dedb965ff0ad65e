/*
 * Routes banner, interstitial and rewarded video calls to the shared DesktopAdScreen, which
 * reports their events itself. The other advert kinds have no screen, so a request to show one is
 * answered at once with a failure message.
 */
#include "sdk/desktop/DesktopAdBridge.h"

#include <nlohmann/json.hpp>

#include "sdk/google/HostMessages.h"
#include "sdk/google/QLMGoogleCallback.h"
#include "sdk/google/QLMResults.h"

namespace Nimbo {
namespace {

// The message has the same shape as the advert screen's reports, with the scene name as "adId".
void Failed(const char* adType, const std::string& scene) {
    HostMessages::Send(QLMGoogleCallback::kObjectName, "OnAdResult",
                       nlohmann::json{{"adType", adType}, {"eventType", QLMAdResult::AD_EVENT_FAILED}, {"adId", scene}}.dump());
}

}  // namespace

DesktopAdScreen& DesktopAdBridge::Screen() {
    // This has to be asked before Instance() creates the object. The options are then applied to a
    // new screen alone, and a living one keeps its current settings.
    const bool made = !DesktopAdScreen::InstanceIfAny();
    DesktopAdScreen* screen = DesktopAdScreen::Instance();
    if (made) screen->Configure(options_);
    return *screen;
}

void DesktopAdBridge::showBannerAd() { Screen().ShowBanner(); }
void DesktopAdBridge::hideBannerAd() { Screen().HideBanner(); }
void DesktopAdBridge::showInterstitialAd(const std::string& sceneName) { Screen().ShowInterstitial(sceneName); }
// True while no full-screen advert is up, which is when Open would accept a rewarded video.
bool DesktopAdBridge::isRewardFlag() { return Screen().showing() == DesktopAdScreen::Kind::None; }
void DesktopAdBridge::showRewardAd(const std::string& sceneName) { Screen().ShowRewardedVideo(sceneName); }
void DesktopAdBridge::showTemplateAd(const std::string& sceneName) { Failed(QLMAdResult::AD_TYPE_TEMPLATE, sceneName); }
void DesktopAdBridge::showNativeAd(const std::string& sceneName) { Failed(QLMAdResult::AD_TYPE_NATIVE, sceneName); }
void DesktopAdBridge::showPatchAd(const std::string& patchJson) {
    nlohmann::json j = nlohmann::json::parse(patchJson, nullptr, false);
    // Text that does not parse, or that lacks a string "sceneId", still gets its failure answer,
    // with an empty "adId".
    Failed("patch", j.is_object() && j.contains("sceneId") && j["sceneId"].is_string() ? j["sceneId"].get<std::string>() : "");
}
void DesktopAdBridge::showRewardInterstitialAd(const std::string& sceneName) { Failed(QLMAdResult::AD_TYPE_REWARD_INTERS, sceneName); }

}  // namespace Nimbo
