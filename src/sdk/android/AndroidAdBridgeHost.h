#pragma once
// The host's ad bridge on a phone: the singleton that the static AdBridge.getInstance() answers,
// called by the AdBridgeHost method names (texts are java.lang.String, flags boolean). A Java
// exception comes back as nl::JavaError; QLMAdBridge logs it and answers false / nothing.

#include <jni.h>

#include <memory>

#include "platform/android/JavaObject.h"
#include "sdk/google/AdBridgeHost.h"

namespace Nimbo {

class AndroidAdBridgeHost : public AdBridgeHost {
public:
    static constexpr const char* kBridgeClass = "com/tandem/sdk/vexa/helper/AdBridge";
    static constexpr const char* kGetInstanceSignature = "()Lcom/tandem/sdk/vexa/helper/AdBridge;";

    /// Wraps `bridge` (kept as a global reference).
    AndroidAdBridgeHost(JNIEnv* env, jobject bridge);
    /// AdBridge.getInstance(); null (logged) when the class is missing, getInstance throws or
    /// answers null.
    static std::shared_ptr<AndroidAdBridgeHost> FromInstance();

    void showBannerAd() override;
    void hideBannerAd() override;
    void showInterstitialAd(const std::string& sceneName) override;
    bool isRewardFlag() override;
    void showRewardAd(const std::string& sceneName) override;
    bool isTemplateFlag() override;
    void showTemplateAd(const std::string& sceneName) override;
    void hideTemplateAd() override;
    bool isNativeFlag() override;
    void showNativeAd(const std::string& sceneName) override;
    void hideNativeAd() override;
    bool getPatchFlag() override;
    void showPatchAd(const std::string& patchJson) override;
    void hidePatchAd() override;
    void showRewardInterstitialAd(const std::string& sceneName) override;
    bool isRewardIntersFlag() override;

private:
    nl::JavaObject bridge_;
};

}  // namespace Nimbo
