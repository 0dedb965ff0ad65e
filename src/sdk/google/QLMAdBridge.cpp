/*
 * Passes ad calls to the host through one private template, so the test for a bridge, the catching
 * of errors and the logging exist in one place. Each public method wraps its host call in a lambda
 * and gives its own name for the log. Show and hide methods drop the outcome, while flag methods
 * hand the host's answer to the caller. The only state is the shared bridge pointer set at
 * construction.
 */
#include "sdk/google/QLMAdBridge.h"

#include <exception>

#include "platform/core/Log.h"

namespace Nimbo {

QLMAdBridge::QLMAdBridge(std::shared_ptr<AdBridgeHost> bridge) : bridge_(std::move(bridge)) {}

// The callable must return bool, which is why the lambdas around void host calls end in `return
// true`. It runs before Guard returns, so lambdas may capture their caller's arguments by
// reference.
template <class F>
bool QLMAdBridge::Guard(const char* method, F&& call) {
    if (!bridge_) {
        nl::Log::Error(std::string("[QLMAdBridge] no ad bridge: ") + method + " is not sent");
        return false;
    }
    // Errors end here, so callers need no try block. The second handler takes whatever does not
    // derive from std::exception and has no text to log.
    try {
        return call(*bridge_);
    } catch (const std::exception& e) {
        nl::Log::Error(std::string("[QLMAdBridge] ") + method + " failed: " + e.what());
    } catch (...) {
        nl::Log::Error(std::string("[QLMAdBridge] ") + method + " failed");
    }
    return false;
}

void QLMAdBridge::showBannerAd() { Guard("showBannerAd", [](AdBridgeHost& b) { b.showBannerAd(); return true; }); }
void QLMAdBridge::hideBannerAd() { Guard("hideBannerAd", [](AdBridgeHost& b) { b.hideBannerAd(); return true; }); }
void QLMAdBridge::showInterstitialAd(const std::string& s) {
    Guard("showInterstitialAd", [&](AdBridgeHost& b) { b.showInterstitialAd(s); return true; });
}
// False has two meanings for a flag: the host said no, or the call could not be made. Only the
// error log tells them apart.
bool QLMAdBridge::isRewardFlag() { return Guard("isRewardFlag", [](AdBridgeHost& b) { return b.isRewardFlag(); }); }
void QLMAdBridge::showRewardAd(const std::string& s) { Guard("showRewardAd", [&](AdBridgeHost& b) { b.showRewardAd(s); return true; }); }
bool QLMAdBridge::isTemplateFlag() { return Guard("isTemplateFlag", [](AdBridgeHost& b) { return b.isTemplateFlag(); }); }
void QLMAdBridge::showTemplateAd(const std::string& s) {
    Guard("showTemplateAd", [&](AdBridgeHost& b) { b.showTemplateAd(s); return true; });
}
void QLMAdBridge::hideTemplateAd() { Guard("hideTemplateAd", [](AdBridgeHost& b) { b.hideTemplateAd(); return true; }); }
bool QLMAdBridge::isNativeFlag() { return Guard("isNativeFlag", [](AdBridgeHost& b) { return b.isNativeFlag(); }); }
void QLMAdBridge::showNativeAd(const std::string& s) { Guard("showNativeAd", [&](AdBridgeHost& b) { b.showNativeAd(s); return true; }); }
void QLMAdBridge::hideNativeAd() { Guard("hideNativeAd", [](AdBridgeHost& b) { b.hideNativeAd(); return true; }); }
bool QLMAdBridge::getPatchFlag() { return Guard("getPatchFlag", [](AdBridgeHost& b) { return b.getPatchFlag(); }); }
void QLMAdBridge::showPatchAd(const std::string& j) { Guard("showPatchAd", [&](AdBridgeHost& b) { b.showPatchAd(j); return true; }); }
void QLMAdBridge::hidePatchAd() { Guard("hidePatchAd", [](AdBridgeHost& b) { b.hidePatchAd(); return true; }); }
void QLMAdBridge::showRewardInterstitialAd(const std::string& s) {
    Guard("showRewardInterstitialAd", [&](AdBridgeHost& b) { b.showRewardInterstitialAd(s); return true; });
}
bool QLMAdBridge::isRewardIntersFlag() { return Guard("isRewardIntersFlag", [](AdBridgeHost& b) { return b.isRewardIntersFlag(); }); }

}  // namespace Nimbo
