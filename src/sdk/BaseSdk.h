/*
 * Defines the one interface game code uses for sign-in, adverts, device facts, payments,
 * analytics, cloud data and sharing, whichever channel is bound. A channel must supply InitSdk and
 * the protected OnCreate; overriding the rest is optional. Start-up goes through the public
 * OnCreate, which stores the listener and then runs the channel's hook, so it has to come before
 * InitSdk. Results travel back in three ways: as return values, through callbacks passed with the
 * request and, for Pay and Gift, which take no callback, through SdkListener. No parameter has a
 * default argument, so callers pass each one.
 */
#pragma once
// The base of every channel implementation. Each operation has a default: a log line through
// NimboSdk::Log, a harmless result and, where there is a failure or close callback, that callback,
// so game code waiting on one never hangs. A channel overrides what its platform offers.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "sdk/AreaData.h"
#include "sdk/BaskSdkListener.h"
#include "sdk/KPLApiResponse.h"
#include "sdk/KVItems.h"
#include "sdk/NimboClass.h"
#include "sdk/QHttpClient.h"
#include "sdk/SdkCallbacks.h"
#include "sdk/SdkEnums.h"
#include "sdk/SdkRecords.h"

namespace Nimbo {

// NimboClass is a virtual base, so a channel that also implements an interface such as IPayResult
// still holds a single NimboClass part. C++ does not allow a static_cast from a virtual base down
// to a derived class, so keep a BaseSdk pointer where one is needed.
class BaseSdk : public virtual NimboClass {
public:
    // Virtual, so deleting a channel through a BaseSdk pointer runs the channel's own destructor.
    // SdkListener is not deleted here: the pointer is borrowed, and its owner must keep it alive
    // for as long as the channel may report through it.
    virtual ~BaseSdk() = default;

    /// Stores the listener, then runs the channel's own OnCreate (once, before any other call).
    void OnCreate(BaskSdkListener* sdkListener) {
        // Set before the hook runs, so the channel's start-up code can already use the listener.
        SdkListener = sdkListener;
        // Without an argument this picks the virtual hook, not this function again. A channel that
        // overrides OnCreate() hides the one-argument overload in its own scope, so call that one
        // through a BaseSdk pointer or reference.
        OnCreate();
    }
    /// The pay and gift receivers handed over by NimboSdk (null for DemoSdk).
    BaskSdkListener* SdkListener = nullptr;

    // ---- sign-in ----
    virtual void InitSdk(Action success, Action fail) = 0;
    // Unlike Login, success here carries an identity: the user id first, then the name. Both are
    // strings, so a receiver that swaps them still compiles.
    virtual void LoginGoogle(std::function<void(const std::string& userId, const std::string& name)> success, Action fail);
    virtual void Login(Action success, Action fail);

    // ---- adverts ----
    virtual void ShowVideo(const std::string& sceneName, Action success, Action fail);
    virtual bool HasVideo();
    virtual bool IsClickTriggerVideo();
    virtual bool HasInters();
    // onClose is the only signal, so a game that paused for the advert resumes there. An override
    // has to run it even when no advert appears, or the game stays paused.
    virtual void ShowInters(const std::string& scene, Action onClose);
    // Resume the game from onClose, not from onShow: the defaults promise only the close callback,
    // so code waiting for onShow could wait forever.
    virtual void ShowInterstitial(const std::string& sceneName, Action onShow, Action onClose);
    virtual void ShowBanner(BannerType bannerType);
    virtual void HideBanner();
    virtual bool HasBigNative();
    virtual void HideBigNative();
    virtual void ShowBigNative(const std::string& scene);
    virtual bool HasNative();
    virtual void ShowNativeAd(const std::string& scene);
    virtual void HideNative();
    virtual void ShowFloatIconAd(float posX, float posY);
    virtual void HideFloatIcon();
    virtual void ShowCustomAd(int type, float x, float y);
    virtual void HideCustomAd(int type);
    // Paired with HideCustomAdPos by sceneId, while ShowCustomAd and HideCustomAd are paired by
    // type. The pivot comes before the position, and as all four values are floats the compiler
    // does not notice a wrong order.
    virtual void ShowCustomAdPos(const std::string& sceneId, float pivotX, float pivotY, float x, float y);
    virtual void HideCustomAdPos(const std::string& sceneId);
    virtual bool GetTemplateAdFlag();
    virtual void ShowTemplateAd(const std::string& scene);
    virtual void HideTemplateAd();
    virtual bool GetNativeIconFlag();
    virtual void ShowNativeIcon(const std::string& scene, float spx, float spy);
    virtual void HideNativeIcon();
    virtual bool GetNativeIcon2Flag();
    virtual void ShowNativeIcon2(const std::string& scene, float spx, float spy);
    virtual void HideNativeIcon2();
    virtual bool GetBlockFlag();
    virtual void ShowBlock(const std::string& scene);
    virtual void HideBlock();
    virtual bool GetNavigateBoxBannerFlag();
    virtual void ShowNavigateBoxBanner(const std::string& scene);
    virtual void HideNavigateBoxBanner();
    virtual bool GetPatchAdFlag();
    /// Normalised values are fractions of the screen, origin top left.
    virtual void ShowPatchAd(const std::string& scene, PatchAdType type, float xNormalize, float yNormalize,
                             float widthNormalize, float heightNormalize);
    virtual void HidePatchAd();
    virtual void SetADLoadingState(bool isOn);
    virtual void ShowRewardInters(const std::string& sceneName, Action success, Action fail);
    virtual bool HasRewardInters();

    // ---- application, store and device ----
    virtual bool IsSupportExitRetention();
    virtual void PopUpExitRetention();
    virtual bool HasExit();
    /// Quits the application (the engine's quit request).
    virtual void Exit();
    // CommonTool::IsSeaApp calls this on Vek and Android_Light builds to see whether the store is
    // HuaWei_Sea. An override used there must not call CommonTool::IsSeaApp in turn, or the two
    // would recurse without end.
    virtual ChannelName GetChannelName();
    virtual bool HasGameCounsel();
    virtual void OpenReview();
    virtual void OpenNativeReview();
    virtual void OpenStore(const std::string& pkm);
    virtual std::string GetNetWorkCountryIso();
    virtual DeviceType GetDeviceType();
    virtual NetworkType GetNetworkType();
    virtual std::string GetSDKUserID();
    virtual std::string GetSdkUID();
    virtual std::string GetDeviceUniqueID();
    /// (width, height) in pixels.
    virtual std::pair<int, int> GetMiniGameScreenSize();
    virtual SdkRect GetSafeArea();
    virtual DeviceInfo GetDeviceInfo();
    virtual void PhoneVibrate(const std::string& type);
    virtual void OpenWifiSettings();
    virtual void OpenPhoneSettings();
    virtual void ShowPrivacy();
    virtual bool IsEURegion();
    virtual bool IsSupportPrivacyBtn();
    // HttpApi does not ask this method; it calls CommonTool::IsSeaApp directly. Overriding it
    // therefore changes neither the addresses of a server lookup nor the way the answers are read.
    virtual bool IsSeaApp();
    // HttpApi::GetNTP, the fallback for a channel without a time source, delivers whole seconds
    // since 1970. An override has to keep that unit, as milliseconds would put callers off by a
    // factor of 1000.
    virtual void GetNTP(ActionInt64 success, ActionString fail);
    // Success does not guarantee an address: HttpApi::GetIp gives an overseas build an empty
    // string, and a domestic answer without a client IP also counts as success. Test for empty
    // text before using it.
    virtual void GetIp(ActionString success, ActionString fail);
    virtual void GetArea(std::function<void(const AreaData&)> success, ActionString fail);
    // HttpApi's server lookup runs through this method with a null header and a timeOut of 60
    // seconds. An override must accept the null and return the response headers, from which
    // overseas builds read the time. It must also run exactly one callback, once: with none the
    // lookup stops silently, and with two it would move on or report twice.
    virtual void HttpGet(const std::string& url, std::function<void(const HttpGetSuccessResult&)> success,
                         ActionString fail, const StringMap* header, int timeOut);
    virtual void HttpPost(const std::string& url, const std::string& data,
                          std::function<void(const HttpPostSuccessResult&)> success, ActionString fail,
                          const StringMap* header, int timeOut);
    /// Shows the SDK's text toast for about half of `duration` seconds; returns its id.
    virtual int ShowToast(const std::string& text, bool blocksRaycasts, float duration);
    virtual std::vector<std::string> GetAndroidAssetsFiles(const std::string& dir);
    virtual std::vector<std::string> GetAAAndroidBundleFiles();
    // There is no failure callback, so anything that goes wrong can reach the caller only through
    // code and data.
    virtual void RequestAssetDelivery(const std::string& packName,
                                      std::function<void(const std::string& code, const std::string& data)> action);
    virtual std::string GetAssetPath(const std::string& packName);
    virtual void RemovePack(const std::string& packName);
    virtual void CancelPack(const std::string& packName);
    virtual bool HasMoreGame();
    virtual void OpenMoreGame();

    // ---- payments and accounts ----
    virtual void Pay(int price, const std::string& productId, const std::string& productName, const std::string& productDesc);
    virtual void RestoreCompletedPayInfo(Action success, ActionString fail);
    virtual void RequestProductInfo(std::function<void(bool, const std::vector<ProductInfo>&)> complete);
    virtual void RequestSubscribeStates(std::function<void(bool, const std::vector<SubscribeState>&)> complete, bool requestNew);
    // Like Pay, this takes no callback: a gift result goes to SdkListener->InvokeOnGiftResult and
    // a payment result to InvokeOnPayResult. Both skip a receiver that is not set, but SdkListener
    // itself can be null and has to be tested first.
    virtual void Gift(const std::string& giftCode);
    virtual bool CanGift();
    virtual void SkipSubscribePage();
    // The response callback gets the status along with the body, so its being called does not
    // prove success. KPLApiResponse::IsSuccess accepts 200 alone; even 201 is refused. ReadBodyAs
    // looks only at the body, so check the status separately.
    virtual void KPLApi_User(const std::string& route, const nlohmann::json& body,
                             std::function<void(const KPLApiResponse&)> response, ActionString fail);

    // ---- analytics (nothing is sent anywhere by default; the desktop build also appends to analytics.jsonl) ----
    virtual void DotEvent(const std::string& eventName, const std::string& field, const std::string& value, EventLevel level);
    // An int picks this overload. A double or an int64_t converts equally well to int and to
    // float, which makes the call ambiguous, so cast it first. A channel that overrides one
    // DotEvent hides the others for calls on its own type unless it adds a using-declaration.
    virtual void DotEvent(const std::string& eventName, const std::string& field, int value, EventLevel level);
    virtual void DotEvent(const std::string& eventName, const std::string& field, float value, EventLevel level);
    // level comes before keyValues here, but last in the KVItems form of DoEventMultiple.
    // keyValues is a pointer, so an override must test it for null before reading it.
    virtual void DoEventMultipleWithLevel(const std::string& eventName, EventLevel level, const KVFlatList* keyValues);
    virtual void DoEventMultiple(const std::string& eventName, const KVFlatList* keyValues);
    virtual void DoEventMultiple(const std::string& eventName, const KVItems& items, EventLevel level);
    virtual void SetUserProperty(const KVFlatList* data);
    virtual void SetUserProperty(const KVItems& items);
    virtual void TrackUserProperty(const KVItems& items);
    virtual void Track(const std::string& eventName, const KVItems& items, EventLevel level);
    virtual void TrackSpecial(SpecialEventName eventName, const KVItems& items, EventLevel level);
    virtual void UmaTrackEvent(const std::string& eventId);
    virtual void UmaTrackEvent(const std::string& eventId, const KVFlatList& keyValues);

    // ---- remote configuration and cloud archive ----
    virtual void RequestRemoteConfig(ActionString complete);
    virtual void GetGameJson(const std::string& matchVersion, ActionString onDataReceived);
    virtual void GetFeatureWhitelist(std::function<void(const std::vector<std::string>&)> success, Action fail);
    // A channel that forwards to the local server must test CloudArchiveServer::LocalHostProvider
    // first: it is empty when no server is built in, and calling an empty std::function throws
    // std::bad_function_call.
    virtual void CloudArchive_Initialize(Action success, ActionString fail);
    virtual void CloudArchive_GetKeys(std::function<void(const CloudArchiveGetKeysResult&)> success, ActionString fail);
    virtual void CloudArchive_GetData(const std::string& key, std::function<void(const CloudArchiveGetDateResult&)> success,
                                      ActionString fail);
    // Returns nothing and takes no callback, so a failed write cannot be reported to the caller
    // from here. CloudArchiveServer::SetData has the same parameters and can be forwarded to
    // directly.
    virtual void CloudArchive_SetData(const std::string& key, int64_t version, const std::string& content);
    virtual void CloudArchive_UploadSync();

    // ---- sharing, recording and mini-game platform services ----
    virtual bool CanRecord();
    virtual bool StartRecord();
    virtual bool StopRecord();
    /// Seconds recorded.
    virtual float GetRecordDuration();
    virtual bool CanShareRecord();
    // cancel is a third outcome beside success and fail, so game code that waits for the share to
    // end has to handle all three.
    virtual void ShareRecord(Action success, ActionString fail, Action cancel, const std::string& title,
                             const std::vector<std::string>& topics);
    virtual void ClearRecord();
    virtual void OpenCustomerServiceConversation(Action success, Action fail);
    virtual bool HasCustomerServiceConversation();
    virtual void OpenCustomerService(Action success, Action fail);
    virtual bool HasCustomerService();
    virtual bool IsSupportShortcut();
    virtual void CreateShortcut(Action success, Action fail);
    virtual bool IsSupportCommonUse();
    virtual void AddCommonUse(Action success, Action fail);
    // ordered_json keeps keys in the order they were added, while nlohmann::json sorts them by
    // name. Copying the dictionary into a plain json would lose that order.
    virtual void Share(const nlohmann::ordered_json& dictionary, Action success, ActionCodeMessage fail);
    virtual void ShareApp(const std::string& title, const std::string& imageUrl, const std::string& imageUrlId, ActionBool result);
    virtual void SetShareStyle(const std::string& title, const std::string& imageUrl, const std::string& imageUrlId);
    virtual void ShareAppWithQuery(const std::string& title, const std::string& imageUrl, const std::string& imageUrlId,
                                   const std::string& query, Action success);
    virtual void ShareAppWithTask(const std::string& title, const std::string& imageUrl, const std::string& imageUrlId,
                                  const std::string& taskId, const std::string& ext, Action success);
    // The caller shares ownership of the button and must be ready for an empty pointer.
    virtual std::shared_ptr<WeChatClubButton> CreateWeChatClubButton(int left, int top, int width, int height,
                                                                     const std::string& imageUrl);
    virtual void GetWeChatClubData(const std::vector<WeChatClubDataType>& dataTypeList, ClubDataSuccess success,
                                   ActionString fail);
    // ext is a pointer and may be null, so an override has to test it. ShareAppWithTask takes its
    // ext by reference and needs a string.
    virtual void UploadShareTask(const std::string& taskId, const std::string& fromUid, const std::string* ext,
                                 Action success, ActionString fail);
    virtual void GetShareTaskDetail(const std::string& taskId, std::function<void(const nlohmann::json&)> success,
                                    ActionString fail);
    virtual void GetRankData(const nlohmann::json& query, std::function<void(const nlohmann::json&)> success, ActionString fail);
    virtual void UploadUserRankData(const nlohmann::json& score, Action success, ActionString fail);
    virtual void PlayMiniGameBgm(const std::string& url);
    virtual void StopMiniGameBgm();
    virtual void MPush_ReqItems(const std::string& planId, int count, std::function<void(const nlohmann::json&)> success,
                                ActionString fail);
    virtual void MPush_ClickItem(const std::string& content, Action success, ActionString fail);
    virtual bool GetSpecialGameSwitch();
    virtual bool IsEnterFromSidebar();
    virtual bool IsSupportSidebar();
    virtual void NavigateToSidebar(Action success, ActionString fail);
    virtual bool CanShareVideoToRank();
    virtual void ShareVideoToRank(const std::string& title, const std::string& desc, const std::string& tag,
                                  const std::vector<std::string>& topics, std::function<void(const nlohmann::json&)> success,
                                  ActionString fail, Action cancel);
    virtual void RequestVideoLikeRank(const std::string& tag, std::function<void(const nlohmann::json&)> success,
                                      ActionString fail, int numOfTop, RankType rankType, bool showToast);
    virtual void RequestVideoTimeRank(const std::string& tag, std::function<void(const nlohmann::json&)> success,
                                      ActionString fail, int numOfTop, bool showToast);
    virtual void NavigateToVideoView(const std::string& videoId, Action success, ActionString fail, Action complete);
    virtual void SetImRankData(const nlohmann::json& record, ActionBoolString action);
    virtual void ShowImRankList(const nlohmann::json& record, ActionBoolString action);
    virtual void GetSubsidyInfo(ActionString success, ActionString fail);

protected:
    BaseSdk() = default;
    /// The channel's own start-up, run once after SdkListener is set.
    virtual void OnCreate() = 0;
    /// The SDK's web request runner, created on first use.
    QHttpClient* HttpClient();
};

}  // namespace Nimbo
