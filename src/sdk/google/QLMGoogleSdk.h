#pragma once
// The channel implementation of the Google Play build ("Nimbo.QLMGoogleSdk"). Each platform
// operation becomes a call on the host activity (AndroidVexaPlayerInstance) or the ad bridge
// (QLMAdBridge); the host's answers come back as messages to "(unsdk_callback)"
// (QLMGoogleCallback) and end in the callbacks remembered here. All callbacks run on the main
// thread.
//
// A rewarded video ends in exactly one of success (an "onAdReward" came before the "onAdClose")
// or fail (closed without one); "onAdFailed" answers neither. The interstitial's close callback
// stays remembered and is called by every "onAdClose" of type "inters".

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/BaseSdk.h"
#include "sdk/google/ADResultHandler.h"
#include "sdk/google/AndroidVexaPlayerInstance.h"
#include "sdk/google/QLMAdBridge.h"
#include "sdk/google/QLMCloudArchiveManager.h"
#include "sdk/google/QLMGoogleCallback.h"
#include "sdk/google/QLMResults.h"

namespace Nimbo {

class QLMGoogleSdk : public BaseSdk {
public:
    static constexpr const char* kClassName = "Nimbo.QLMGoogleSdk";
    static constexpr const char* NAME_ACTION = "action";
    static constexpr const char* NAME_TIME_STAMP_MS = "time_stamp_ms";
    static constexpr const char* NAME_ENGINE_TIME = "engine_time_since_start";

    /// Registers "Nimbo.QLMGoogleSdk" with the class registry (the platform calls it once it has
    /// installed the host, before the SDK is first used).
    static void Register();

    QLMGoogleSdk() = default;
    ~QLMGoogleSdk() override;

    void InitSdk(Action success, Action fail) override;
    void LoginGoogle(std::function<void(const std::string&, const std::string&)> success, Action fail) override;
    void Login(Action success, Action fail) override;

    void ShowVideo(const std::string& sceneName, Action success, Action fail) override;
    bool HasVideo() override;
    bool HasInters() override;
    void ShowInters(const std::string& scene, Action onClose) override;
    void ShowInterstitial(const std::string& sceneName, Action onShow, Action onClose) override;
    void ShowBanner(BannerType bannerType) override;
    void HideBanner() override;
    bool HasBigNative() override;
    void HideBigNative() override;
    void ShowBigNative(const std::string& scene) override;
    bool HasNative() override;
    void ShowNativeAd(const std::string& scene) override;
    void HideNative() override;
    bool GetTemplateAdFlag() override;
    void ShowTemplateAd(const std::string& scene) override;
    void HideTemplateAd() override;
    bool GetPatchAdFlag() override;
    void ShowPatchAd(const std::string& scene, PatchAdType type, float xNormalize, float yNormalize, float widthNormalize,
                     float heightNormalize) override;
    void HidePatchAd() override;
    void ShowRewardInters(const std::string& sceneName, Action success, Action fail) override;
    bool HasRewardInters() override;

    void OpenReview() override;
    void OpenNativeReview() override;
    void OpenStore(const std::string& pkm) override;
    NetworkType GetNetworkType() override;
    DeviceInfo GetDeviceInfo() override;
    void PhoneVibrate(const std::string& type) override;
    void OpenWifiSettings() override;
    void OpenPhoneSettings() override;
    void ShowPrivacy() override;
    bool IsEURegion() override;
    bool IsSupportPrivacyBtn() override;
    void RequestAssetDelivery(const std::string& packName,
                              std::function<void(const std::string& code, const std::string& data)> action) override;
    std::string GetAssetPath(const std::string& packName) override;
    void RemovePack(const std::string& packName) override;
    void CancelPack(const std::string& packName) override;

    void Pay(int price, const std::string& productId, const std::string& productName, const std::string& productDesc) override;
    void RequestProductInfo(std::function<void(bool, const std::vector<ProductInfo>&)> complete) override;
    void RequestSubscribeStates(std::function<void(bool, const std::vector<SubscribeState>&)> complete, bool requestNew) override;
    void SkipSubscribePage() override;

    void TrackUserProperty(const KVItems& items) override;
    void Track(const std::string& eventName, const KVItems& items, EventLevel level) override;

    void RequestRemoteConfig(ActionString complete) override;
    void CloudArchive_GetKeys(std::function<void(const CloudArchiveGetKeysResult&)> success, ActionString fail) override;
    void CloudArchive_GetData(const std::string& key, std::function<void(const CloudArchiveGetDateResult&)> success,
                              ActionString fail) override;
    void CloudArchive_SetData(const std::string& key, int64_t version, const std::string& content) override;

    // ---- host answers (from QLMGoogleCallback) ----
    void OnLoginResult(const std::optional<QLMLoginResult>& result);
    void OnSilentlyLoginResult(const std::optional<QLMLoginResult>& result);
    /// An absent result (no result, or one that did not parse) fails the payment.
    void OnPayResult(const std::optional<QLMPayResult>& result);
    /// An absent result (a message that did not parse) fails the full-screen advert on screen.
    void OnAdResult(const std::optional<QLMAdResult>& result);
    /// An absent result (a message that did not parse) fails the waiting archive reads.
    void OnArchiveResult(const std::optional<QLMGameResult>& result);
    void OnRemoteConfigResult(const std::string& json);
    void OnProductInfoResult(bool success);
    void OnReqSubStateResult(bool flag);
    void OnFetchPadResult(const std::string& code, const std::string& data);

    // ---- conversions ----
    /// The event map the host's track takes: absent → 1, numbers stay numbers, the rest as text.
    static nlohmann::ordered_json ConvertItems(const KVItems& items);
    /// The patch advert JSON from the game's top-left fractions (host: bottom-left percent).
    static nlohmann::ordered_json PatchJson(const std::string& scene, PatchAdType type, float xNormalize, float yNormalize,
                                            float widthNormalize, float heightNormalize);

    QLMCloudArchiveManager* cloudArchiveManager() const { return _cloudArchiveManager.get(); }

protected:
    void OnCreate() override;

private:
    QLMAdBridge& AdBridge();
    void LifeCycle(const char* eventName);

    std::unique_ptr<AndroidVexaPlayerInstance> VexaPlayerJava;
    nl::ObjRef<QLMGoogleCallback> _callback;
    std::function<void(const std::string&, const std::string&)> _loginGoogleSuccess;
    Action _loginSuccess, _loginFail;
    ActionBool _onVideoDelegate;
    ActionBool _onRewardIntersDelegate;
    std::unique_ptr<QLMAdBridge> _qlmAdBridge;
    ActionString _remoteConfigResult;
    std::function<void(bool, const std::vector<ProductInfo>&)> _requestProductInfoResult;
    std::function<void(bool, const std::vector<SubscribeState>&)> _requestSubscribeStatesResult;
    ADResultHandler* _bannerInvoker = nullptr;
    ADResultHandler* _intersInvoker = nullptr;
    ADResultHandler* _videoInvoker = nullptr;
    ADResultHandler* _bigNativeInvoker = nullptr;
    bool _videoRewardFag = false;
    bool _intersRewardFag = false;
    Action _intersShowDelegate, _intersCloseDelegate;
    std::unique_ptr<QLMCloudArchiveManager> _cloudArchiveManager;
    std::optional<std::vector<ProductInfo>> _cacheProducts;
    std::optional<std::vector<SubscribeState>> _cacheSubscribeState;
    std::function<void(const std::string&, const std::string&)> _requestAssetDeliveryResult;
    std::optional<DeviceInfo> _deviceInfo;

    // What an unreadable host answer has to fail.
    bool _videoOnScreen = false;          ///< a rewarded video was shown and has not closed
    bool _intersOnScreen = false;         ///< an interstitial was shown and has not closed
    std::string _payingProductId;         ///< product of the last Pay
};

}  // namespace Nimbo
