/*
 * Forwards each call of the Google channel to the host activity it was built with. Every method
 * first goes through Call, which logs the method name and returns the host or null; the method
 * then passes its arguments on unchanged, or falls back when there is no host. Replies to requests
 * do not come back through this class, only the direct results of the getters do.
 */
#include "sdk/google/AndroidVexaPlayerInstance.h"

#include "platform/core/Log.h"
#include "sdk/NimboSdk.h"

namespace Nimbo {

// Shares ownership, so the host lives at least as long as this object. A null host is accepted and
// dealt with on each call.
AndroidVexaPlayerInstance::AndroidVexaPlayerInstance(std::shared_ptr<VexaPlayerHost> activity) : activity_(std::move(activity)) {}

// The flag only picks the wording of the log line; whether a result is returned is up to the
// calling method.
VexaPlayerHost* AndroidVexaPlayerInstance::Call(const char* method, bool returns) {
    // Logged before the host is entered, so the call is on record even if the host then throws.
    NimboSdk::Log(std::string("[AndroidVexaPlayerInstance] ") + (returns ? "CallReturn methodName:" : "Call methodName:") + method);
    if (!activity_) nl::Log::Error(std::string("[AndroidVexaPlayerInstance] no host activity: ") + method + " is not sent");
    // A borrowed pointer, meant for use within the calling method; activity_ keeps its target
    // alive.
    return activity_.get();
}

// Pattern for calls without a result: with no host, Call has already written the error and nothing
// more happens.
void AndroidVexaPlayerInstance::login() { if (auto* h = Call("login", false)) h->login(); }
// Only the method name is logged, not the payment text. The same holds for the arguments of the
// other calls.
void AndroidVexaPlayerInstance::pay(const std::string& payJson) { if (auto* h = Call("pay", false)) h->pay(payJson); }
void AndroidVexaPlayerInstance::reqProductInfo() { if (auto* h = Call("reqProductInfo", false)) h->reqProductInfo(); }
std::optional<std::string> AndroidVexaPlayerInstance::getProductInfo() {
    auto* h = Call("getProductInfo", true);
    // Without a host the answer is nullopt, the same as from a host that has no products, so a
    // caller cannot tell the two apart except by the log.
    return h ? h->getProductInfo() : std::nullopt;
}
void AndroidVexaPlayerInstance::reqSubStatus() { if (auto* h = Call("reqSubStatus", false)) h->reqSubStatus(); }
std::optional<std::string> AndroidVexaPlayerInstance::getAllSubInfo() {
    auto* h = Call("getAllSubInfo", true);
    return h ? h->getAllSubInfo() : std::nullopt;
}
void AndroidVexaPlayerInstance::showReviewAlert() { if (auto* h = Call("showReviewAlert", false)) h->showReviewAlert(); }
void AndroidVexaPlayerInstance::startAppStore(const std::string& packageId) {
    if (auto* h = Call("startAppStore", false)) h->startAppStore(packageId);
}
void AndroidVexaPlayerInstance::track(const std::string& eventJson) { if (auto* h = Call("track", false)) h->track(eventJson); }
void AndroidVexaPlayerInstance::trackUserSet(const std::string& propertyJson) {
    if (auto* h = Call("trackUserSet", false)) h->trackUserSet(propertyJson);
}
std::optional<std::string> AndroidVexaPlayerInstance::getNetworkType() {
    auto* h = Call("getNetworkType", true);
    return h ? h->getNetworkType() : std::nullopt;
}
void AndroidVexaPlayerInstance::reqRemoteConfig() { if (auto* h = Call("reqRemoteConfig", false)) h->reqRemoteConfig(); }
void AndroidVexaPlayerInstance::skipSub() { if (auto* h = Call("skipSub", false)) h->skipSub(); }
void AndroidVexaPlayerInstance::openWifiSettings() { if (auto* h = Call("openWifiSettings", false)) h->openWifiSettings(); }
void AndroidVexaPlayerInstance::openPhoneSettings() { if (auto* h = Call("openPhoneSettings", false)) h->openPhoneSettings(); }
void AndroidVexaPlayerInstance::loadSnapshot() { if (auto* h = Call("loadSnapshot", false)) h->loadSnapshot(); }
void AndroidVexaPlayerInstance::saveSnapshot(const std::string& archiveJson) {
    if (auto* h = Call("saveSnapshot", false)) h->saveSnapshot(archiveJson);
}
void AndroidVexaPlayerInstance::showPrivacyOptions() { if (auto* h = Call("showPrivacyOptions", false)) h->showPrivacyOptions(); }
bool AndroidVexaPlayerInstance::isEURegion() {
    auto* h = Call("isEURegion", true);
    // The null test comes first and stops the evaluation, so a missing host reads as outside the
    // EU.
    return h && h->isEURegion();
}
std::optional<std::string> AndroidVexaPlayerInstance::getDeviceInfo() {
    auto* h = Call("getDeviceInfo", true);
    return h ? h->getDeviceInfo() : std::nullopt;
}
void AndroidVexaPlayerInstance::phoneVibrate(const std::string& type) { if (auto* h = Call("phoneVibrate", false)) h->phoneVibrate(type); }
void AndroidVexaPlayerInstance::requestAssetDelivery(const std::string& packName) {
    if (auto* h = Call("requestAssetDelivery", false)) h->requestAssetDelivery(packName);
}
std::optional<std::string> AndroidVexaPlayerInstance::getAssetPath(const std::string& packName) {
    auto* h = Call("getAssetPath", true);
    // Callers must handle nullopt: it can mean no host as well as a host that gives no path.
    return h ? h->getAssetPath(packName) : std::nullopt;
}
void AndroidVexaPlayerInstance::removePack(const std::string& packName) { if (auto* h = Call("removePack", false)) h->removePack(packName); }
void AndroidVexaPlayerInstance::cancelPack(const std::string& packName) { if (auto* h = Call("cancelPack", false)) h->cancelPack(packName); }

}  // namespace Nimbo
