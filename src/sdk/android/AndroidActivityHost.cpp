/*
 * Carries the SDK's host calls over to the Android activity through JNI. FromEnginePlayer fetches
 * the current activity and hands it to a new host, which owns that Java object for its whole life.
 * Each method then forwards to the activity by method name and signature, passing text through
 * unchanged and returning the Java answer directly. No state is kept here besides the activity.
 */
#include "sdk/android/AndroidActivityHost.h"

#include "platform/android/EnginePlayer.h"

namespace Nimbo {
namespace {

// JNI signatures: the parameter types stand in parentheses, the return type follows, and V means
// void. Java methods are looked up by name and signature together at run time, so a changed
// parameter on the Java side must be matched here; the C++ compiler cannot notice a difference.
constexpr const char* kNoArg = "()V";
constexpr const char* kTextArg = "(Ljava/lang/String;)V";
constexpr const char* kTextAnswer = "()Ljava/lang/String;";
constexpr const char* kTextToText = "(Ljava/lang/String;)Ljava/lang/String;";

}  // namespace

// Takes over ownership. The methods below use activity_ without a null check, so a null must be
// stopped before this point, as FromEnginePlayer does.
AndroidActivityHost::AndroidActivityHost(std::unique_ptr<nl::JavaObject> activity) : activity_(std::move(activity)) {}

std::shared_ptr<AndroidActivityHost> AndroidActivityHost::FromEnginePlayer() {
    auto activity = nl::EnginePlayer::CurrentActivity();
    // Without an activity the caller gets an empty pointer and has to test it before making host
    // calls.
    if (!activity) return nullptr;
    return std::make_shared<AndroidActivityHost>(std::move(activity));
}

void AndroidActivityHost::login() { activity_->CallVoid("login", kNoArg); }
void AndroidActivityHost::pay(const std::string& payJson) { activity_->CallVoid("pay", kTextArg, payJson); }
// The request itself returns nothing; the product text is fetched by the separate getProductInfo
// call. reqSubStatus and getAllSubInfo are split the same way.
void AndroidActivityHost::reqProductInfo() { activity_->CallVoid("reqProductInfo", kNoArg); }
std::optional<std::string> AndroidActivityHost::getProductInfo() { return activity_->CallString("getProductInfo", kTextAnswer); }
void AndroidActivityHost::reqSubStatus() { activity_->CallVoid("reqSubStatus", kNoArg); }
std::optional<std::string> AndroidActivityHost::getAllSubInfo() { return activity_->CallString("getAllSubInfo", kTextAnswer); }
void AndroidActivityHost::showReviewAlert() { activity_->CallVoid("showReviewAlert", kNoArg); }
void AndroidActivityHost::startAppStore(const std::string& packageId) { activity_->CallVoid("startAppStore", kTextArg, packageId); }
void AndroidActivityHost::track(const std::string& eventJson) { activity_->CallVoid("track", kTextArg, eventJson); }
void AndroidActivityHost::trackUserSet(const std::string& propertyJson) {
    activity_->CallVoid("trackUserSet", kTextArg, propertyJson);
}
std::optional<std::string> AndroidActivityHost::getNetworkType() { return activity_->CallString("getNetworkType", kTextAnswer); }
void AndroidActivityHost::reqRemoteConfig() { activity_->CallVoid("reqRemoteConfig", kNoArg); }
void AndroidActivityHost::skipSub() { activity_->CallVoid("skipSub", kNoArg); }
void AndroidActivityHost::openWifiSettings() { activity_->CallVoid("openWifiSettings", kNoArg); }
void AndroidActivityHost::openPhoneSettings() { activity_->CallVoid("openPhoneSettings", kNoArg); }
void AndroidActivityHost::loadSnapshot() { activity_->CallVoid("loadSnapshot", kNoArg); }
void AndroidActivityHost::saveSnapshot(const std::string& archiveJson) { activity_->CallVoid("saveSnapshot", kTextArg, archiveJson); }
void AndroidActivityHost::showPrivacyOptions() { activity_->CallVoid("showPrivacyOptions", kNoArg); }
// Z is JNI's code for boolean; this is the one call here with a boolean answer, hence the
// signature written in place.
bool AndroidActivityHost::isEURegion() { return activity_->CallBool("isEURegion", "()Z"); }
std::optional<std::string> AndroidActivityHost::getDeviceInfo() { return activity_->CallString("getDeviceInfo", kTextAnswer); }
void AndroidActivityHost::phoneVibrate(const std::string& type) { activity_->CallVoid("phoneVibrate", kTextArg, type); }
void AndroidActivityHost::requestAssetDelivery(const std::string& packName) {
    activity_->CallVoid("requestAssetDelivery", kTextArg, packName);
}
std::optional<std::string> AndroidActivityHost::getAssetPath(const std::string& packName) {
    // The one call that both takes and returns text, so it needs its own signature; kTextAnswer
    // would look for an overload without parameters.
    return activity_->CallString("getAssetPath", kTextToText, packName);
}
void AndroidActivityHost::removePack(const std::string& packName) { activity_->CallVoid("removePack", kTextArg, packName); }
void AndroidActivityHost::cancelPack(const std::string& packName) { activity_->CallVoid("cancelPack", kTextArg, packName); }

}  // namespace Nimbo
