#pragma once
// The one entry point through which game code reaches the platform: adverts, payments, sign-in,
// analytics, remote configuration, cloud archive, sharing, device facts, store pages, asset packs.
//
// On first use a scene object "NimboSdk" (kept across scene changes) is made; it reads the channel
// from the app configuration, looks it up in the binding table and creates the channel
// implementation named there by class name. Every operation then forwards to it; before (or
// without) one, each operation gives its own safe answer. Main thread only, except that
// Instance() may be raced by two threads: `_lock` makes them share one instance.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "sdk/AreaData.h"
#include "sdk/BaseSdk.h"
#include "sdk/BaskSdkListener.h"
#include "sdk/CloudArchiveServer.h"
#include "sdk/KVItems.h"
#include "sdk/SDKBindingItem.h"
#include "sdk/SdkCallbacks.h"
#include "sdk/SdkEnums.h"

namespace Nimbo {

class NimboSdk : public nl::Behaviour {
public:
    // ---- singleton and life cycle ----

    /// The singleton, created and initialised on first use. Raises SdkClassError when the bound
    /// class or a result receiver cannot be created (the singleton then stays without implementation).
    static NimboSdk* Instance();
    /// Whether the singleton exists.
    static bool HasInstance() { return _instance.load() != nullptr; }
    /// Forgets the singleton (the object itself stays).
    static void SetInstanceNull() { _instance.store(nullptr); }

    /// Writes "[NIMBO_VEXA] " + content to the engine log while LOG_MODE is on.
    static void Log(const std::string& content);
    /// Switches the SDK log on (debug marker file, or the game's debug tools). Starts false.
    static inline std::atomic<bool> LOG_MODE{false};
    /// Gate of user-property reports. Starts true.
    static inline bool UserPropertyIsEnable = true;
    static constexpr const char* PAY_RESULT_CLASS_NAME = "Nimbo.NimboSdkPayResult";
    static constexpr const char* GIFT_RESULT_CLASS_NAME = "Nimbo.NimboSdkGiftResult";
    /// The channel binding table, in its fixed order.
    static const std::vector<std::pair<AppChannel, SDKBindingItem>>& SdkBindings();
    /// The row of `channel`, or null.
    static const SDKBindingItem* FindBinding(AppChannel channel);

    static inline SdkEvent<> OnVideoRewardSuccessEvent;
    static inline SdkEvent<bool> OnIOSPauseGameEvent;
    static inline SdkEvent<> OnRecordCompleteEvent;
    static inline SdkEvent<> OnCloudArchiveSyncBeginEvent;
    static inline SdkEvent<> OnCloudArchiveSyncEndEvent;
    static void InvokeOnCloudArchiveSyncBegin() { OnCloudArchiveSyncBeginEvent.Invoke(); }
    static void InvokeOnCloudArchiveSyncEnd() { OnCloudArchiveSyncEndEvent.Invoke(); }
    static void InvokeIOSPauseEvent(bool isPause) { OnIOSPauseGameEvent.Invoke(isPause); }

    /// The folder whose nimbosdk_debug.bin (or the one four levels up) switches LOG_MODE on.
    static void SetPersistentDataPath(const std::string& path);
    /// The app's persistent data folder ("" until set).
    static std::string PersistentDataPath();
    /// How the default Exit quits the application (the game executable sets it).
    static void SetApplicationQuitHandler(Action quit);
    static void RequestApplicationQuit();

    /// The configured channel.
    AppChannel Channel() const;
    /// Always false.
    bool IsDevelopment() const { return false; }
    /// The bound implementation (null when creation failed).
    BaseSdk* Sdk() const { return _sdk.get(); }

    /// Runs `callback` once after `delay` s of scaled game time; logs when it is missing.
    void StartDelayedCallback(float delay, Action callback);
    /// The same without the missing-callback line.
    void WaitTo(float time, Action callback);

    // ---- adverts ----
    void ShowVideo(const std::string& sceneName, Action success, Action fail);
    bool GetVideoFlag();
    bool HasVideo();
    bool IsClickTriggerVideo();
    /// true: `_videoSuccess` then OnVideoRewardSuccessEvent; false: `_videoFail`.
    void OnRewardVideoCallBack(bool success);
    void InvokeVideoSuccess() { OnRewardVideoCallBack(true); }
    void InvokeVideoFail() { OnRewardVideoCallBack(false); }
    bool GetIntersFlag();
    bool HasInters();
    void ShowInters(const std::string& sceneName, Action onClose);
    void ShowInterstitial(const std::string& sceneName, Action onShow, Action onClose);
    /// Code 0 (IntersOnClose) runs the remembered interstitial close callback.
    void OnExtraCallBack(int code, const std::string& data);
    void ShowBanner(BannerType bannerType);
    void HideBanner();
    bool GetNativeFlag();
    void ShowNativeAd(const std::string& scene);
    void HideNative();
    bool GetBigNativeFlag();
    bool HasBigNative();
    void ShowBigNative(const std::string& scene = "unknown");
    void HideBigNative();
    void ShowFloatIconAd(float posX, float posY);
    void HideFloatIcon();
    void ShowCustomAd(int type, float x, float y);
    void HideCustomAd(int type);
    void ShowCustomAdPos(const std::string& sceneId, float pivotX, float pivotY, float x, float y);
    /// Converts the pivot (origin top left); a value outside 0..8 raises std::invalid_argument
    /// "未处理的类型:{value}" and shows nothing.
    void ShowCustomAdPos(const std::string& sceneId, PivotType pivot, float x, float y);
    void HideCustomAdPos(const std::string& sceneId);
    bool GetTemplateAdFlag();
    void ShowTemplateAd(const std::string& scene);
    void HideTemplateAd();
    bool GetNativeIconFlag();
    void ShowNativeIcon(const std::string& scene, float spx, float spy);
    void HideNativeIcon();
    bool GetNativeIcon2Flag();
    void ShowNativeIcon2(const std::string& scene, float spx, float spy);
    void HideNativeIcon2();
    bool GetBlockFlag();
    void ShowBlock(const std::string& scene);
    void HideBlock();
    bool GetNavigateBoxBannerFlag();
    void ShowNavigateBoxBanner(const std::string& scene);
    void HideNavigateBoxBanner();
    bool GetPatchAdFlag();
    void ShowPatchAd(const std::string& scene, PatchAdType type, float xNormalize, float yNormalize, float widthNormalize,
                     float heightNormalize);
    void HidePatchAd();
    void ShowRewardInters(const std::string& sceneName, Action success, Action fail);
    bool GetRewardIntersFlag();
    bool HasRewardInters();
    void SetADLoadingState(bool isOn);

    // ---- payments ----
    void Pay(int price, const std::string& productId, const std::string& productName, const std::string& productDesc);
    void RequestProductInfo(std::function<void(bool, const std::vector<ProductInfo>&)> complete);
    void RequestSubscribeStates(std::function<void(bool, const std::vector<SubscribeState>&)> complete, bool requestNew);
    void RestoreCompletedPayInfo(Action success, ActionString fail);
    void Gift(const std::string& giftCode);
    bool CanGift();
    void SkipSubscribePage();

    // ---- sign-in and identity ----
    void InitSdk(Action success, Action fail);
    void LoginGoogle(std::function<void(const std::string&, const std::string&)> success, Action fail);
    void Login(Action success, Action fail);
    std::string GetSDKUserID();
    std::string GetSdkUID();
    std::string GetDeviceUniqueID();
    void KPLApi_User(const std::string& route, const nlohmann::json& body, std::function<void(const KPLApiResponse&)> response,
                     ActionString fail);

    // ---- analytics ----
    /// The form every other report ends in.
    void Track(const std::string& eventName, const KVItems& items, EventLevel level);
    /// One-entry report {field: value}; an absent value reports the integer 1.
    void Track(const std::string& eventName, const std::string& field, const KVValue& value, EventLevel level);
    void DotEvent(const std::string& eventName, const std::string& field, const KVValue& value, EventLevel level);
    void DoEventMultipleWithLevel(const std::string& eventName, EventLevel level, const KVFlatList* keyValues);
    void DoEventMultiple(const std::string& eventName, const KVFlatList* keyValues);
    void DoEventMultiple(const std::string& eventName, const KVItems& items, EventLevel level);
    /// Gated by UserPropertyIsEnable (logs the skip line when off).
    void TrackUserProperty(const KVItems& items);
    void TrackUserProperty(const std::string& property, const KVValue& value);
    /// List form: silent when the gate is off.
    void SetUserProperty(const KVFlatList* data);
    void SetUserProperty(const KVItems& items);
    void TrackSpecial(SpecialEventName eventName, const KVItems& items, EventLevel level);
    void UmaTrackEvent(const std::string& eventId);
    void UmaTrackEvent(const std::string& eventId, const KVFlatList& keyValues);
    /// A flat list key, value, … as a bag: a last element without partner is ignored, pairs with
    /// an absent or empty key are skipped; a repeated key fails (nothing when it does).
    static std::optional<KVItems> FlatListToItems(const KVFlatList* list, std::string* error = nullptr);

    // ---- remote configuration and CDN data ----
    /// `complete` runs exactly once: with the implementation's answer if it comes within `timeOut`
    /// s of scaled game time, else with "".
    void RequestRemoteConfig(ActionString complete, float timeOut);
    /// GET url + "?=" + Unix seconds (defeats caches); the body as a JSON object, or an empty
    /// object on any error. A time limit only when timeOut > 0.
    void LoadCdnConfig(const std::string& url, std::function<void(const nlohmann::json&)> complete, int timeOut);
    void GetGameJson(const std::string& matchVersion, ActionString onDataReceived);
    void GetFeatureWhitelist(std::function<void(const std::vector<std::string>&)> success, Action fail);

    // ---- cloud archive ----
    void CloudArchive_Initialize(Action success, ActionString fail);
    void CloudArchive_GetKeys(std::function<void(const CloudArchiveGetKeysResult&)> success, ActionString fail);
    void CloudArchive_GetData(const std::string& key, std::function<void(const CloudArchiveGetDateResult&)> success,
                              ActionString fail);
    void CloudArchive_SetData(const std::string& key, int64_t version, const std::string& content);
    void CloudArchive_UploadSync();

    // ---- sharing, recording and mini-game services ----
    bool CanRecord();
    bool StartRecord();
    bool StopRecord();
    float GetRecordDuration();
    bool CanShareRecord();
    void ShareRecord(Action success, ActionString fail, Action cancel, const std::string& title, const std::vector<std::string>& topics);
    void ClearRecord();
    void Share(const nlohmann::ordered_json& dictionary, Action success, ActionCodeMessage fail);
    void ShareApp(const std::string& title, const std::string& imageUrl, const std::string& imageUrlId, ActionBool result);
    void SetShareStyle(const std::string& title, const std::string& imageUrl, const std::string& imageUrlId);
    std::shared_ptr<WeChatClubButton> CreateWeChatClubButton(int left, int top, int width, int height, const std::string& imageUrl);
    void GetWeChatClubData(const std::vector<WeChatClubDataType>& dataTypeList, ClubDataSuccess success, ActionString fail);
    /// Data type 1.
    void GetWeChatClubDataJoinTime(ActionInt64 success, ActionString fail);
    /// Data type 4.
    void GetWeChatClubDataPostLikeNumber(ActionInt64 success, ActionString fail);
    /// Data type 6.
    void GetWeChatClubDataPostPublishNumber(ActionInt64 success, ActionString fail);
    void UploadShareTask(const std::string& taskId, const std::string& fromUid, const std::string* ext, Action success, ActionString fail);
    /// Three-argument form: no image id.
    void ShareApp(const std::string& title, const std::string& imageUrl, ActionBool success);
    void ShareAppWithQuery(const std::string& title, const std::string& imageUrl, const std::string& imageUrlId,
                           const std::string& query, Action success);
    void ShareAppWithTask(const std::string& title, const std::string& imageUrl, const std::string& imageUrlId,
                          const std::string& taskId, const std::string& ext, Action success);
    void GetShareTaskDetail(const std::string& taskId, std::function<void(const nlohmann::json&)> success, ActionString fail);
    bool CanShareVideoToRank();
    void ShareVideoToRank(const std::string& title, const std::string& desc, const std::string& tag,
                          const std::vector<std::string>& topics, std::function<void(const nlohmann::json&)> success,
                          ActionString fail, Action cancel);
    void RequestVideoLikeRank(const std::string& tag, std::function<void(const nlohmann::json&)> success, ActionString fail,
                              int numOfTop, RankType rankType, bool showToast);
    void RequestVideoTimeRank(const std::string& tag, std::function<void(const nlohmann::json&)> success, ActionString fail,
                              int numOfTop, bool showToast);
    void NavigateToVideoView(const std::string& videoId, Action success, ActionString fail, Action complete);
    void GetRankData(const nlohmann::json& query, std::function<void(const nlohmann::json&)> success, ActionString fail);
    void UploadUserRankData(const nlohmann::json& score, Action success, ActionString fail);
    void SetImRankData(const nlohmann::json& record, ActionBoolString action);
    void ShowImRankList(const nlohmann::json& record, ActionBoolString action);
    void NavigateToSidebar(Action success, ActionString fail);
    void MPush_ReqItems(const std::string& planId, int count, std::function<void(const nlohmann::json&)> success, ActionString fail);
    void MPush_ClickItem(const std::string& content, Action success, ActionString fail);
    void PlayMiniGameBgm(const std::string& url);
    void StopMiniGameBgm();
    bool IsSupportShortcut();
    void CreateShortcut(Action success, Action fail);
    bool IsSupportCommonUse();
    void AddCommonUse(Action success, Action fail);
    void GetSubsidyInfo(ActionString success, ActionString fail);
    bool GetSpecialGameSwitch();
    bool IsEnterFromSidebar();
    bool IsSupportSidebar();
    bool HasMoreGame();
    void OpenMoreGame();
    std::pair<int, int> GetMiniGameScreenSize();
    void OpenCustomerService(Action success, Action fail);
    void OpenCustomerServiceConversation(Action success, Action fail);
    bool HasCustomerService();
    bool HasCustomerServiceConversation();
    bool HasGameCounsel();

    // ---- device, network and region ----
    DeviceType GetDeviceType();
    NetworkType GetNetworkType();
    std::string GetNetWorkCountryIso();
    DeviceInfo GetDeviceInfo();
    void PhoneVibrate(const std::string& type);
    SdkRect GetSafeArea();
    void OpenWifiSettings();
    void OpenPhoneSettings();
    bool IsSeaApp();
    void GetNTP(ActionInt64 success, ActionString fail);
    /// An empty IP becomes "127.0.0.1".
    void GetIp(ActionString success, ActionString fail);
    void GetArea(std::function<void(const AreaData&)> success, ActionString fail);
    bool IsEURegion();
    bool IsSupportPrivacyBtn();
    void ShowPrivacy();
    ChannelName GetChannelName();
    /// VERSION + "." + BUILD_DATE_TIME + "_" + channel code ("unknown" unbound) + "_" + build type in lower case.
    std::string GetVersionCode();

    // ---- store, exit and asset packs ----
    void OpenReview();
    void OpenNativeReview();
    void OpenStore(const std::string& pkm);
    bool HasExit();
    void Exit();
    bool IsSupportExitRetention();
    void PopUpExitRetention();
    std::vector<std::string> GetAndroidAssetsFiles(const std::string& dir);
    std::vector<std::string> GetAAAndroidBundleFiles();
    void RequestAssetDelivery(const std::string& packName, std::function<void(const std::string& code, const std::string& data)> action);
    std::string GetAssetPath(const std::string& packName);
    void RemovePack(const std::string& packName);
    void CancelPack(const std::string& packName);

    // ---- web requests and toast ----
    void HttpGet(const std::string& url, std::function<void(const HttpGetSuccessResult&)> success, ActionString fail,
                 const StringMap* header, int timeOut);
    void HttpPost(const std::string& url, const std::string& data, std::function<void(const HttpPostSuccessResult&)> success,
                  ActionString fail, const StringMap* header, int timeOut);
    int ShowToast(const std::string& text, bool blocksRaycasts, float duration);

    // ---- helpers shared with the defaults ----
    /// The area rule: overseas → the fixed overseas record at once; otherwise the IP, then the
    /// IP-geolocation service's "/json?ip=" + IP answer (60 s limit) as AreaData.
    static void RunAreaLookup(bool seaApp, std::function<void(ActionString, ActionString)> getIp,
                              std::function<void(const std::string&, std::function<void(const HttpGetSuccessResult&)>, ActionString)> httpGet,
                              std::function<void(const AreaData&)> success, ActionString fail);
    /// File names of the app's Android assets folder `dir` (empty on every other platform).
    static std::vector<std::string> ListAndroidAssets(const std::string& dir);
    /// The distinct last path parts ending with ".bundle".
    static std::vector<std::string> BundleFilesOf(const std::vector<std::string>& files);
    /// (pivotX, pivotY) of a pivot, origin top left; raises std::invalid_argument for values outside 0..8.
    static std::pair<float, float> PivotToXY(PivotType pivot);

    void OnDestroy() override;

private:
    void Initialize();
    void ClubNumber(int64_t type, ActionInt64 success, ActionString fail);
    CloudArchiveServer* LocalArchive() const { return _localHostCloudArchiveServer; }
    bool UsesLocalArchive() const;

    static inline std::atomic<NimboSdk*> _instance{nullptr};
    static inline std::recursive_mutex _lock;
    static inline NimboSdk* _creating = nullptr;  // guarded by _lock: the instance being initialised

    std::unique_ptr<BaseSdk> _sdk;
    std::unique_ptr<BaskSdkListener> _sdkListener;
    Action _videoSuccess, _videoFail, _intersClose, _interOnShow;
    CloudArchiveServer* _localHostCloudArchiveServer = nullptr;
};

}  // namespace Nimbo
