/*
 * Reaches the Java ad bridge singleton and forwards ad calls to it. FromInstance goes step by step
 * through the Java environment, the class, the static getter and the object, giving up with a null
 * pointer at the first step that fails. The resulting host holds the bridge, and its methods each
 * make one Java call by name and signature. Flag queries ask Java every time, as no answer is
 * cached here.
 */
#include "sdk/android/AndroidAdBridgeHost.h"

#include "platform/android/JniLocalFrame.h"
#include "platform/android/JniRuntime.h"
#include "platform/core/Log.h"

namespace Nimbo {
namespace {

constexpr const char* kNoArg = "()V";
constexpr const char* kTextArg = "(Ljava/lang/String;)V";
constexpr const char* kFlag = "()Z";

}  // namespace

AndroidAdBridgeHost::AndroidAdBridgeHost(JNIEnv* env, jobject bridge) : bridge_(env, bridge) {}

std::shared_ptr<AndroidAdBridgeHost> AndroidAdBridgeHost::FromInstance() {
    JNIEnv* env = nl::JniRuntime::Env();
    if (!env) {
        nl::Log::Error("[AndroidAdBridgeHost] no Java VM: the ad bridge is not reachable");
        return nullptr;
    }
    // Local references made from here on, such as cls and bridge, belong to this frame and are
    // released when it ends, on the early returns too.
    nl::JniLocalFrame frame(env);
    jclass cls = nl::JniRuntime::FindClass(env, kBridgeClass);
    if (!cls) return nullptr;
    jmethodID getInstance = env->GetStaticMethodID(cls, "getInstance", kGetInstanceSignature);
    // A failed lookup leaves a Java exception pending, and most JNI calls are not allowed in that
    // state, so it has to be taken before the method id is used.
    if (nl::JniRuntime::TakeException(env, "[AndroidAdBridgeHost] AdBridge.getInstance")) return nullptr;
    jobject bridge = env->CallStaticObjectMethod(cls, getInstance);
    // Checked before the null test, because a getter that threw has no meaningful result.
    if (nl::JniRuntime::TakeException(env, "[AndroidAdBridgeHost] AdBridge.getInstance()")) return nullptr;
    if (!bridge) {
        nl::Log::Error("[AndroidAdBridgeHost] AdBridge.getInstance() answered null");
        return nullptr;
    }
    // Built while the local frame is still open: bridge is a local reference and must be valid
    // when the constructor turns it into a lasting one.
    return std::make_shared<AndroidAdBridgeHost>(env, bridge);
}

void AndroidAdBridgeHost::showBannerAd() { bridge_.CallVoid("showBannerAd", kNoArg); }
void AndroidAdBridgeHost::hideBannerAd() { bridge_.CallVoid("hideBannerAd", kNoArg); }
void AndroidAdBridgeHost::showInterstitialAd(const std::string& sceneName) {
    bridge_.CallVoid("showInterstitialAd", kTextArg, sceneName);
}
bool AndroidAdBridgeHost::isRewardFlag() { return bridge_.CallBool("isRewardFlag", kFlag); }
void AndroidAdBridgeHost::showRewardAd(const std::string& sceneName) { bridge_.CallVoid("showRewardAd", kTextArg, sceneName); }
bool AndroidAdBridgeHost::isTemplateFlag() { return bridge_.CallBool("isTemplateFlag", kFlag); }
void AndroidAdBridgeHost::showTemplateAd(const std::string& sceneName) { bridge_.CallVoid("showTemplateAd", kTextArg, sceneName); }
void AndroidAdBridgeHost::hideTemplateAd() { bridge_.CallVoid("hideTemplateAd", kNoArg); }
bool AndroidAdBridgeHost::isNativeFlag() { return bridge_.CallBool("isNativeFlag", kFlag); }
void AndroidAdBridgeHost::showNativeAd(const std::string& sceneName) { bridge_.CallVoid("showNativeAd", kTextArg, sceneName); }
void AndroidAdBridgeHost::hideNativeAd() { bridge_.CallVoid("hideNativeAd", kNoArg); }
bool AndroidAdBridgeHost::getPatchFlag() { return bridge_.CallBool("getPatchFlag", kFlag); }
// The patch settings travel as a single JSON text, so this shares the signature of the calls that
// pass a scene name.
void AndroidAdBridgeHost::showPatchAd(const std::string& patchJson) { bridge_.CallVoid("showPatchAd", kTextArg, patchJson); }
void AndroidAdBridgeHost::hidePatchAd() { bridge_.CallVoid("hidePatchAd", kNoArg); }
void AndroidAdBridgeHost::showRewardInterstitialAd(const std::string& sceneName) {
    bridge_.CallVoid("showRewardInterstitialAd", kTextArg, sceneName);
}
bool AndroidAdBridgeHost::isRewardIntersFlag() { return bridge_.CallBool("isRewardIntersFlag", kFlag); }

}  // namespace Nimbo
