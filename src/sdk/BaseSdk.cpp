/*
 * Gives the default behaviour of the SDK calls: features without support are logged and answered
 * at once with false, an empty value or the failure callback. Callbacks invoked directly here run
 * before the method returns, so a caller must be ready for them inside its own call. Device
 * queries read nl::DeviceInfo, network calls go through the shared QHttpClient or HttpApi, and
 * toasts go to ToastGUI, so these do real work. Analytics calls write a log line and also add a
 * record to AnalyticsFile, through Record or, for Track, directly. The area lookup combines
 * IsSeaApp, GetIp and HttpGet.
 */
#include "sdk/BaseSdk.h"

#include <cctype>

#include "platform/core/Log.h"
#include "platform/device/DeviceInfo.h"
#include "sdk/AnalyticsFile.h"
#include "sdk/CommonTool.h"
#include "sdk/HttpApi.h"
#include "sdk/NimboSdk.h"
#include "sdk/SdkText.h"
#include "sdk/ToastGUI.h"

namespace Nimbo {
namespace {

void L(const std::string& text) { NimboSdk::Log(text); }
// Turns a number or flag into text first, since F takes nothing but strings as arguments.
std::string T(const auto& v) { return SdkText::Of(v); }
// Arguments fill the numbered places by position, {0} taking the first, so adding one in the
// middle shifts the numbers after it.
std::string F(std::string_view format, std::initializer_list<std::string> args) { return SdkText::Format(format, args); }

// Adds one analytics line. The kind tells which family of calls made it: dot, multiple,
// user_property, special or uma. Callers build the items beforehand, so the check below saves the
// line and the append but not that work.
void Record(const char* kind, const std::string& eventName, const nlohmann::ordered_json& items, const std::string& level) {
    if (!AnalyticsFile::Writing()) return;  // no data folder: the line would go nowhere
    nlohmann::ordered_json line = {{"kind", kind}, {"event", eventName}, {"items", items}};
    // An empty level means the call has none; the key is then absent rather than empty, as for
    // user properties and uma events.
    if (!level.empty()) line["level"] = level;
    AnalyticsFile::Append(line);
}

// Header map for log lines: values of credential-bearing headers are masked.
std::string HeaderText(const StringMap* header) {
    if (!header) return "";
    // Starting as an object makes an empty map log as {}, where a default-made value would dump as
    // null. A missing header was already answered with an empty text, so the two cases look
    // different in the log.
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const auto& [name, value] : *header) {
        std::string lower;
        // Lowering the name makes the match ignore case. The unsigned char is needed because
        // tolower is undefined for negative values, which a plain char can hold for bytes above
        // 127.
        for (unsigned char c : name) lower += static_cast<char>(std::tolower(c));
        // Two names match whole, three words match anywhere in the name: X-Access-Token becomes
        // x-access-token, contains token and is logged as ***, while Content-Type keeps its value.
        // A new credential header that holds none of these words has to be added here.
        bool secret = lower == "authorization" || lower == "cookie" || lower.find("token") != std::string::npos ||
                      lower.find("key") != std::string::npos || lower.find("secret") != std::string::npos;
        out[name] = secret ? std::string("***") : value;
    }
    // Names and values have to be valid UTF-8, since dump throws by default on anything else.
    return out.dump();
}

// Null gives an empty text, so the event methods can pass an optional list straight on.
std::string ListJson(const KVFlatList* list) { return list ? KVItems::ListToJson(*list).dump() : ""; }

// Fills a bag from a flat list for the analytics record (repeated keys keep the first value there).
nlohmann::ordered_json ListItems(const KVFlatList* list) {
    // The list alternates key and value. Testing i + 1 drops a last key without a value: with 5
    // entries the loop takes 0 and 2, then stops at 4 because 5 < 5 fails. It also holds for an
    // empty list, where size() - 1 would wrap around. A null list leaves the bag empty.
    KVItems bag;
    if (list)
        for (size_t i = 0; i + 1 < list->size(); i += 2) {
            std::string key = KVItems::Text((*list)[i]);
            // An empty key is skipped together with its value, so the pairs after it stay aligned.
            if (!key.empty()) bag.Add(key, (*list)[i + 1]);
        }
    return bag.ToJson();
}

}  // namespace

// HttpGet and HttpPost both send through this one shared instance, so callers must not delete it.
QHttpClient* BaseSdk::HttpClient() { return QHttpClient::Instance(); }

// Neither this method nor Login calls back, so a caller can't wait on a callback to move on.
void BaseSdk::LoginGoogle(std::function<void(const std::string&, const std::string&)>, Action) { L("[BaseSdk] LoginGoogle 空实现！"); }
void BaseSdk::Login(Action, Action) { L("[BaseSdk] Login 空实现！"); }

// ---- adverts ----
void BaseSdk::ShowVideo(const std::string& sceneName, Action, Action fail) {
    L("[BaseSdk] ShowVideo 空实现！sceneName：" + sceneName + " 触发失败回调");
    // Lets the caller go on without the advert. The success callback stays unused, so nothing that
    // depends on a watched video happens.
    Invoke(fail);
}
// A caller that asks here first learns that ShowVideo would fail; the two answers have to agree.
bool BaseSdk::HasVideo() { L("[BaseSdk] HasVideo 默认返回:false"); return false; }
bool BaseSdk::IsClickTriggerVideo() { L("[BaseSdk] IsClickTriggerVideo 默认返回:false"); return false; }
bool BaseSdk::HasInters() { L("[BaseSdk] HasInters 默认返回:false"); return false; }
// Reports the advert as closed although none was shown, so game flow that resumes in onClose goes
// on. There is no failure callback to use instead.
void BaseSdk::ShowInters(const std::string& scene, Action onClose) {
    L("[BaseSdk] ShowInters  空实现！ sceneName：" + scene);
    L("[BaseSdk] ShowInters  触发onclose");
    Invoke(onClose);
}
// Keeps the order of a shown advert, onShow before onClose, so a caller that pauses in the first
// and resumes in the second ends up resumed. Both run before the method returns.
void BaseSdk::ShowInterstitial(const std::string& sceneName, Action onShow, Action onClose) {
    L("[BaseSdk] ShowInterstitial 空实现！sceneName：" + sceneName);
    L("[BaseSdk] ShowInterstitial  onShow");
    Invoke(onShow);
    L("[BaseSdk] ShowInterstitial  onClose");
    Invoke(onClose);
}
void BaseSdk::ShowBanner(BannerType bannerType) { L(F("[BaseSdk] ShowBanner  空实现！ bannerType：{0}", {EnumName(bannerType)})); }
void BaseSdk::HideBanner() { L("[BaseSdk] HideBanner  空实现！"); }
bool BaseSdk::HasBigNative() { L("[BaseSdk] HasBigNative  默认返回:false"); return false; }
void BaseSdk::HideBigNative() { L("[BaseSdk] HideBigNative  空实现！"); }
void BaseSdk::ShowBigNative(const std::string& scene) { L("[BaseSdk] ShowBigNative  空实现！scene:" + scene + " "); }
bool BaseSdk::HasNative() { L("[BaseSdk] HasNative  默认返回:false"); return false; }
void BaseSdk::ShowNativeAd(const std::string& scene) { L("[BaseSdk] showNative 空实现！ scene：" + scene); }
void BaseSdk::HideNative() { L("[BaseSdk] HideNative 空实现！"); }
void BaseSdk::ShowFloatIconAd(float posX, float posY) { L(F("[BaseSdk] ShowFloatIconAd  空实现！posX:{0} posY:{1}", {T(posX), T(posY)})); }
void BaseSdk::HideFloatIcon() { L("[BaseSdk] HideFloatIcon  空实现！"); }
void BaseSdk::ShowCustomAd(int type, float x, float y) { L(F("[BaseSdk] ShowCustomAd  空实现！ type:{0} x:{1} y:{2}", {T(type), T(x), T(y)})); }
void BaseSdk::HideCustomAd(int type) { L(F("[BaseSdk] HideCustomAd  空实现！ type:{0} ", {T(type)})); }
void BaseSdk::ShowCustomAdPos(const std::string& sceneId, float pivotX, float pivotY, float x, float y) {
    L(F("[BaseSdk] ShowCustomAdPos  空实现！ sceneId:{0} pivot：{1} pivotY:{2} x:{3} y:{4}", {sceneId, T(pivotX), T(pivotY), T(x), T(y)}));
}
void BaseSdk::HideCustomAdPos(const std::string& sceneId) { L("[BaseSdk] HideCustomAdPos  空实现！ sceneId:" + sceneId); }
bool BaseSdk::GetTemplateAdFlag() { L("[BaseSdk] GetTemplateAdFlag  不支持！返回false"); return false; }
void BaseSdk::ShowTemplateAd(const std::string& scene) { L("[BaseSdk] ShowTemplateAd  空实现！ scene:" + scene); }
void BaseSdk::HideTemplateAd() { L("[BaseSdk] HideTemplateAd  空实现！"); }
bool BaseSdk::GetNativeIconFlag() { L("[BaseSdk] GetNativeIconFlag 默认返回false"); return false; }
void BaseSdk::ShowNativeIcon(const std::string& scene, float spx, float spy) {
    L(F("[BaseSdk] ShowNativeIcon 空实现！scene:{0} spx:{1}  spy:{2}", {scene, T(spx), T(spy)}));
}
void BaseSdk::HideNativeIcon() { L("[BaseSdk] HideNativeIcon 空实现！"); }
bool BaseSdk::GetNativeIcon2Flag() { L("[BaseSdk] GetNativeIcon2Flag 默认返回false"); return false; }
void BaseSdk::ShowNativeIcon2(const std::string& scene, float spx, float spy) {
    L(F("[BaseSdk] ShowNativeIcon2 空实现！scene:{0} spx:{1}  spy:{2}", {scene, T(spx), T(spy)}));
}
void BaseSdk::HideNativeIcon2() { L("[BaseSdk] HideNativeIcon2 空实现！"); }
bool BaseSdk::GetBlockFlag() { L("[BaseSdk] GetBlockFlag 默认返回:false"); return false; }
void BaseSdk::ShowBlock(const std::string& scene) { L("[BaseSdk] ShowBlock 空实现！ scene：" + scene); }
void BaseSdk::HideBlock() { L("[BaseSdk] HideBlock 空实现！"); }
bool BaseSdk::GetNavigateBoxBannerFlag() { L("[BaseSdk] GetNavigateBoxBannerFlag 默认返回:false"); return false; }
void BaseSdk::ShowNavigateBoxBanner(const std::string& scene) { L("[BaseSdk] ShowNavigateBoxBanner 空实现！ scene:" + scene); }
void BaseSdk::HideNavigateBoxBanner() { L("[BaseSdk] HideNavigateBoxBanner 空实现！"); }
bool BaseSdk::GetPatchAdFlag() { L("[BaseSdk] GetPatchAdFlag 默认返回:false"); return false; }
void BaseSdk::ShowPatchAd(const std::string& scene, PatchAdType type, float xNormalize, float yNormalize,
                          float widthNormalize, float heightNormalize) {
    L(F("[BaseSdk] ShowPatchAd 空实现！ scene：{0} type：{1} xNormalize：{2} yNormalize：{3} widthNormalize：{4} heightNormalize：{5}",
        {scene, EnumName(type), T(xNormalize), T(yNormalize), T(widthNormalize), T(heightNormalize)}));
}
void BaseSdk::HidePatchAd() { L("[BaseSdk] HidePatchAd 空实现！"); }
void BaseSdk::SetADLoadingState(bool isOn) { L(F("[BaseSdk] SetADLoadingState 不支持！ isOn:{0}", {T(isOn)})); }
// Answers like ShowVideo: only fail runs, which agrees with HasRewardInters returning false.
void BaseSdk::ShowRewardInters(const std::string& sceneName, Action, Action fail) {
    L("[BaseSdk] ShowRewardInters 空实现！sceneName：" + sceneName + " 触发失败回调");
    Invoke(fail);
}
bool BaseSdk::HasRewardInters() { L("[BaseSdk] HasRewardInters 默认返回:false"); return false; }

// ---- application, store and device ----
bool BaseSdk::IsSupportExitRetention() { L("[BaseSdk] IsSupportExitRetention 不支持！ 返回false"); return false; }
void BaseSdk::PopUpExitRetention() { L("[BaseSdk] PopUpExitRetention 不支持，空实现！"); }
bool BaseSdk::HasExit() { L("[BaseSdk] HasExit 默认返回：false"); return false; }
// Unlike the calls around it this one acts: the quit request goes out whatever HasExit answers.
void BaseSdk::Exit() {
    L("[BaseSdk] Exit 默认调用平台的退出应用");
    NimboSdk::RequestApplicationQuit();
}
ChannelName BaseSdk::GetChannelName() { L("[BaseSdk] GetChannelName 未实现！  默认返回:Unknown"); return ChannelName::Unknown; }
bool BaseSdk::HasGameCounsel() { L("[BaseSdk] HasGameCounsel  默认返回 false"); return false; }
void BaseSdk::OpenReview() { L("[BaseSdk] OpenReview 不支持！空实现"); }
void BaseSdk::OpenNativeReview() { L("[BaseSdk] OpenNativeReview 不支持！空实现"); }
void BaseSdk::OpenStore(const std::string&) { L("[BaseSdk] OpenStore 不支持！空实现"); }
std::string BaseSdk::GetNetWorkCountryIso() { L("[BaseSdk] GetNetWorkCountryIso 不支持！返回:unknown"); return "unknown"; }
DeviceType BaseSdk::GetDeviceType() {
    std::string platform = nl::DeviceInfo::PlatformName();
    // The match is exact, case included; any other platform name, such as Windows, gives UnKnown.
    DeviceType t = platform == "Android" ? DeviceType::Android : platform == "iOS" ? DeviceType::Ios : DeviceType::UnKnown;
    L(F("[BaseSdk] GetDeviceType result：{0}", {EnumName(t)}));
    return t;
}
NetworkType BaseSdk::GetNetworkType() {
    // Only the offline case is told apart, and it returns without a log line. UnKnown below
    // therefore means connected over a link of unnamed kind, not a failed query.
    if (nl::DeviceInfo::InternetReachability() == nl::NetworkReachability::NotReachable) return NetworkType::NO;
    L(F("[BaseSdk] GetNetworkType result：{0}", {EnumName(NetworkType::UnKnown)}));
    return NetworkType::UnKnown;
}
// This method, GetSdkUID and GetDeviceUniqueID return the same device identifier. It tells devices
// apart, not accounts: two players on one device share it.
std::string BaseSdk::GetSDKUserID() {
    std::string id = nl::DeviceInfo::DeviceUniqueIdentifier();
    L("[BaseSdk] GetSDKUserID result：" + id);
    return id;
}
std::string BaseSdk::GetSdkUID() {
    std::string id = nl::DeviceInfo::DeviceUniqueIdentifier();
    L("[BaseSdk] GetSdkUID result：" + id);
    return id;
}
std::string BaseSdk::GetDeviceUniqueID() {
    std::string id = nl::DeviceInfo::DeviceUniqueIdentifier();
    L("[BaseSdk] GetDeviceUniqueID result：" + id);
    return id;
}
// Width comes first and height second. Both are asked from the device at each call, so no size is
// remembered here.
std::pair<int, int> BaseSdk::GetMiniGameScreenSize() {
    std::pair<int, int> size{nl::DeviceInfo::ScreenWidth(), nl::DeviceInfo::ScreenHeight()};
    L(F("[BaseSdk] GetMiniGameScreenSize result:{0}", {"(" + T(size.first) + ", " + T(size.second) + ")"}));
    return size;
}
SdkRect BaseSdk::GetSafeArea() {
    auto a = nl::DeviceInfo::SafeArea();
    L(F("[BaseSdk] GetSafeArea={0}", {"(x:" + T(a.x) + ", y:" + T(a.y) + ", width:" + T(a.width) + ", height:" + T(a.height) + ")"}));
    // The platform's rectangle is copied field by field, so callers depend on SdkRect alone and
    // not on the nl type.
    return SdkRect{a.x, a.y, a.width, a.height};
}
DeviceInfo BaseSdk::GetDeviceInfo() {
    // DeviceInfo alone is the SDK's own type and nl::DeviceInfo the platform query; the qualifier
    // keeps them apart. The device identifier stands in for the advertising id, so GAID equals
    // what GetDeviceUniqueID returns.
    DeviceInfo info{nl::DeviceInfo::DeviceUniqueIdentifier()};
    L("[BaseSdk] GetDeviceInfo 广告id默认使用设备唯一标识符 " + info.GAID);
    return info;
}
void BaseSdk::PhoneVibrate(const std::string&) { L("[BaseSdk] Vibrate 空实现!"); }
void BaseSdk::OpenWifiSettings() { L("[BaseSdk] OpenWifiSettings 空实现!"); }
void BaseSdk::OpenPhoneSettings() { L("[BaseSdk] OpenPhoneSettings 空实现!"); }
void BaseSdk::ShowPrivacy() { L("[BaseSdk] ShowPrivacy 空实现!"); }
bool BaseSdk::IsEURegion() { L("[BaseSdk] IsEURegion 不支持! 默认返回false"); return false; }
bool BaseSdk::IsSupportPrivacyBtn() { L("[BaseSdk] IsSupportPrivacyBtn 不支持! 默认返回false"); return false; }
// GetArea passes this answer on to the area lookup, so changing it here changes that lookup too.
bool BaseSdk::IsSeaApp() {
    bool flag = CommonTool::IsSeaApp();
    L(F("[BaseSdk] IsSeaApp flag = {0}", {T(flag)}));
    return flag;
}
void BaseSdk::GetNTP(ActionInt64 success, ActionString fail) {
    L("[BaseSdk] GetNTP");
    // Both callbacks are this method's own copies and are moved on, so they must not be used after
    // this line.
    HttpApi::GetNTP(std::move(success), std::move(fail));
}
void BaseSdk::GetIp(ActionString success, ActionString fail) {
    L("[BaseSdk] GetIp");
    HttpApi::GetIp([success = std::move(success)](const std::string& ip) { Invoke(success, ip.empty() ? std::string("127.0.0.1") : ip); },
                   std::move(fail));
}
void BaseSdk::GetArea(std::function<void(const AreaData&)> success, ActionString fail) {
    L("[BaseSdk] GetArea");
    // Hands the lookup its two network steps as functions, so its requests go through GetIp and
    // HttpGet with their logging and the loopback fallback. Both lambdas hold a bare this, so the
    // object has to stay alive for as long as the lookup may call them. The IsSeaApp answer is
    // read once, before the lookup starts.
    NimboSdk::RunAreaLookup(
        IsSeaApp(), [this](ActionString s, ActionString f) { GetIp(std::move(s), std::move(f)); },
        [this](const std::string& url, std::function<void(const HttpGetSuccessResult&)> s, ActionString f) {
            // The lookup sends no header, which HttpGet logs as an empty text, and uses 60 as its
            // timeout.
            HttpGet(url, std::move(s), std::move(f), nullptr, 60);
        },
        std::move(success), std::move(fail));
}
void BaseSdk::HttpGet(const std::string& url, std::function<void(const HttpGetSuccessResult&)> success, ActionString fail,
                      const StringMap* header, int timeOut) {
    // Masking applies to the log text alone; the client gets the caller's header unchanged, null
    // included.
    L(F("[BaseSdk] HttpGet url:{0} header:{1}", {url, HeaderText(header)}));
    HttpClient()->Get(url, std::move(success), std::move(fail), header, timeOut);
}
void BaseSdk::HttpPost(const std::string& url, const std::string& data,
                       std::function<void(const HttpPostSuccessResult&)> success, ActionString fail, const StringMap* header,
                       int timeOut) {
    // Logged before the request is handed over, so the call shows in the log even when the request
    // later fails.
    L(F("[BaseSdk] HttpPost url:{0} data:{1}  header:{2}", {url, data, HeaderText(header)}));
    HttpClient()->Post(url, data, std::move(success), std::move(fail), header, timeOut);
}
// The unnamed flag has no effect here. The number returned is the one ToastGUI gives for this
// toast.
int BaseSdk::ShowToast(const std::string& text, bool, float duration) {
    L(F("[BaseSdk] ShowToast text:{0} duration:{1}", {text, T(duration)}));
    return ToastGUI::Instance()->ShowToast(text, duration);
}
std::vector<std::string> BaseSdk::GetAndroidAssetsFiles(const std::string& dir) { return NimboSdk::ListAndroidAssets(dir); }
// Lists one fixed directory through GetAndroidAssetsFiles and leaves the choice of bundle files to
// BundleFilesOf. Neither of these two methods adds a log line of its own.
std::vector<std::string> BaseSdk::GetAAAndroidBundleFiles() { return NimboSdk::BundleFilesOf(GetAndroidAssetsFiles("aa/Android")); }
// Answers at once with two empty strings, whatever was asked for. There is no failure callback, so
// a caller has to read the empty text as nothing delivered.
void BaseSdk::RequestAssetDelivery(const std::string&, std::function<void(const std::string&, const std::string&)> action) {
    L("[BaseSdk] RequestAssetDelivery 空实现!");
    Invoke(action, std::string(), std::string());
}
std::string BaseSdk::GetAssetPath(const std::string&) { L("[BaseSdk] GetAssetPath 空实现!"); return ""; }
void BaseSdk::RemovePack(const std::string&) { L("[BaseSdk] RemovePack 空实现!"); }
void BaseSdk::CancelPack(const std::string&) { L("[BaseSdk] CancelPack 空实现!"); }
bool BaseSdk::HasMoreGame() { L("[BaseSdk] HasMoreGame 不支持，返回false"); return false; }
void BaseSdk::OpenMoreGame() { L("[BaseSdk] OpenMoreGame 默认不实现"); }

// ---- payments and accounts ----
void BaseSdk::Pay(int, const std::string& productId, const std::string& productName, const std::string& productDesc) {
    // The method has neither a callback nor a return value, so the outcome shows in the log alone.
    L("[BaseSdk] Pay 未实现！ 模拟购买失败 productId：" + productId + " productName：" + productName + " productDesc：" + productDesc);
}
void BaseSdk::RestoreCompletedPayInfo(Action, ActionString fail) {
    L("[BaseSdk] RestoreCompletedTransactions 不支持! 默认触发失败回调");
    // Failure texts differ between methods, such as no support, not support and this longer one,
    // so callers should display or log them rather than compare them.
    Invoke(fail, std::string("no support in  current app channel"));
}
// One callback carries both outcomes: false with an empty list means the query failed, which a
// caller has to tell from true with an empty list. RequestSubscribeStates answers in the same way.
void BaseSdk::RequestProductInfo(std::function<void(bool, const std::vector<ProductInfo>&)> complete) {
    L("[BaseSdk] RequestProductInfo 不支持！触发失败回调");
    Invoke(complete, false, std::vector<ProductInfo>{});
}
void BaseSdk::RequestSubscribeStates(std::function<void(bool, const std::vector<SubscribeState>&)> complete, bool requestNew) {
    L(F("[BaseSdk] RequestSubscribeStates 不支持！触发失败回调 requestNew：{0}", {T(requestNew)}));
    Invoke(complete, false, std::vector<SubscribeState>{});
}
void BaseSdk::Gift(const std::string& giftCode) { L("[BaseSdk] Gift 不支持！ giftCode:" + giftCode); }
bool BaseSdk::CanGift() { L("[BaseSdk] CanGift 不支持！ 返回false"); return false; }
void BaseSdk::SkipSubscribePage() { L("[BaseSdk] SkipSubscribePage 空实现"); }
void BaseSdk::KPLApi_User(const std::string&, const nlohmann::json&, std::function<void(const KPLApiResponse&)>, ActionString fail) {
    L("[BaseSdk] KPLApi_User 不支持,触发失败回调");
    Invoke(fail, std::string("no support"));
}

// ---- analytics ----
void BaseSdk::DotEvent(const std::string& eventName, const std::string& field, const std::string& value, EventLevel level) {
    L(F("[BaseSdk] DotEvent  未实现！  eventName：{0}  field:{1} value:{2} level:{3}", {eventName, field, value, EnumName(level)}));
    // The inner braces form one key and value pair, so items becomes an object: field lap with
    // value 3 gives {"lap":"3"}. A flat {field, value} would become an array instead.
    Record("dot", eventName, {{field, value}}, EnumName(level));
}
void BaseSdk::DotEvent(const std::string& eventName, const std::string& field, int value, EventLevel level) {
    L(F("[BaseSdk] DotEvent  未实现！  eventName：{0}  field:{1} value:{2} level:{3}", {eventName, field, T(value), EnumName(level)}));
    // The value goes in as a number, so field lap gives {"lap":3} here; the text made by T serves
    // the log alone.
    Record("dot", eventName, {{field, value}}, EnumName(level));
}
void BaseSdk::DotEvent(const std::string& eventName, const std::string& field, float value, EventLevel level) {
    L(F("[BaseSdk] DotEvent  未实现！  eventName：{0}  field:{1} value:{2} level:{3}", {eventName, field, T(value), EnumName(level)}));
    // JSON holds fractions as double, so 0.1f is recorded as 0.10000000149011612. Whoever reads
    // the records should compare such values with a tolerance.
    Record("dot", eventName, {{field, value}}, EnumName(level));
}
// Log and record take different paths from the same list: ListJson writes the list out for the
// log, while ListItems builds a bag of pairs and drops a last key without a value.
void BaseSdk::DoEventMultipleWithLevel(const std::string& eventName, EventLevel level, const KVFlatList* keyValues) {
    L(F("[BaseSdk] DoEventMultipleWithLevel  未实现！  eventName：{0}  level:{1} keyValues:{2}", {eventName, EnumName(level), ListJson(keyValues)}));
    Record("multiple", eventName, ListItems(keyValues), EnumName(level));
}
void BaseSdk::DoEventMultiple(const std::string& eventName, const KVFlatList* keyValues) {
    L("[BaseSdk] DoEventMultiple  未实现！  eventName：" + eventName + " keyValues:" + ListJson(keyValues));
    // This overload takes no level, so Level_0 is recorded in its place and the line has the same
    // keys as other multiple events.
    Record("multiple", eventName, ListItems(keyValues), EnumName(EventLevel::Level_0));
}
void BaseSdk::DoEventMultiple(const std::string& eventName, const KVItems& items, EventLevel level) {
    L(F("[BaseSdk] DoEventMultiple  未实现！  eventName：{0} items:{1} level:{2}", {eventName, items.ToJson().dump(), EnumName(level)}));
    Record("multiple", eventName, items.ToJson(), EnumName(level));
}
void BaseSdk::SetUserProperty(const KVFlatList* data) {
    L("[BaseSdk] SetUserProperty  未实现！  data：" + ListJson(data) + " ");
    // A property belongs to no event, so the event key stays in the line with an empty text, while
    // Record leaves the empty level out.
    Record("user_property", "", ListItems(data), "");
}
void BaseSdk::SetUserProperty(const KVItems& items) {
    L("[BaseSdk] SetUserProperty  未实现！  items：" + items.ToJson().dump() + " ");
    Record("user_property", "", items.ToJson(), "");
}
void BaseSdk::TrackUserProperty(const KVItems& items) {
    L("[BaseSdk] TrackUserProperty  未实现！  items：" + items.ToJson().dump());
    // Shares its kind with SetUserProperty, so the two calls can't be told apart by their records.
    Record("user_property", "", items.ToJson(), "");
}
void BaseSdk::Track(const std::string& eventName, const KVItems& items, EventLevel level) {
    // Race events come here mid-race: the log line is made only when the log shows it.
    if (NimboSdk::LOG_MODE.load())
        L(F("[BaseSdk] Track  未实现！ eventName：{0} items：{1} level：{2}", {eventName, items.ToJson().dump(), EnumName(level)}));
    // Goes past Record: the items are handed over as they are, without building JSON from them
    // here first, which keeps the mid-race call short. No check of Writing is made at this place
    // either.
    AnalyticsFile::AppendEvent("track", eventName, items, EnumName(level));
}
void BaseSdk::TrackSpecial(SpecialEventName eventName, const KVItems& items, EventLevel level) {
    L(F("[BaseSdk] TrackSpecial  未实现！ eventName：{0} items：{1} level：{2}", {EnumName(eventName), items.ToJson().dump(), EnumName(level)}));
    // The text EnumName gives becomes the event name in the record, so changing that text would
    // make later records look like another event.
    Record("special", EnumName(eventName), items.ToJson(), EnumName(level));
}
void BaseSdk::UmaTrackEvent(const std::string& eventId) {
    L("[BaseSdk] UmaTrackEvent 未实现！ eventId:" + eventId);
    // The explicit empty object keeps items in the same shape as in the overload with key values:
    // {} and not null.
    Record("uma", eventId, nlohmann::ordered_json::object(), "");
}
void BaseSdk::UmaTrackEvent(const std::string& eventId, const KVFlatList& keyValues) {
    L("[BaseSdk] UmaTrackEvent 未实现！ eventId:" + eventId + " keyValues:" + ListJson(&keyValues) + "  ");
    // The list is a reference here and can't be null; its address is taken only to suit the helper
    // shared with the pointer overloads.
    Record("uma", eventId, ListItems(&keyValues), "");
}

// ---- remote configuration and cloud archive ----
void BaseSdk::RequestRemoteConfig(ActionString complete) {
    L("[BaseSdk] RequestRemoteConfig  不支持！ 返回空");
    // There is no failure callback, so the empty text stands for no remote configuration and the
    // caller has to keep its own defaults.
    Invoke(complete, std::string());
}
// Does not call back, unlike GetFeatureWhitelist, which reports failure.
void BaseSdk::GetGameJson(const std::string&, ActionString) { L("[BaseSdk] GetGameJson 空实现!"); }
void BaseSdk::GetFeatureWhitelist(std::function<void(const std::vector<std::string>&)>, Action fail) {
    L("[BaseSdk] GetFeatureWhitelist 空实现!");
    Invoke(fail);
}
void BaseSdk::CloudArchive_Initialize(Action success, ActionString) {
    L("[BaseSdk] CloudArchive_Initialize  默认初始化成功！");
    // Success here promises no storage: CloudArchive_GetKeys and CloudArchive_GetData still report
    // failure, so a caller has to handle that even after a successful start.
    Invoke(success);
}
void BaseSdk::CloudArchive_GetKeys(std::function<void(const CloudArchiveGetKeysResult&)>, ActionString fail) {
    L("[BaseSdk] CloudArchive_GetKeys  不支持！触发失败回调");
    Invoke(fail, std::string("no support"));
}
void BaseSdk::CloudArchive_GetData(const std::string& key, std::function<void(const CloudArchiveGetDateResult&)>, ActionString fail) {
    L("[BaseSdk] CloudArchive_GetData 不支持！ key:" + key + " 触发失败回调");
    Invoke(fail, std::string("no support"));
}
void BaseSdk::CloudArchive_SetData(const std::string& key, int64_t version, const std::string& content) {
    // Nothing is kept, and without a callback the caller isn't told. A later CloudArchive_GetData
    // for the same key still fails.
    L(F("[BaseSdk] CloudArchive_SetData 不支持！ key:{0} version:{1} content:{2}", {key, T(version), content}));
}
void BaseSdk::CloudArchive_UploadSync() { L("[BaseSdk] CloudArchive_UploadSync 不支持！"); }

// ---- sharing, recording and mini-game platform services ----
bool BaseSdk::CanRecord() { L("[BaseSdk] CanRecord 不支持！返回false"); return false; }
bool BaseSdk::StartRecord() { L("[BaseSdk] StartRecord 不支持！返回false"); return false; }
bool BaseSdk::StopRecord() { L("[BaseSdk] StopRecord 不支持！返回false"); return false; }
// Zero agrees with StartRecord returning false: no recording has run that could have a length.
float BaseSdk::GetRecordDuration() { L("[BaseSdk] GetRecordDuration 不支持！返回0"); return 0; }
bool BaseSdk::CanShareRecord() { L("[BaseSdk] CanShareRecord 不支持！返回false"); return false; }
void BaseSdk::ShareRecord(Action, ActionString fail, Action, const std::string& title, const std::vector<std::string>& topics) {
    // The topics are logged as a JSON array, such as ["a","b"], which keeps their bounds clear
    // even when one contains a comma.
    L("[BaseSdk] ShareRecord 不支持！触发失败回调，title：" + title + "  topics：" + nlohmann::json(topics).dump());
    // Of the three callbacks only fail runs; the two unnamed ones stay silent, so cleanup has to
    // happen in fail as well.
    Invoke(fail, std::string("no support"));
}
void BaseSdk::ClearRecord() { L("[BaseSdk] ClearRecord 不支持！模拟空实现"); }
void BaseSdk::OpenCustomerServiceConversation(Action, Action fail) {
    L("[BaseSdk] OpenCustomerServiceConversation 不支持！触发失败回调");
    Invoke(fail);
}
bool BaseSdk::HasCustomerServiceConversation() { L("[BaseSdk] HasCustomerServiceConversation 不支持！返回false"); return false; }
void BaseSdk::OpenCustomerService(Action, Action fail) {
    L("[BaseSdk] OpenCustomerService 不支持！触发失败回调");
    Invoke(fail);
}
bool BaseSdk::HasCustomerService() { L("[BaseSdk] HasCustomerService 不支持！返回false"); return false; }
bool BaseSdk::IsSupportShortcut() { L("[BaseSdk] IsSupportShortcut 不支持！返回false"); return false; }
void BaseSdk::CreateShortcut(Action, Action fail) {
    L("[BaseSdk] CreateShortcut 不支持！ 触发失败回调");
    Invoke(fail);
}
bool BaseSdk::IsSupportCommonUse() { L("[BaseSdk] IsSupportCommonUse 不支持！返回false"); return false; }
void BaseSdk::AddCommonUse(Action, Action fail) {
    L("[BaseSdk] AddCommonUse 不支持！ 触发失败回调");
    Invoke(fail);
}
void BaseSdk::Share(const nlohmann::ordered_json& dictionary, Action, ActionCodeMessage fail) {
    L("[BaseSdk] Share  不支持！ dictionary：" + dictionary.dump());
    // The refusal comes as a code with a message; -1 is the code given here for every share.
    Invoke(fail, -1, std::string("不支持分享"));
}
void BaseSdk::ShareApp(const std::string& title, const std::string& imageUrl, const std::string& imageUrlId, ActionBool) {
    // The flag callback is not called, so a caller learns nothing from it about the outcome.
    L("[BaseSdk] ShareApp  不支持！ title：" + title + " imageUrl：" + imageUrl + " imageUrlId:" + imageUrlId);
}
void BaseSdk::SetShareStyle(const std::string& title, const std::string& imageUrl, const std::string& imageUrlId) {
    L("[BaseSdk] SetShareStyle  不支持！ title：" + title + " imageUrl：" + imageUrl + " imageUrlId:" + imageUrlId);
}
void BaseSdk::ShareAppWithQuery(const std::string& title, const std::string& imageUrl, const std::string& imageUrlId,
                                const std::string& query, Action) {
    L("[BaseSdk] ShareAppWithQuery  不支持！ title：" + title + " imageUrl：" + imageUrl + " imageUrlId:" + imageUrlId + " query:" + query);
}
void BaseSdk::ShareAppWithTask(const std::string&, const std::string&, const std::string&, const std::string&,
                               const std::string&, Action) {
    L("[BaseSdk] ShareAppWithTask  不支持！");
}
std::shared_ptr<WeChatClubButton> BaseSdk::CreateWeChatClubButton(int left, int top, int width, int height, const std::string& imageUrl) {
    L(F("[BaseSdk] CreateWeChatClubButton 不支持！返回模拟按钮 left:{0} top:{1} width:{2} height:{3} imageUrl:{4}",
        {T(left), T(top), T(width), T(height), imageUrl}));
    // Returns a new button rather than null, so callers can use the result without a null check.
    // Each call makes a separate object, which lives as long as the caller keeps a pointer to it.
    return std::make_shared<WeChatClubButton>();
}
void BaseSdk::GetWeChatClubData(const std::vector<WeChatClubDataType>&, ClubDataSuccess, ActionString fail) {
    L("[BaseSdk] GetWeChatClubData 不支持！触发失败回调");
    Invoke(fail, std::string("no support"));
}
void BaseSdk::UploadShareTask(const std::string& taskId, const std::string& fromUid, const std::string* ext, Action, ActionString fail) {
    // ext is optional, so it is tested before it is read. Null and a pointer to an empty text look
    // alike in the log.
    L("[BaseSdk] UploadShareTask  不支持！默认触发失败回调 taskId:" + taskId + " fromUid:" + fromUid + ",ext:" + (ext ? *ext : "") + " ");
    Invoke(fail, std::string("not support"));
}
void BaseSdk::GetShareTaskDetail(const std::string& taskId, std::function<void(const nlohmann::json&)>, ActionString fail) {
    L("[BaseSdk] GetShareTaskDetail,taskId:" + taskId + "  不支持！ 默认触发失败回调");
    Invoke(fail, std::string("not support"));
}
void BaseSdk::GetRankData(const nlohmann::json&, std::function<void(const nlohmann::json&)>, ActionString fail) {
    L("[BaseSdk] GetRankData 不支持！ 默认触发失败回调");
    Invoke(fail, std::string("no support"));
}
void BaseSdk::UploadUserRankData(const nlohmann::json&, Action, ActionString fail) {
    L("[BaseSdk] UploadUserRankData, 不支持！ 默认触发失败回调");
    Invoke(fail, std::string("no support"));
}
void BaseSdk::PlayMiniGameBgm(const std::string& url) { L("[BaseSdk] PlayMiniGameBgm  不支持！ url：" + url); }
void BaseSdk::StopMiniGameBgm() { L("[BaseSdk] StopMiniGameBgm  不支持！"); }
void BaseSdk::MPush_ReqItems(const std::string&, int, std::function<void(const nlohmann::json&)>, ActionString fail) {
    L("[BaseSdk] MPush_ReqItems 不支持,触发失败回调");
    Invoke(fail, std::string("no support"));
}
void BaseSdk::MPush_ClickItem(const std::string&, Action, ActionString fail) {
    L("[BaseSdk] MPush_ClickItem 不支持,触发失败回调");
    Invoke(fail, std::string("no support"));
}
bool BaseSdk::GetSpecialGameSwitch() { L("[BaseSdk] GetSpecialGameSwitch 不支持,返回false"); return false; }
bool BaseSdk::IsEnterFromSidebar() { L("[BaseSdk] IsEnterFromSidebar 不支持,返回false"); return false; }
bool BaseSdk::IsSupportSidebar() { L("[BaseSdk] IsSupportSidebar 不支持,返回false"); return false; }
void BaseSdk::NavigateToSidebar(Action, ActionString fail) {
    L("[BaseSdk] NavigateToSidebar 不支持，触发失败回调");
    Invoke(fail, std::string("not support"));
}
bool BaseSdk::CanShareVideoToRank() { L("[BaseSdk] CanShareVideoToRank return false"); return false; }
void BaseSdk::ShareVideoToRank(const std::string&, const std::string&, const std::string&, const std::vector<std::string>&,
                               std::function<void(const nlohmann::json&)>, ActionString fail, Action) {
    L("[BaseSdk] ShareVideoToRank 不支持，返回失败");
    // The unnamed last callback stays unused here, while NavigateToVideoView does run its complete
    // callback after a failure.
    Invoke(fail, std::string("not support"));
}
void BaseSdk::RequestVideoLikeRank(const std::string&, std::function<void(const nlohmann::json&)>, ActionString fail, int, RankType, bool) {
    L("[BaseSdk] RequestVideoLikeRank 不支持，返回失败");
    Invoke(fail, std::string("not support"));
}
void BaseSdk::RequestVideoTimeRank(const std::string&, std::function<void(const nlohmann::json&)>, ActionString fail, int, bool) {
    L("[BaseSdk] RequestVideoTimeRank 不支持，返回失败");
    Invoke(fail, std::string("not support"));
}
void BaseSdk::NavigateToVideoView(const std::string&, Action, ActionString fail, Action complete) {
    L("[BaseSdk] NavigateToVideoView 不支持，返回失败");
    Invoke(fail, std::string("not support"));
    // complete ends the call even after a failure, so it follows fail; code in it can count on
    // fail having been invoked already.
    Invoke(complete);
}
void BaseSdk::SetImRankData(const nlohmann::json&, ActionBoolString action) {
    L("[BaseSdk] SetImRankData 空实现!");
    // One callback serves both outcomes: false tells the refusal and the text names the call.
    // ShowImRankList answers in the same way with its own name.
    Invoke(action, false, std::string("SetImRankData 空实现!"));
}
void BaseSdk::ShowImRankList(const nlohmann::json&, ActionBoolString action) {
    L("[BaseSdk] ShowImRankList 空实现!");
    Invoke(action, false, std::string("ShowImRankList 空实现!"));
}
void BaseSdk::GetSubsidyInfo(ActionString, ActionString fail) {
    L("[BaseSdk] GetSubsidyInfo 空实现!");
    // The callback for a result stays unused; fail gets the refusal before the method returns.
    Invoke(fail, std::string("not support"));
}

}  // namespace Nimbo
