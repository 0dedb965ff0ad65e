/*
 * Gives the game one entry point to whichever channel implementation the build is configured for.
 * Instance() builds a single scene object and runs Initialize, which looks the channel up in the
 * binding table, starts the on-device archive where that is needed, creates the implementation by
 * class name and connects it to the listener. Later calls check _sdk and forward to it; without
 * one they do nothing, return a default or use a fallback from device info, HttpApi or
 * QHttpClient. Archive calls are routed by UsesLocalArchive before _sdk is considered.
 * SetPersistentDataPath must precede the first Instance() for the debug marker file to be looked
 * for.
 */
#include "sdk/NimboSdk.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <set>
#include <stdexcept>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Routine.h"
#include "platform/device/DeviceInfo.h"
#include "platform/net/HttpClient.h"
#include "sdk/AppConfig.h"
#include "sdk/CommonTool.h"
#include "sdk/DemoSdk.h"
#include "sdk/HttpApi.h"
#include "sdk/LocalHostCloudArchiveServer.h"
#include "sdk/QHttpClient.h"
#include "sdk/SdkSettings.h"
#include "sdk/SdkText.h"
#include "sdk/ToastGUI.h"

namespace Nimbo {
namespace {

// Guards persistentDataPath only, so the setter and the readers may run on different threads; each
// holds it just long enough to copy the string.
std::mutex pathMutex;
// Empty until SetPersistentDataPath is called, and Initialize takes empty as "no data folder
// known" and skips the marker file check.
std::string persistentDataPath;
Action quitHandler;

// Both parameters are taken by value because the coroutine outlives the call that started it: its
// frame keeps its own copies, whereas a reference to the caller's callback would dangle by the
// time the wait ends.
nl::Routine WaitThen(float seconds, Action callback) {
    co_await nl::Seconds{seconds};
    Invoke(callback);
}

// Builds a row whose class name follows the pattern "Nimbo." + channel + "Sdk", so Other("Vek",
// "a", false) names "Nimbo.VekSdk". The test channel does not fit the pattern and spells its name
// out in the table. A name with no factory in the registry makes Initialize fail with
// SdkClassError when that channel is selected.
SDKBindingItem Other(const char* channelName, const char* abbreviation, bool cloud) {
    // Channel implementations of builds for other channels: not carried by this program.
    return SDKBindingItem{std::string("Nimbo.") + channelName + "Sdk", cloud, abbreviation};
}

}  // namespace

// ---- singleton and life cycle ----

const std::vector<std::pair<AppChannel, SDKBindingItem>>& NimboSdk::SdkBindings() {
    using C = AppChannel;
    // Each row holds the class name, whether the channel has a cloud archive of its own, and the
    // abbreviation that GetVersionCode puts into the version text. The flag decides the archive
    // route: QLMGoogle has true and goes to its implementation, Google has false and goes to the
    // on-device archive.
    static const std::vector<std::pair<AppChannel, SDKBindingItem>> table = {
        {C::WeChat, Other("WeChat", "w", true)},
        {C::WeChat_ASC, Other("WeChat_ASC", "w2", false)},
        {C::WeChat_KWAX, Other("WeChat_KWAX", "w3", true)},
        {C::VivoMini, Other("VivoMini", "v", true)},
        {C::Vivo_ASC, Other("Vivo_ASC", "v2", false)},
        {C::Vivo_KWAX, Other("Vivo_KWAX", "v3", true)},
        {C::OppoMini, Other("OppoMini", "o", true)},
        {C::Oppo_ASC, Other("Oppo_ASC", "o2", false)},
        {C::Oppo_KWAX, Other("Oppo_KWAX", "o3", true)},
        {C::Google, Other("Google", "g", false)},
        {C::QLMGoogle, SDKBindingItem{"Nimbo.QLMGoogleSdk", true, "g2"}},
        {C::Vek, Other("Vek", "a", false)},
        {C::Android_Light, Other("Android_Light", "a2", false)},
        {C::ByteDanceMiniGame, Other("ByteDanceMiniGame", "d", true)},
        {C::ByteDanceMiniGameIOS, Other("ByteDanceMiniGameIOS", "di", true)},
        {C::Douyin_KWAX_Android, Other("Douyin_KWAX_Android", "d2", true)},
        {C::Douyin_KWAX_IOS, Other("Douyin_KWAX_IOS", "di2", true)},
        {C::IOSInland, Other("IOSInland", "ii", false)},
        {C::IOSOverseas, Other("IOSOverseas", "io", false)},
        {C::IOS_MOLT_China, Other("IOS_MOLT_China", "ixc", false)},
        {C::IOS_MOLT_Sea, Other("IOS_MOLT_Sea", "ixs", false)},
        {C::Kuaishou_KWAX_Android, Other("Kuaishou_KWAX_Android", "k", true)},
        {C::Huawei_KWAX, Other("Huawei_KWAX", "h", true)},
        {C::Bilibili_KWAX, Other("Bilibili_KWAX", "b", true)},
        {C::Test, SDKBindingItem{"Nimbo.NimboTestSdk", false, "t"}},
    };
    // The table is a function-local static, built once on first use, so the pointers FindBinding
    // returns into it stay valid while the program runs.
    return table;
}

// Scans the rows in order and returns the first match, or null for an unbound channel. Callers
// must handle null: Initialize falls back to DemoSdk, UsesLocalArchive answers true and
// GetVersionCode writes "unknown".
const SDKBindingItem* NimboSdk::FindBinding(AppChannel channel) {
    for (const auto& [c, item] : SdkBindings())
        if (c == channel) return &item;
    return nullptr;
}

// Double-checked creation: the first load serves the common case without the lock, and the second
// one catches a thread that waited while another finished the job. The acquire loads pair with the
// release stores below, so a thread that sees the pointer also sees everything Initialize wrote.
NimboSdk* NimboSdk::Instance() {
    if (NimboSdk* s = _instance.load(std::memory_order_acquire)) return s;
    std::lock_guard lock(_lock);
    if (NimboSdk* s = _instance.load(std::memory_order_acquire)) return s;
    // Without this check a call to Instance() from inside Initialize would build a second object
    // and recurse. It depends on _lock letting the thread that holds it enter again. Other threads
    // wait at the lock and never receive the half-built object from here.
    if (_creating) return _creating;  // asked again by the initialisation itself
    nl::GameObject* go = nl::GameObject::Create("NimboSdk");
    NimboSdk* sdk = go->AddComponent<NimboSdk>();
    // Has to be set before Initialize runs, since Initialize may reach code that asks for
    // Instance().
    _creating = sdk;
    try {
        sdk->Initialize();
    } catch (...) {
        _creating = nullptr;
        // The object is published even though initialisation failed. The first caller gets the
        // exception, and later callers get this same object instead of a new attempt. If creating
        // the implementation was what threw, _sdk is still null and their calls take the
        // no-implementation branches.
        _instance.store(sdk, std::memory_order_release);
        throw;
    }
    _creating = nullptr;
    _instance.store(sdk, std::memory_order_release);
    return sdk;
}

void NimboSdk::OnDestroy() {
    NimboSdk* self = this;
    // Clears the slot only if it still points at this object, so destroying some other instance
    // leaves the current one in place. After a successful clear the next Instance() builds and
    // initialises a fresh one.
    _instance.compare_exchange_strong(self, nullptr);
}

void NimboSdk::Log(const std::string& content) {
    // LOG_MODE is read on every call, so lines begin to appear as soon as Initialize finds the
    // marker file and turns it on.
    if (LOG_MODE.load()) nl::Log::Debug("[NIMBO_VEXA] " + content);
}

void NimboSdk::SetPersistentDataPath(const std::string& path) {
    std::lock_guard lock(pathMutex);
    persistentDataPath = path;
}

std::string NimboSdk::PersistentDataPath() {
    std::lock_guard lock(pathMutex);
    return persistentDataPath;
}

void NimboSdk::SetApplicationQuitHandler(Action quit) { quitHandler = std::move(quit); }

// Ends the application through the handler given to SetApplicationQuitHandler. With none set it
// only logs a warning, and the program keeps running.
void NimboSdk::RequestApplicationQuit() {
    if (quitHandler)
        quitHandler();
    else
        nl::Log::Warning("[NimboSdk] Exit: no application quit handler is set");
}

AppChannel NimboSdk::Channel() const { return AppConfig::CHANNEL(); }

// An unbound channel counts as local too, because it has no row to promise a cloud archive. The
// answer is worked out again on each call while the local server is only started in Initialize, so
// the configured channel must not change after that.
bool NimboSdk::UsesLocalArchive() const {
    const SDKBindingItem* row = FindBinding(Channel());
    return !row || !row->IsSupportCloudArchive;
}

// Runs once per instance, from Instance(). The order matters: the local archive is started and the
// debug switch settled before the implementation exists, so both are ready when OnCreate runs.
// SdkClassError from the registry is not caught here and passes up to Instance().
void NimboSdk::Initialize() {
    nl::DontDestroyOnLoad(&gameObject());
    AppChannel channel = Channel();
    std::string channelName = EnumName(channel);

    if (UsesLocalArchive()) {
        Log(SdkText::Format("[NimboSdk] 渠道：{0} 不支持云存档功能改用本地云存档服务器", {channelName}));
        // A LocalHostProvider, when set, replaces the built-in archive entirely. It may return
        // null, which is why the start below and the later archive calls check the pointer.
        _localHostCloudArchiveServer = CloudArchiveServer::LocalHostProvider ? CloudArchiveServer::LocalHostProvider()
                                                                             : LocalHostCloudArchiveServer::Instance();
        // For the built-in server this loads the stored items, so it has to happen before the
        // first archive read. The 30 is its sync interval in seconds.
        if (_localHostCloudArchiveServer) _localHostCloudArchiveServer->Start(30);
    }

    nl::Log::Debug(SdkText::Format("[NimboSdk] Channel:{0}", {channelName}));

    // Debug switch: a marker file in the data folder (or four levels above it, where a phone's
    // shared storage is reachable) turns the SDK log on for the run.
    std::string dataPath;
    {
        // The path is copied out under the lock, so the file system checks below run without
        // holding it.
        std::lock_guard lock(pathMutex);
        dataPath = persistentDataPath;
    }
    if (!dataPath.empty()) {
        std::error_code ec;
        std::filesystem::path data(dataPath);
        std::filesystem::path up = data;
        // Climbs four levels: from "/a/b/c/d/e/f" it arrives at "/a/b". Going up from the root
        // gives the root again, so a short absolute path stops there rather than failing.
        for (int i = 0; i < 4; ++i) up = up.parent_path();
        // The overloads taking an error_code report an unreadable folder as "not found" instead of
        // throwing, so a missing permission cannot stop the start-up.
        if (std::filesystem::exists(up / "nimbosdk_debug.bin", ec) || std::filesystem::exists(data / "nimbosdk_debug.bin", ec)) {
            nl::Log::Info("发现nimbosdk_debug.bin or nimbosdk_debug.txt 开启动态调试模式");
            LOG_MODE.store(true);
        }
    }

    const SDKBindingItem* row = FindBinding(channel);
    if (row) {
        // Both result receivers are made before the listener because it takes ownership of them.
        // If either name has no factory or plays the wrong role, Create throws and no
        // implementation is built.
        auto pay = SdkClassRegistry::Create<IPayResult>(PAY_RESULT_CLASS_NAME, "IPayResult");
        auto gift = SdkClassRegistry::Create<IGiftResult>(GIFT_RESULT_CLASS_NAME, "IGiftResult");
        _sdkListener = std::make_unique<BaskSdkListener>(std::move(pay), std::move(gift));
        nl::Log::Debug(SdkText::Format("[NIMBO_VEXA_TOOL] 构建sdk实例 {0}", {row->ClassFullName}));
        _sdk = SdkClassRegistry::Create<BaseSdk>(row->ClassFullName, "BaseSdk");
    } else {
        nl::Log::Error(SdkText::Format("未绑定SDK Class Channel:{0} 采用默认实现：DemoSdk", {channelName}));
        // An unbound channel still gets a working object, but no listener was built on this path,
        // so OnCreate below receives a null pointer.
        _sdk = std::make_unique<DemoSdk>();
    }
    // Only a raw pointer is handed over. Ownership stays in _sdkListener, which must therefore
    // live for as long as the implementation may call back.
    _sdk->OnCreate(_sdkListener.get());
}

// A null callback is logged and no coroutine is started; WaitTo does the same job but ignores null
// silently.
void NimboSdk::StartDelayedCallback(float delay, Action callback) {
    if (!callback) {
        Log("Callback is null. No action will be executed.");
        return;
    }
    StartCoroutine(WaitThen(delay, std::move(callback)));
}

void NimboSdk::WaitTo(float time, Action callback) {
    if (callback) StartCoroutine(WaitThen(time, std::move(callback)));
}

// ---- adverts ----

void NimboSdk::ShowVideo(const std::string& sceneName, Action success, Action fail) {
    // The callbacks are copied here before being moved into the implementation; the other way
    // round would store empty ones. They give OnRewardVideoCallBack a second route to the caller,
    // and they stay set until the next ShowVideo replaces them.
    _videoSuccess = success;
    _videoFail = fail;
    if (_sdk) _sdk->ShowVideo(sceneName, std::move(success), std::move(fail));
}
bool NimboSdk::GetVideoFlag() { return _sdk && _sdk->HasVideo(); }
bool NimboSdk::HasVideo() {
    nl::Log::Debug("[SDK调用成功] HasVideo 已过时 请改用 GetVideoFlag");
    return GetVideoFlag();
}
bool NimboSdk::IsClickTriggerVideo() { return _sdk && _sdk->IsClickTriggerVideo(); }
// Reports the outcome of the latest ShowVideo. On success the caller's own callback runs first and
// the general reward event after it; a failure raises no event.
void NimboSdk::OnRewardVideoCallBack(bool success) {
    if (success) {
        Invoke(_videoSuccess);
        OnVideoRewardSuccessEvent.Invoke();
    } else {
        Invoke(_videoFail);
    }
}
bool NimboSdk::GetIntersFlag() { return _sdk && _sdk->HasInters(); }
bool NimboSdk::HasInters() {
    nl::Log::Debug("[SDK调用成功] HasInters 已过时 请改用 GetIntersFlag");
    return GetIntersFlag();
}
void NimboSdk::ShowInters(const std::string& sceneName, Action onClose) {
    // Drops the onShow of an earlier ShowInterstitial, so it cannot stay paired with this advert,
    // which has none.
    _interOnShow = nullptr;
    _intersClose = onClose;
    if (_sdk) _sdk->ShowInters(sceneName, std::move(onClose));
}
void NimboSdk::ShowInterstitial(const std::string& sceneName, Action onShow, Action onClose) {
    _interOnShow = onShow;
    _intersClose = onClose;
    if (_sdk) _sdk->ShowInterstitial(sceneName, std::move(onShow), std::move(onClose));
}
// Only the interstitial close code has an effect, running the callback stored by the latest
// ShowInters or ShowInterstitial. Other codes and the text argument are ignored.
void NimboSdk::OnExtraCallBack(int code, const std::string&) {
    if (code == static_cast<int>(CallBackCode::IntersOnClose)) Invoke(_intersClose);
}
void NimboSdk::ShowBanner(BannerType bannerType) { if (_sdk) _sdk->ShowBanner(bannerType); }
void NimboSdk::HideBanner() { if (_sdk) _sdk->HideBanner(); }
bool NimboSdk::GetNativeFlag() { return _sdk && _sdk->HasNative(); }
void NimboSdk::ShowNativeAd(const std::string& scene) { if (_sdk) _sdk->ShowNativeAd(scene); }
void NimboSdk::HideNative() { if (_sdk) _sdk->HideNative(); }
bool NimboSdk::GetBigNativeFlag() { return _sdk && _sdk->HasBigNative(); }
bool NimboSdk::HasBigNative() {
    nl::Log::Debug("[SDK调用成功] HasBigNative 已过时,请改用GetBigNativeFlag");
    return GetBigNativeFlag();
}
void NimboSdk::ShowBigNative(const std::string& scene) { if (_sdk) _sdk->ShowBigNative(scene); }
void NimboSdk::HideBigNative() { if (_sdk) _sdk->HideBigNative(); }
void NimboSdk::ShowFloatIconAd(float posX, float posY) { if (_sdk) _sdk->ShowFloatIconAd(posX, posY); }
void NimboSdk::HideFloatIcon() { if (_sdk) _sdk->HideFloatIcon(); }
void NimboSdk::ShowCustomAd(int type, float x, float y) { if (_sdk) _sdk->ShowCustomAd(type, x, y); }
void NimboSdk::HideCustomAd(int type) { if (_sdk) _sdk->HideCustomAd(type); }
void NimboSdk::ShowCustomAdPos(const std::string& sceneId, float pivotX, float pivotY, float x, float y) {
    if (_sdk) _sdk->ShowCustomAdPos(sceneId, pivotX, pivotY, x, y);
}
// Turns the named pivot into fractions and goes on through the numeric overload. A pivot outside
// the known range throws from PivotToXY before the implementation is reached.
void NimboSdk::ShowCustomAdPos(const std::string& sceneId, PivotType pivot, float x, float y) {
    auto [px, py] = PivotToXY(pivot);
    ShowCustomAdPos(sceneId, px, py, x, y);
}
void NimboSdk::HideCustomAdPos(const std::string& sceneId) { if (_sdk) _sdk->HideCustomAdPos(sceneId); }
bool NimboSdk::GetTemplateAdFlag() { return _sdk && _sdk->GetTemplateAdFlag(); }
void NimboSdk::ShowTemplateAd(const std::string& scene) { if (_sdk) _sdk->ShowTemplateAd(scene); }
void NimboSdk::HideTemplateAd() { if (_sdk) _sdk->HideTemplateAd(); }
bool NimboSdk::GetNativeIconFlag() { return _sdk && _sdk->GetNativeIconFlag(); }
void NimboSdk::ShowNativeIcon(const std::string& scene, float spx, float spy) { if (_sdk) _sdk->ShowNativeIcon(scene, spx, spy); }
void NimboSdk::HideNativeIcon() { if (_sdk) _sdk->HideNativeIcon(); }
bool NimboSdk::GetNativeIcon2Flag() { return _sdk && _sdk->GetNativeIcon2Flag(); }
void NimboSdk::ShowNativeIcon2(const std::string& scene, float spx, float spy) { if (_sdk) _sdk->ShowNativeIcon2(scene, spx, spy); }
void NimboSdk::HideNativeIcon2() { if (_sdk) _sdk->HideNativeIcon2(); }
bool NimboSdk::GetBlockFlag() { return _sdk && _sdk->GetBlockFlag(); }
void NimboSdk::ShowBlock(const std::string& scene) { if (_sdk) _sdk->ShowBlock(scene); }
void NimboSdk::HideBlock() { if (_sdk) _sdk->HideBlock(); }
bool NimboSdk::GetNavigateBoxBannerFlag() { return _sdk && _sdk->GetNavigateBoxBannerFlag(); }
void NimboSdk::ShowNavigateBoxBanner(const std::string& scene) { if (_sdk) _sdk->ShowNavigateBoxBanner(scene); }
void NimboSdk::HideNavigateBoxBanner() { if (_sdk) _sdk->HideNavigateBoxBanner(); }
bool NimboSdk::GetPatchAdFlag() { return _sdk && _sdk->GetPatchAdFlag(); }
void NimboSdk::ShowPatchAd(const std::string& scene, PatchAdType type, float xNormalize, float yNormalize, float widthNormalize,
                           float heightNormalize) {
    if (_sdk) _sdk->ShowPatchAd(scene, type, xNormalize, yNormalize, widthNormalize, heightNormalize);
}
void NimboSdk::HidePatchAd() { if (_sdk) _sdk->HidePatchAd(); }
void NimboSdk::ShowRewardInters(const std::string& sceneName, Action success, Action fail) {
    if (_sdk) _sdk->ShowRewardInters(sceneName, std::move(success), std::move(fail));
}
bool NimboSdk::GetRewardIntersFlag() { return _sdk && _sdk->HasRewardInters(); }
bool NimboSdk::HasRewardInters() { return _sdk && _sdk->HasRewardInters(); }
void NimboSdk::SetADLoadingState(bool isOn) { if (_sdk) _sdk->SetADLoadingState(isOn); }

// Treats the pivot as an index into a 3 by 3 grid, with x from the remainder and y from the
// quotient. For example 5 gives 5 % 3 = 2 and 5 / 3 = 1, so (1.0, 0.5); 0 gives (0, 0) and 8 gives
// (1, 1). The result depends on the numeric order of the PivotType values, so reordering them
// changes placements.
std::pair<float, float> NimboSdk::PivotToXY(PivotType pivot) {
    int v = static_cast<int>(pivot);
    // The range check has to come first: a negative value, or one above 8, would index past the
    // three-element array.
    if (v < 0 || v > 8) throw std::invalid_argument(SdkText::Format("未处理的类型:{0}", {std::to_string(v)}));
    static constexpr float column[3] = {0.0f, 0.5f, 1.0f};
    return {column[v % 3], column[v / 3]};
}

// ---- payments ----

void NimboSdk::Pay(int price, const std::string& productId, const std::string& productName, const std::string& productDesc) {
    if (_sdk) _sdk->Pay(price, productId, productName, productDesc);
}
void NimboSdk::RequestProductInfo(std::function<void(bool, const std::vector<ProductInfo>&)> complete) {
    if (_sdk) return _sdk->RequestProductInfo(std::move(complete));
    // Without an implementation this counts as success with an empty list, so a shop page can
    // finish loading. RestoreCompletedPayInfo below differs and reports failure with "no support".
    Invoke(complete, true, std::vector<ProductInfo>{});
}
void NimboSdk::RequestSubscribeStates(std::function<void(bool, const std::vector<SubscribeState>&)> complete, bool requestNew) {
    if (_sdk) return _sdk->RequestSubscribeStates(std::move(complete), requestNew);
    Invoke(complete, true, std::vector<SubscribeState>{});
}
void NimboSdk::RestoreCompletedPayInfo(Action success, ActionString fail) {
    if (_sdk) return _sdk->RestoreCompletedPayInfo(std::move(success), std::move(fail));
    Invoke(fail, std::string("no support"));
}
void NimboSdk::Gift(const std::string& giftCode) { if (_sdk) _sdk->Gift(giftCode); }
bool NimboSdk::CanGift() { return _sdk && _sdk->CanGift(); }
void NimboSdk::SkipSubscribePage() {
    Log("[SDK调用成功] SkipSubscribePage");
    if (_sdk) _sdk->SkipSubscribePage();
}

// ---- sign-in and identity ----

void NimboSdk::InitSdk(Action success, Action fail) { if (_sdk) _sdk->InitSdk(std::move(success), std::move(fail)); }
void NimboSdk::LoginGoogle(std::function<void(const std::string&, const std::string&)> success, Action fail) {
    if (_sdk) _sdk->LoginGoogle(std::move(success), std::move(fail));
}
void NimboSdk::Login(Action success, Action fail) { if (_sdk) _sdk->Login(std::move(success), std::move(fail)); }
// The device identifier stands in both when there is no implementation and when the implementation
// returns an empty id. The two methods after this one apply the same rule to their own ids.
std::string NimboSdk::GetSDKUserID() {
    std::string id = _sdk ? _sdk->GetSDKUserID() : "";
    return id.empty() ? nl::DeviceInfo::DeviceUniqueIdentifier() : id;
}
std::string NimboSdk::GetSdkUID() {
    std::string id = _sdk ? _sdk->GetSdkUID() : "";
    return id.empty() ? nl::DeviceInfo::DeviceUniqueIdentifier() : id;
}
std::string NimboSdk::GetDeviceUniqueID() {
    std::string id = _sdk ? _sdk->GetDeviceUniqueID() : "";
    return id.empty() ? nl::DeviceInfo::DeviceUniqueIdentifier() : id;
}
void NimboSdk::KPLApi_User(const std::string& route, const nlohmann::json& body, std::function<void(const KPLApiResponse&)> response,
                           ActionString fail) {
    if (_sdk) _sdk->KPLApi_User(route, body, std::move(response), std::move(fail));
}

// ---- analytics ----

std::optional<KVItems> NimboSdk::FlatListToItems(const KVFlatList* list, std::string* error) {
    KVItems items;
    if (!list) return items;
    // Comparing i + 1 with the size keeps an empty list out and drops a last key that has no
    // value: five entries give the pairs (0,1) and (2,3), and entry 4 is ignored.
    for (size_t i = 0; i + 1 < list->size(); i += 2) {
        std::string key = KVItems::Text((*list)[i]);
        // A pair whose key has no text is skipped together with its value; the rest of the list
        // still counts.
        if (key.empty()) continue;
        // A repeated key rejects the whole list rather than keeping the first or the last value,
        // and the key is named in the error for the log.
        if (!items.Add(key, (*list)[i + 1])) {
            if (error) *error = "repeated key: " + key;
            return std::nullopt;
        }
    }
    return items;
}

void NimboSdk::Track(const std::string& eventName, const KVItems& items, EventLevel level) {
    if (_sdk) _sdk->Track(eventName, items, level);
}
void NimboSdk::Track(const std::string& eventName, const std::string& field, const KVValue& value, EventLevel level) {
    KVItems items;
    // An event field given without a value is sent as the integer 1, so a plain counter needs only
    // its name. Values that are present go through unchanged.
    items.Set(field, std::holds_alternative<std::monostate>(value) ? KVValue(1LL) : value);
    Track(eventName, items, level);
}
void NimboSdk::DotEvent(const std::string& eventName, const std::string& field, const KVValue& value, EventLevel level) {
    Track(eventName, field, value, level);
}

namespace {
// Shared by the flat-list entry points, which report only when this returns a value. A repeated
// key "id" in event "level_up" logs "DoEventMultiple level_up: repeated key: id; nothing is
// reported", and the event is dropped.
std::optional<KVItems> Convert(const KVFlatList* list, const std::string& what) {
    std::string error;
    auto items = NimboSdk::FlatListToItems(list, &error);
    if (!items) nl::Log::Error("[NimboSdk] " + what + ": " + error + "; nothing is reported");
    return items;
}
}  // namespace

void NimboSdk::DoEventMultipleWithLevel(const std::string& eventName, EventLevel level, const KVFlatList* keyValues) {
    if (auto items = Convert(keyValues, "DoEventMultipleWithLevel " + eventName)) Track(eventName, *items, level);
}
void NimboSdk::DoEventMultiple(const std::string& eventName, const KVFlatList* keyValues) {
    if (auto items = Convert(keyValues, "DoEventMultiple " + eventName)) Track(eventName, *items, EventLevel::Level_0);
}
void NimboSdk::DoEventMultiple(const std::string& eventName, const KVItems& items, EventLevel level) { Track(eventName, items, level); }
// The user property switch is enforced here, and the single-property and SetUserProperty overloads
// all come through this method. A new way in should do the same, or it would bypass the switch.
void NimboSdk::TrackUserProperty(const KVItems& items) {
    if (!UserPropertyIsEnable) {
        nl::Log::Debug("[NimboSdk] 用户属性开关已关闭，略过上报");
        return;
    }
    if (_sdk) _sdk->TrackUserProperty(items);
}
void NimboSdk::TrackUserProperty(const std::string& property, const KVValue& value) {
    KVItems items;
    items.Set(property, value);
    TrackUserProperty(items);
}
void NimboSdk::SetUserProperty(const KVFlatList* data) {
    // Checked before the conversion as well, so that with the switch off a bad list is neither
    // converted nor logged as an error.
    if (!UserPropertyIsEnable) return;
    if (auto items = Convert(data, "SetUserProperty")) TrackUserProperty(*items);
}
void NimboSdk::SetUserProperty(const KVItems& items) { TrackUserProperty(items); }
void NimboSdk::TrackSpecial(SpecialEventName eventName, const KVItems& items, EventLevel level) {
    if (_sdk) _sdk->TrackSpecial(eventName, items, level);
}
void NimboSdk::UmaTrackEvent(const std::string& eventId) { if (_sdk) _sdk->UmaTrackEvent(eventId); }
// The flat list goes to the implementation as it is, without the pairing and repeated-key checks
// that the Track family applies through Convert.
void NimboSdk::UmaTrackEvent(const std::string& eventId, const KVFlatList& keyValues) {
    if (_sdk) _sdk->UmaTrackEvent(eventId, keyValues);
}

// ---- remote configuration and CDN data ----

void NimboSdk::RequestRemoteConfig(ActionString complete, float timeOut) {
    if (!_sdk) return Invoke(complete, std::string());
    // One-shot: the first answer (the implementation's or the time-out's "") wins.
    auto once = std::make_shared<ActionString>(std::move(complete));
    // Both routes hold a copy of this function, and the shared pointer makes them see the same
    // callback, so whichever comes first empties it for the other.
    auto hand = [once](const std::string& json) {
        if (!*once) return;
        // The callback is taken out and the slot cleared before it is called, so an answer
        // arriving from inside the callback is already ignored. Clearing explicitly is needed
        // because a moved-from std::function is not guaranteed to be empty.
        ActionString fn = std::move(*once);
        *once = nullptr;
        fn(json);
    };
    // The implementation may answer before this call returns. The timer below is then still
    // started, but finds nothing left to call.
    _sdk->RequestRemoteConfig(hand);
    StartCoroutine(WaitThen(timeOut, [hand] { hand(""); }));
}

// Fetches a JSON object and gives the caller an object in every case: a failed request, unreadable
// text or a JSON value of another kind such as an array all arrive as {}. The callback therefore
// cannot tell a failure from an empty configuration.
void NimboSdk::LoadCdnConfig(const std::string& url, std::function<void(const nlohmann::json&)> complete, int timeOut) {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    long long seconds = std::chrono::duration_cast<std::chrono::seconds>(now).count();
    // The current second is added to the address, turning "cfg.json" into "cfg.json?=1000" at
    // second 1000. Requests in different seconds thus have different addresses, and a cache keyed
    // by address does not answer with an old copy.
    nl::HttpRequest request = nl::HttpRequest::Get(SdkText::Format("{0}?={1}", {url, std::to_string(seconds)}));
    // Zero or a negative value leaves the request's own default time-out in force.
    if (timeOut > 0) request.timeoutSeconds = timeOut;
    nl::HttpClient::Shared().Send(std::move(request), [complete = std::move(complete)](const nl::HttpResponse& r) {
        nlohmann::json result = nlohmann::json::object();
        if (!r.Ok()) {
            nl::Log::Debug("load config error");
        } else {
            // With exceptions turned off, unreadable text comes back as a discarded value, which
            // is not an object and so falls into the error branch below.
            auto parsed = nlohmann::json::parse(r.body, nullptr, false);
            if (parsed.is_object()) {
                result = std::move(parsed);
                nl::Log::Debug("load config done");
            } else {
                nl::Log::Debug("load config error");
            }
        }
        Invoke(complete, result);
    });
}

void NimboSdk::GetGameJson(const std::string& matchVersion, ActionString onDataReceived) {
    if (_sdk) _sdk->GetGameJson(matchVersion, std::move(onDataReceived));
}
void NimboSdk::GetFeatureWhitelist(std::function<void(const std::vector<std::string>&)> success, Action fail) {
    if (_sdk) _sdk->GetFeatureWhitelist(std::move(success), std::move(fail));
}

// ---- cloud archive ----

void NimboSdk::CloudArchive_Initialize(Action success, ActionString fail) {
    // On-device channels report success straight away, because their server is chosen and started
    // in Initialize and there is nothing further to wait for.
    if (UsesLocalArchive()) return Invoke(success);
    if (_sdk) _sdk->CloudArchive_Initialize(std::move(success), std::move(fail));
}
void NimboSdk::CloudArchive_GetKeys(std::function<void(const CloudArchiveGetKeysResult&)> success, ActionString fail) {
    // The route depends on the channel alone. A local channel without a server fails with "no
    // support" and never falls through to the implementation, so one channel's items cannot end up
    // split between two archives.
    if (UsesLocalArchive()) {
        if (LocalArchive()) return LocalArchive()->GetKeys(std::move(success), std::move(fail));
        return Invoke(fail, std::string("no support"));
    }
    if (_sdk) _sdk->CloudArchive_GetKeys(std::move(success), std::move(fail));
}
void NimboSdk::CloudArchive_GetData(const std::string& key, std::function<void(const CloudArchiveGetDateResult&)> success,
                                    ActionString fail) {
    if (UsesLocalArchive()) {
        if (LocalArchive()) return LocalArchive()->GetData(key, std::move(success), std::move(fail));
        return Invoke(fail, std::string("no support"));
    }
    if (_sdk) _sdk->CloudArchive_GetData(key, std::move(success), std::move(fail));
}
void NimboSdk::CloudArchive_SetData(const std::string& key, int64_t version, const std::string& content) {
    // Follows the same routing as the reads, but there is no callback to carry an error: without a
    // local server or an implementation the write is dropped silently.
    if (UsesLocalArchive()) {
        if (LocalArchive()) LocalArchive()->SetData(key, version, content);
        return;
    }
    if (_sdk) _sdk->CloudArchive_SetData(key, version, content);
}
void NimboSdk::CloudArchive_UploadSync() {
    if (UsesLocalArchive()) {
        if (LocalArchive()) LocalArchive()->UploadSync();
        return;
    }
    if (_sdk) _sdk->CloudArchive_UploadSync();
}

// ---- sharing, recording and mini-game services ----

bool NimboSdk::CanRecord() { return _sdk && _sdk->CanRecord(); }
bool NimboSdk::StartRecord() { return _sdk && _sdk->StartRecord(); }
// Answers true without an implementation, as nothing can be recording then; StartRecord answers
// false in the same situation.
bool NimboSdk::StopRecord() { return _sdk ? _sdk->StopRecord() : true; }
float NimboSdk::GetRecordDuration() { return _sdk ? _sdk->GetRecordDuration() : 0.0f; }
bool NimboSdk::CanShareRecord() { return _sdk && _sdk->CanShareRecord(); }
void NimboSdk::ShareRecord(Action success, ActionString fail, Action cancel, const std::string& title,
                           const std::vector<std::string>& topics) {
    if (_sdk) _sdk->ShareRecord(std::move(success), std::move(fail), std::move(cancel), title, topics);
}
void NimboSdk::ClearRecord() { if (_sdk) _sdk->ClearRecord(); }
void NimboSdk::Share(const nlohmann::ordered_json& dictionary, Action success, ActionCodeMessage fail) {
    if (_sdk) _sdk->Share(dictionary, std::move(success), std::move(fail));
}
void NimboSdk::ShareApp(const std::string& title, const std::string& imageUrl, const std::string& imageUrlId, ActionBool result) {
    if (_sdk) _sdk->ShareApp(title, imageUrl, imageUrlId, std::move(result));
}
void NimboSdk::SetShareStyle(const std::string& title, const std::string& imageUrl, const std::string& imageUrlId) {
    if (_sdk) _sdk->SetShareStyle(title, imageUrl, imageUrlId);
}
std::shared_ptr<WeChatClubButton> NimboSdk::CreateWeChatClubButton(int left, int top, int width, int height, const std::string& imageUrl) {
    if (_sdk) return _sdk->CreateWeChatClubButton(left, top, width, height, imageUrl);
    // A default button is returned instead of null, so callers can use the result without a check.
    return std::make_shared<WeChatClubButton>();
}
void NimboSdk::GetWeChatClubData(const std::vector<WeChatClubDataType>& dataTypeList, ClubDataSuccess success, ActionString fail) {
    if (_sdk) return _sdk->GetWeChatClubData(dataTypeList, std::move(success), std::move(fail));
    Invoke(fail, std::string("no support"));
}
// Asks for one club figure and picks it out of the returned records. Asking for type 4 and
// receiving records of type 1 and type 4 passes the value of the second to success. An empty
// answer and an answer without the wanted type fail with different texts.
void NimboSdk::ClubNumber(int64_t type, ActionInt64 success, ActionString fail) {
    // The callbacks are copied into the lambda rather than moved, because fail is needed twice:
    // inside it for unusable answers and as the last argument for a failed request.
    GetWeChatClubData(
        {WeChatClubDataType{type, ""}},
        [type, success, fail](const std::vector<WeChatClubDataRecord>& records) {
            if (records.empty()) return Invoke(fail, std::string("返回数据为null"));
            for (const auto& r : records)
                if (r.type == type) return Invoke(success, r.value);
            Invoke(fail, std::string("找不到匹配数据"));
        },
        fail);
}
void NimboSdk::GetWeChatClubDataJoinTime(ActionInt64 success, ActionString fail) { ClubNumber(1, std::move(success), std::move(fail)); }
void NimboSdk::GetWeChatClubDataPostLikeNumber(ActionInt64 success, ActionString fail) { ClubNumber(4, std::move(success), std::move(fail)); }
void NimboSdk::GetWeChatClubDataPostPublishNumber(ActionInt64 success, ActionString fail) {
    ClubNumber(6, std::move(success), std::move(fail));
}
void NimboSdk::UploadShareTask(const std::string& taskId, const std::string& fromUid, const std::string* ext, Action success,
                               ActionString fail) {
    if (_sdk) return _sdk->UploadShareTask(taskId, fromUid, ext, std::move(success), std::move(fail));
    // The text here and in GetShareTaskDetail is "not support", while the club data and archive
    // calls say "no support"; code comparing the message has to allow for both.
    Invoke(fail, std::string("not support"));
}
// Calls the implementation's four-argument form with an empty image id, so a channel has only that
// one form to handle.
void NimboSdk::ShareApp(const std::string& title, const std::string& imageUrl, ActionBool success) {
    if (_sdk) _sdk->ShareApp(title, imageUrl, "", std::move(success));
}
void NimboSdk::ShareAppWithQuery(const std::string& title, const std::string& imageUrl, const std::string& imageUrlId,
                                 const std::string& query, Action success) {
    if (_sdk) _sdk->ShareAppWithQuery(title, imageUrl, imageUrlId, query, std::move(success));
}
void NimboSdk::ShareAppWithTask(const std::string& title, const std::string& imageUrl, const std::string& imageUrlId,
                                const std::string& taskId, const std::string& ext, Action success) {
    if (_sdk) _sdk->ShareAppWithTask(title, imageUrl, imageUrlId, taskId, ext, std::move(success));
}
void NimboSdk::GetShareTaskDetail(const std::string& taskId, std::function<void(const nlohmann::json&)> success, ActionString fail) {
    if (_sdk) return _sdk->GetShareTaskDetail(taskId, std::move(success), std::move(fail));
    Invoke(fail, std::string("not support"));
}
bool NimboSdk::CanShareVideoToRank() { return _sdk && _sdk->CanShareVideoToRank(); }
void NimboSdk::ShareVideoToRank(const std::string& title, const std::string& desc, const std::string& tag,
                                const std::vector<std::string>& topics, std::function<void(const nlohmann::json&)> success,
                                ActionString fail, Action cancel) {
    if (_sdk) _sdk->ShareVideoToRank(title, desc, tag, topics, std::move(success), std::move(fail), std::move(cancel));
}
void NimboSdk::RequestVideoLikeRank(const std::string& tag, std::function<void(const nlohmann::json&)> success, ActionString fail,
                                    int numOfTop, RankType rankType, bool showToast) {
    if (_sdk) _sdk->RequestVideoLikeRank(tag, std::move(success), std::move(fail), numOfTop, rankType, showToast);
}
void NimboSdk::RequestVideoTimeRank(const std::string& tag, std::function<void(const nlohmann::json&)> success, ActionString fail,
                                    int numOfTop, bool showToast) {
    if (_sdk) _sdk->RequestVideoTimeRank(tag, std::move(success), std::move(fail), numOfTop, showToast);
}
void NimboSdk::NavigateToVideoView(const std::string& videoId, Action success, ActionString fail, Action complete) {
    if (_sdk) _sdk->NavigateToVideoView(videoId, std::move(success), std::move(fail), std::move(complete));
}
void NimboSdk::GetRankData(const nlohmann::json& query, std::function<void(const nlohmann::json&)> success, ActionString fail) {
    if (_sdk) _sdk->GetRankData(query, std::move(success), std::move(fail));
}
void NimboSdk::UploadUserRankData(const nlohmann::json& score, Action success, ActionString fail) {
    if (_sdk) _sdk->UploadUserRankData(score, std::move(success), std::move(fail));
}
void NimboSdk::SetImRankData(const nlohmann::json& record, ActionBoolString action) {
    if (_sdk) _sdk->SetImRankData(record, std::move(action));
}
void NimboSdk::ShowImRankList(const nlohmann::json& record, ActionBoolString action) {
    if (_sdk) _sdk->ShowImRankList(record, std::move(action));
}
void NimboSdk::NavigateToSidebar(Action success, ActionString fail) {
    if (_sdk) _sdk->NavigateToSidebar(std::move(success), std::move(fail));
}
void NimboSdk::MPush_ReqItems(const std::string& planId, int count, std::function<void(const nlohmann::json&)> success,
                              ActionString fail) {
    if (_sdk) _sdk->MPush_ReqItems(planId, count, std::move(success), std::move(fail));
}
void NimboSdk::MPush_ClickItem(const std::string& content, Action success, ActionString fail) {
    if (_sdk) _sdk->MPush_ClickItem(content, std::move(success), std::move(fail));
}
void NimboSdk::PlayMiniGameBgm(const std::string& url) { if (_sdk) _sdk->PlayMiniGameBgm(url); }
void NimboSdk::StopMiniGameBgm() { if (_sdk) _sdk->StopMiniGameBgm(); }
bool NimboSdk::IsSupportShortcut() { return _sdk && _sdk->IsSupportShortcut(); }
void NimboSdk::CreateShortcut(Action success, Action fail) { if (_sdk) _sdk->CreateShortcut(std::move(success), std::move(fail)); }
bool NimboSdk::IsSupportCommonUse() { return _sdk && _sdk->IsSupportCommonUse(); }
void NimboSdk::AddCommonUse(Action success, Action fail) { if (_sdk) _sdk->AddCommonUse(std::move(success), std::move(fail)); }
void NimboSdk::GetSubsidyInfo(ActionString success, ActionString fail) {
    if (_sdk) _sdk->GetSubsidyInfo(std::move(success), std::move(fail));
}
bool NimboSdk::GetSpecialGameSwitch() { return _sdk && _sdk->GetSpecialGameSwitch(); }
bool NimboSdk::IsEnterFromSidebar() { return _sdk && _sdk->IsEnterFromSidebar(); }
bool NimboSdk::IsSupportSidebar() { return _sdk && _sdk->IsSupportSidebar(); }
bool NimboSdk::HasMoreGame() { return _sdk && _sdk->HasMoreGame(); }
void NimboSdk::OpenMoreGame() { if (_sdk) _sdk->OpenMoreGame(); }
// Without an implementation the full device screen is used, in width, height order.
std::pair<int, int> NimboSdk::GetMiniGameScreenSize() {
    if (_sdk) return _sdk->GetMiniGameScreenSize();
    return {nl::DeviceInfo::ScreenWidth(), nl::DeviceInfo::ScreenHeight()};
}
void NimboSdk::OpenCustomerService(Action success, Action fail) {
    if (_sdk) return _sdk->OpenCustomerService(std::move(success), std::move(fail));
    // Failure is reported here when there is no implementation, unlike Login or InitSdk, which
    // then call neither callback.
    Invoke(fail);
}
void NimboSdk::OpenCustomerServiceConversation(Action success, Action fail) {
    if (_sdk) return _sdk->OpenCustomerServiceConversation(std::move(success), std::move(fail));
    Invoke(fail);
}
bool NimboSdk::HasCustomerService() { return _sdk && _sdk->HasCustomerService(); }
bool NimboSdk::HasCustomerServiceConversation() { return _sdk && _sdk->HasCustomerServiceConversation(); }
bool NimboSdk::HasGameCounsel() { return _sdk && _sdk->HasGameCounsel(); }

// ---- device, network and region ----

DeviceType NimboSdk::GetDeviceType() { return _sdk ? _sdk->GetDeviceType() : DeviceType::UnKnown; }
NetworkType NimboSdk::GetNetworkType() { return _sdk ? _sdk->GetNetworkType() : NetworkType::UnKnown; }
std::string NimboSdk::GetNetWorkCountryIso() { return _sdk ? _sdk->GetNetWorkCountryIso() : ""; }
DeviceInfo NimboSdk::GetDeviceInfo() {
    if (_sdk) return _sdk->GetDeviceInfo();
    return DeviceInfo{nl::DeviceInfo::DeviceUniqueIdentifier()};
}
void NimboSdk::PhoneVibrate(const std::string& type) { if (_sdk) _sdk->PhoneVibrate(type); }
SdkRect NimboSdk::GetSafeArea() {
    if (_sdk) return _sdk->GetSafeArea();
    // The platform's rectangle is a different type, so it is copied field by field into the SDK's
    // own.
    auto a = nl::DeviceInfo::SafeArea();
    return SdkRect{a.x, a.y, a.width, a.height};
}
void NimboSdk::OpenWifiSettings() { if (_sdk) _sdk->OpenWifiSettings(); }
void NimboSdk::OpenPhoneSettings() { if (_sdk) _sdk->OpenPhoneSettings(); }
bool NimboSdk::IsSeaApp() { return _sdk ? _sdk->IsSeaApp() : CommonTool::IsSeaApp(); }
void NimboSdk::GetNTP(ActionInt64 success, ActionString fail) {
    if (_sdk) return _sdk->GetNTP(std::move(success), std::move(fail));
    HttpApi::GetNTP(std::move(success), std::move(fail));
}
void NimboSdk::GetIp(ActionString success, ActionString fail) {
    if (_sdk) return _sdk->GetIp(std::move(success), std::move(fail));
    HttpApi::GetIp([success = std::move(success)](const std::string& ip) { Invoke(success, ip.empty() ? std::string("127.0.0.1") : ip); },
                   std::move(fail));
}
// Without an implementation the lookup is put together here from GetIp and HttpGet. Both lambdas
// capture this, so the object has to outlive the requests; the web call is made with no extra
// headers and a time-out of 60.
void NimboSdk::GetArea(std::function<void(const AreaData&)> success, ActionString fail) {
    if (_sdk) return _sdk->GetArea(std::move(success), std::move(fail));
    RunAreaLookup(
        CommonTool::IsSeaApp(), [this](ActionString s, ActionString f) { GetIp(std::move(s), std::move(f)); },
        [this](const std::string& url, std::function<void(const HttpGetSuccessResult&)> s, ActionString f) {
            HttpGet(url, std::move(s), std::move(f), nullptr, 60);
        },
        std::move(success), std::move(fail));
}
// Takes its two network steps as functions, so the sequence can be run without real requests. The
// steps are chained: address first, then location, then parsing. Each starts only when the one
// before succeeded, so an error in any of them goes straight to fail.
void NimboSdk::RunAreaLookup(bool seaApp, std::function<void(ActionString, ActionString)> getIp,
                             std::function<void(const std::string&, std::function<void(const HttpGetSuccessResult&)>, ActionString)> httpGet,
                             std::function<void(const AreaData&)> success, ActionString fail) {
    // Overseas builds get a fixed answer with a loopback address and code 200 and make no request
    // at all, so callers must not read ip as the real address here.
    if (seaApp) {
        AreaData area;
        area.country = "海外";
        area.ip = "127.0.0.1";
        area.code = 200;
        area.desc = "success";
        return Invoke(success, area);
    }
    // The callbacks and httpGet are copied into the lambdas because the answers may come after
    // this function has returned, when references to its parameters would no longer be valid.
    getIp(
        [httpGet, success, fail](const std::string& ip) {
            httpGet(SdkSettings::IpGeoHost() + "/json?ip=" + ip,
                    [success, fail](const HttpGetSuccessResult& r) {
                        AreaData area;
                        // An answer that arrived but cannot be read as AreaData counts as a
                        // failure, and the raw text is added to the message for diagnosis.
                        if (!AreaData::FromJson(r.Data, area)) return Invoke(fail, std::string("AreaData unreadable: ") + r.Data);
                        Invoke(success, area);
                    },
                    fail);
        },
        fail);
}
bool NimboSdk::IsEURegion() { return _sdk && _sdk->IsEURegion(); }
bool NimboSdk::IsSupportPrivacyBtn() { return _sdk && _sdk->IsSupportPrivacyBtn(); }
void NimboSdk::ShowPrivacy() { if (_sdk) _sdk->ShowPrivacy(); }
ChannelName NimboSdk::GetChannelName() { return _sdk ? _sdk->GetChannelName() : ChannelName::Unknown; }
// Builds the text from configuration and the binding table, without using _sdk. Version "1.4",
// build stamp "77", channel QLMGoogle and a build type named "Release" give "1.4.77_g2_release";
// an unbound channel has "unknown" in place of "g2".
std::string NimboSdk::GetVersionCode() {
    const SDKBindingItem* row = FindBinding(Channel());
    std::string buildType = EnumName(AppConfig::BUILD_TYPE());
    // The parameter is unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold.
    std::transform(buildType.begin(), buildType.end(), buildType.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::string code = AppConfig::VERSION() + "." + AppConfig::BUILD_DATE_TIME() + "_" + (row ? row->Abbreviation : "unknown") + "_" + buildType;
    Log("[SDK调用成功] GetVersionCode result：" + code);
    return code;
}

// ---- store, exit and asset packs ----

void NimboSdk::OpenReview() { if (_sdk) _sdk->OpenReview(); }
void NimboSdk::OpenNativeReview() { if (_sdk) _sdk->OpenNativeReview(); }
void NimboSdk::OpenStore(const std::string& pkm) { if (_sdk) _sdk->OpenStore(pkm); }
bool NimboSdk::HasExit() { return _sdk && _sdk->HasExit(); }
void NimboSdk::Exit() { if (_sdk) _sdk->Exit(); }
bool NimboSdk::IsSupportExitRetention() { return _sdk && _sdk->IsSupportExitRetention(); }
void NimboSdk::PopUpExitRetention() { if (_sdk) _sdk->PopUpExitRetention(); }
std::vector<std::string> NimboSdk::GetAndroidAssetsFiles(const std::string& dir) {
    // The fallback listing is always empty in this build, so callers must accept an empty result;
    // GetAAAndroidBundleFiles below behaves the same way.
    return _sdk ? _sdk->GetAndroidAssetsFiles(dir) : ListAndroidAssets(dir);
}
std::vector<std::string> NimboSdk::GetAAAndroidBundleFiles() {
    return _sdk ? _sdk->GetAAAndroidBundleFiles() : BundleFilesOf(ListAndroidAssets("aa/Android"));
}
void NimboSdk::RequestAssetDelivery(const std::string& packName,
                                    std::function<void(const std::string& code, const std::string& data)> action) {
    if (_sdk) _sdk->RequestAssetDelivery(packName, std::move(action));
}
std::string NimboSdk::GetAssetPath(const std::string& packName) { return _sdk ? _sdk->GetAssetPath(packName) : ""; }
void NimboSdk::RemovePack(const std::string& packName) { if (_sdk) _sdk->RemovePack(packName); }
void NimboSdk::CancelPack(const std::string& packName) { if (_sdk) _sdk->CancelPack(packName); }
std::vector<std::string> NimboSdk::ListAndroidAssets(const std::string&) {
    // The desktop build has no Android asset manager; the Android player lists through it.
    return {};
}
// Reduces paths to bare file names, keeps those ending in ".bundle" and drops repeats, in order of
// first appearance. The list "a/x.bundle", "b/x.bundle", "y.txt" becomes just "x.bundle", so equal
// names from different folders merge into one. The ending is compared case-sensitively.
std::vector<std::string> NimboSdk::BundleFilesOf(const std::vector<std::string>& files) {
    std::vector<std::string> out;
    std::set<std::string> seen;
    for (const std::string& f : files) {
        // Both separators are accepted. A path without one is used whole, since adding 1 to npos
        // would be meaningful only by wrap-around.
        size_t slash = f.find_last_of("/\\");
        std::string name = slash == std::string::npos ? f : f.substr(slash + 1);
        // The length test must stay first: for a name shorter than 7 characters, size() - 7 would
        // wrap to a huge position and compare would throw. The insert comes last so that only
        // bundle names enter the set, and its second member is false for a name already seen.
        if (name.size() >= 7 && name.compare(name.size() - 7, 7, ".bundle") == 0 && seen.insert(name).second) out.push_back(name);
    }
    return out;
}

// ---- web requests and toast ----

void NimboSdk::HttpGet(const std::string& url, std::function<void(const HttpGetSuccessResult&)> success, ActionString fail,
                       const StringMap* header, int timeOut) {
    if (_sdk) return _sdk->HttpGet(url, std::move(success), std::move(fail), header, timeOut);
    // Without an implementation the request goes to the shared client with the same arguments. The
    // header pointer may be null, as it is when GetArea calls this.
    QHttpClient::Instance()->Get(url, std::move(success), std::move(fail), header, timeOut);
}
void NimboSdk::HttpPost(const std::string& url, const std::string& data, std::function<void(const HttpPostSuccessResult&)> success,
                        ActionString fail, const StringMap* header, int timeOut) {
    if (_sdk) return _sdk->HttpPost(url, data, std::move(success), std::move(fail), header, timeOut);
    QHttpClient::Instance()->Post(url, data, std::move(success), std::move(fail), header, timeOut);
}
int NimboSdk::ShowToast(const std::string& text, bool blocksRaycasts, float duration) {
    if (_sdk) return _sdk->ShowToast(text, blocksRaycasts, duration);
    // The fallback toast has no setting for blocking input, so blocksRaycasts has an effect only
    // when an implementation is present.
    return ToastGUI::Instance()->ShowToast(text, duration);
}

}  // namespace Nimbo
