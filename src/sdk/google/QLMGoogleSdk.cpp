/*
 * Connects the game's SDK calls to the Google channel's Android host and carries the host's
 * answers back. Calls go out through VexaPlayerJava or, for adverts, through AdBridge(); answers
 * arrive at the QLMGoogleCallback receiver object, which forwards them to the On...Result methods
 * here. A request typically stores the caller's callback in a member, starts the host call and
 * returns, and the matching result method runs the callback later. There is one slot per kind of
 * request, so a new request replaces the callback of one still waiting. OnCreate has to run first,
 * because it makes the host wrapper, the receiver and the archive manager that the other methods
 * use unchecked.
 */
#include "sdk/google/QLMGoogleSdk.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "sdk/NimboClass.h"
#include "sdk/NimboSdk.h"
#include "sdk/SdkText.h"
#include "sdk/SdkToast.h"
#include "sdk/google/NimboADListener.h"
#include "sdk/google/PlayAssetDeliveryPaths.h"
#include "sdk/google/QLMGoogleHost.h"

namespace Nimbo {
namespace {

void L(const std::string& text) { NimboSdk::Log("[QLMGoogleSdk] " + text); }
std::string T(const auto& v) { return SdkText::Of(v); }
// Fills numbered placeholders by position: {0} takes the first entry of args, {1} the second.
std::string F(std::string_view format, std::initializer_list<std::string> args) { return SdkText::Format(format, args); }

// The cast to unsigned char is needed because std::toupper is undefined for negative values, which
// a plain char can hold for bytes above 127.
std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// For log lines: an absent value prints as the word null, so it can be told from an empty text.
std::string OptText(const std::optional<std::string>& v) { return v ? *v : std::string("null"); }

// A missing key and a JSON null both give "", while a value of another type raises. The parsers
// below rely on that to reject a malformed document.
std::string TextOf(const nlohmann::json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return "";
    return it->get<std::string>();  // raises when the value is not text
}

// Takes the whole list or nothing: one entry of the wrong shape raises, and OnProductInfoResult
// turns that into an empty list. Absent fields are no error; texts become "" and the others keep
// the defaults of ProductInfo.
std::vector<ProductInfo> ParseProducts(const std::string& text) {
    nlohmann::json j = nlohmann::json::parse(text);
    if (!j.is_array()) throw std::runtime_error("not a JSON array");
    std::vector<ProductInfo> out;
    for (const nlohmann::json& e : j) {
        if (!e.is_object()) throw std::runtime_error("a product is not an object");
        ProductInfo p;
        p.id = TextOf(e, "id");
        p.name = TextOf(e, "name");
        p.desc = TextOf(e, "desc");
        p.price = TextOf(e, "price");
        p.originalPrice = TextOf(e, "originalPrice");
        // The null test comes after contains because operator[] on a non-const JSON object would
        // insert a missing key.
        if (e.contains("offerTags") && !e["offerTags"].is_null()) p.offerTags = e["offerTags"].get<std::vector<std::string>>();
        p.priceCurrencyCode = TextOf(e, "priceCurrencyCode");
        if (e.contains("type") && !e["type"].is_null()) p.type = static_cast<ProductInfoType>(e["type"].get<int>());
        out.push_back(std::move(p));
    }
    return out;
}

// Expects an object with one member per subscription. The member's name is used just for the error
// text; the product id comes from the productId field inside. As with products, one bad entry
// raises and rejects the whole answer.
std::vector<SubscribeState> ParseSubscriptions(const std::string& text) {
    nlohmann::json j = nlohmann::json::parse(text);
    if (!j.is_object()) throw std::runtime_error("not a JSON object");
    std::vector<SubscribeState> out;
    for (const auto& [id, e] : j.items()) {
        if (!e.is_object()) throw std::runtime_error("the state of " + id + " is not an object");
        SubscribeState s;
        s.productId = TextOf(e, "productId");
        // The host's value is scaled by 1000, so 1700000000 is stored as 1700000000000. Code
        // comparing expireTime with a clock must use the scaled unit.
        if (e.contains("expireTime") && !e["expireTime"].is_null()) s.expireTime = e["expireTime"].get<int64_t>() * 1000;
        if (e.contains("expireVaild") && !e["expireVaild"].is_null()) s.expireVaild = e["expireVaild"].get<bool>();
        out.push_back(std::move(s));
    }
    return out;
}

// Builds the log form of a payment result. Unset fields are left out instead of being written as
// null, and the ordered type keeps state in front.
nlohmann::ordered_json PayResultJson(const QLMPayResult& r) {
    nlohmann::ordered_json j = {{"state", r.state}};
    auto put = [&](const char* key, const std::optional<std::string>& v) {
        if (v) j[key] = *v;
    };
    put("productId", r.productId);
    put("cpOrderId", r.cpOrderId);
    put("code", r.code);
    put("msg", r.msg);
    return j;
}

}  // namespace

// Stores a factory under kClassName; no channel object exists until the registry calls it. Even
// then the host is not touched before OnCreate.
void QLMGoogleSdk::Register() {
    SdkClassRegistry::Register(kClassName, []() -> std::unique_ptr<NimboClass> { return std::make_unique<QLMGoogleSdk>(); });
}

// The nine empty functions replace the lambdas from OnCreate, which hold a raw this pointer and
// would dangle once the object is gone.
QLMGoogleSdk::~QLMGoogleSdk() {
    // The receiver object may outlive this channel: it must not call into it any more.
    if (QLMGoogleCallback* cb = _callback.get()) cb->Initialize({}, {}, {}, {}, {}, {}, {}, {}, {});
}

// ---- creation ----

void QLMGoogleSdk::OnCreate() {
    nl::Log::Debug("[QLMGoogleSdk] OnCreate");
    VexaPlayerJava = std::make_unique<AndroidVexaPlayerInstance>(QLMGoogleHost::CurrentActivity());
    L("create (unsdk_callback)");
    // One receiver per run: one left by an earlier channel object would take this one's messages.
    while (nl::GameObject* old = nl::GameObject::Find(QLMGoogleCallback::kObjectName)) {
        // Renaming takes the old object out of reach of the next Find. Without it the loop could
        // keep finding the same object if Destroy does not take effect at once.
        old->SetName(std::string(QLMGoogleCallback::kObjectName) + " (replaced)");
        // Cuts the old receiver off from its channel object, so a message that still reaches it
        // runs nothing there.
        if (QLMGoogleCallback* oldCb = old->GetComponent<QLMGoogleCallback>()) oldCb->Initialize({}, {}, {}, {}, {}, {}, {}, {}, {});
        nl::Destroy(old);
    }
    nl::GameObject* go = nl::GameObject::Create(QLMGoogleCallback::kObjectName);
    nl::DontDestroyOnLoad(go);
    QLMGoogleCallback* cb = go->AddComponent<QLMGoogleCallback>();
    _callback = nl::ObjRef<QLMGoogleCallback>(cb);
    // The order of the nine functions is the contract with Initialize. Several neighbours have the
    // same signature, such as the two sign-in results and the two bool results, so swapping them
    // would still compile.
    cb->Initialize([this](const std::optional<QLMLoginResult>& r) { OnLoginResult(r); },
                   [this](const std::optional<QLMLoginResult>& r) { OnSilentlyLoginResult(r); },
                   [this](const std::optional<QLMPayResult>& r) { OnPayResult(r); },
                   [this](const std::optional<QLMAdResult>& r) { OnAdResult(r); },
                   [this](const std::optional<QLMGameResult>& r) { OnArchiveResult(r); },
                   [this](const std::string& json) { OnRemoteConfigResult(json); },
                   [this](bool ok) { OnProductInfoResult(ok); },
                   [this](bool ok) { OnReqSubStateResult(ok); },
                   [this](const std::string& code, const std::string& data) { OnFetchPadResult(code, data); });
    // These point at the shared handlers of NimboADListener. OnAdResult compares the addresses to
    // tell the advert kinds apart, so each kind needs its own handler object.
    _bannerInvoker = &NimboADListener::BannerHandler();
    _intersInvoker = &NimboADListener::InterHandler();
    _videoInvoker = &NimboADListener::VideoHandler();
    _bigNativeInvoker = &NimboADListener::BigNativeHandler();
    // The manager gets its load and save operations as functions and never sees the host wrapper.
    // Both capture this and look up VexaPlayerJava when they are called. The answers come back
    // through OnArchiveResult.
    _cloudArchiveManager = std::make_unique<QLMCloudArchiveManager>(
        [this] { VexaPlayerJava->loadSnapshot(); }, [this](const std::string& json) { VexaPlayerJava->saveSnapshot(json); });
    nl::Log::Debug("[QLMGoogleSdk] OnCreate Done!");
    LifeCycle("nimbo_sdk_on_create_done");
}

// Sends a milestone event with two times: engine seconds since startup and wall-clock milliseconds
// since the epoch. A double holds whole numbers exactly up to 2^53, about 9.0e15, so a present-day
// value near 1.7e12 loses nothing.
void QLMGoogleSdk::LifeCycle(const char* eventName) {
    KVItems items;
    items.Set(NAME_ENGINE_TIME, static_cast<double>(nl::Time::realtimeSinceStartup()));
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    items.Set(NAME_TIME_STAMP_MS, static_cast<double>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count()));
    Track(eventName, items, EventLevel::Level_10);
}

// Made on the first advert call, so the ad bridge may be installed later than the activity, but it
// must be there by then: the wrapper is kept and QLMGoogleHost is not asked again.
QLMAdBridge& QLMGoogleSdk::AdBridge() {
    if (!_qlmAdBridge) _qlmAdBridge = std::make_unique<QLMAdBridge>(QLMGoogleHost::AdBridgeInstance());
    return *_qlmAdBridge;
}

// ---- sign-in ----

void QLMGoogleSdk::InitSdk(Action success, Action) {
    LifeCycle("nimbo_sdk_init_sdk");
    L("InitSdk");
    Invoke(success);
}

// Starts the same host sign-in as Login, but its success callback takes the user id and name and
// is run by OnSilentlyLoginResult. Both forms share _loginFail, so the later caller's failure
// callback replaces the earlier one.
void QLMGoogleSdk::LoginGoogle(std::function<void(const std::string&, const std::string&)> success, Action fail) {
    LifeCycle("nimbo_sdk_login");
    _loginGoogleSuccess = std::move(success);
    _loginFail = std::move(fail);
    L("Login...");
    VexaPlayerJava->login();
}

// Its success callback takes no arguments and is run by OnLoginResult.
void QLMGoogleSdk::Login(Action success, Action fail) {
    LifeCycle("nimbo_sdk_login");
    _loginSuccess = std::move(success);
    _loginFail = std::move(fail);
    L("Login...");
    VexaPlayerJava->login();
}

// Any readable result counts as success here, and its fields are only logged; a missing one is the
// failure. The milestone events go out before the callback, so they are sent even if the callback
// starts something new.
void QLMGoogleSdk::OnLoginResult(const std::optional<QLMLoginResult>& result) {
    LifeCycle("nimbo_sdk_on_login_result");
    L(F("OnLoginResult...{0}", {result ? result->ToString() : std::string("null")}));
    if (result) {
        LifeCycle("nimbo_sdk_on_login_success");
        LifeCycle("nimbo_sdk_on_login_done");
        Invoke(_loginSuccess);
    } else {
        LifeCycle("nimbo_sdk_on_login_error");
        Invoke(_loginFail);
    }
}

void QLMGoogleSdk::OnSilentlyLoginResult(const std::optional<QLMLoginResult>& result) {
    // The host may write a missing value as the text "null", so that word is treated as absent. An
    // id "17" without a name succeeds with ("17", ""), while an id "17" with the name "null"
    // fails.
    L(F("OnSilentlyLoginResult  result...{0}", {result ? result->ToString() : std::string("null")}));
    // A sign-in without a user id is no sign-in either.
    if (!result || !result->uid || *result->uid == "null" || (result->name && *result->name == "null")) {
        Invoke(_loginFail);
        return;
    }
    const std::string name = result->name.value_or("");
    L("OnSilentlyLoginResult..." + *result->uid + "," + name);
    Invoke(_loginGoogleSuccess, *result->uid, name);
}

// ---- adverts ----

void QLMGoogleSdk::ShowVideo(const std::string& sceneName, Action success, Action fail) {
    // Folds both callbacks into one function taking the outcome, so OnAdResult has a single slot
    // to answer: true on the reward event, false when the advert closes without one. It is stored
    // before the host call, so that an early answer finds it.
    _onVideoDelegate = [success = std::move(success), fail = std::move(fail)](bool rewarded) {
        if (rewarded)
            Invoke(success);
        else
            Invoke(fail);
    };
    _videoOnScreen = true;
    L("ShowVideo sceneName：" + sceneName);
    AdBridge().showRewardAd(sceneName);
}

bool QLMGoogleSdk::HasVideo() {
    const bool flag = AdBridge().isRewardFlag();
    L(F("HasVideo flag:{0}", {T(flag)}));
    return flag;
}

// Does not ask the bridge. Callers cannot tell from this whether an interstitial is loaded.
bool QLMGoogleSdk::HasInters() {
    L("GetIntersFlag：always true");
    return true;
}

void QLMGoogleSdk::ShowInters(const std::string& scene, Action onClose) {
    // Clears the show callback of an earlier ShowInterstitial, which would otherwise run when this
    // advert appears.
    _intersShowDelegate = nullptr;
    _intersCloseDelegate = std::move(onClose);
    // Raised at the request, not at the showed event. If the host then sends something unreadable,
    // OnAdResult still runs the close callback and the caller can go on.
    _intersOnScreen = true;
    L("ShowInters：" + scene);
    AdBridge().showInterstitialAd(scene);
}

void QLMGoogleSdk::ShowInterstitial(const std::string& sceneName, Action onShow, Action onClose) {
    L("ShowInterstitial");
    _intersShowDelegate = std::move(onShow);
    _intersCloseDelegate = std::move(onClose);
    _intersOnScreen = true;
    AdBridge().showInterstitialAd(sceneName);
}

// The banner type reaches the log but not the host, whose call has no parameter for it.
void QLMGoogleSdk::ShowBanner(BannerType bannerType) {
    L(F("ShowBanner...{0}", {EnumName(bannerType)}));
    AdBridge().showBannerAd();
}

void QLMGoogleSdk::HideBanner() {
    L("HideBanner");
    AdBridge().hideBannerAd();
}

// HasNative reads the same flag, and the two native show and hide pairs end in the same bridge
// calls. The bridge therefore does not know which form was used, and HideNative also hides what
// ShowBigNative put up.
bool QLMGoogleSdk::HasBigNative() {
    const bool flag = AdBridge().isNativeFlag();
    L(F("HasBigNative flag:{0}", {T(flag)}));
    return flag;
}
bool QLMGoogleSdk::HasNative() { return AdBridge().isNativeFlag(); }
void QLMGoogleSdk::ShowBigNative(const std::string& scene) {
    L("ShowBigNative scene:" + scene);
    AdBridge().showNativeAd(scene);
}
void QLMGoogleSdk::ShowNativeAd(const std::string& scene) {
    L("ShowNative scene:" + scene);
    AdBridge().showNativeAd(scene);
}
void QLMGoogleSdk::HideBigNative() {
    L("HideBigNative");
    AdBridge().hideNativeAd();
}
void QLMGoogleSdk::HideNative() {
    L("HideNative");
    AdBridge().hideNativeAd();
}

bool QLMGoogleSdk::GetTemplateAdFlag() {
    L("GetTemplateAdFlag...");
    const bool flag = AdBridge().isTemplateFlag();
    L(F("GetTemplateAdFlag：{0}", {T(flag)}));
    return flag;
}
void QLMGoogleSdk::ShowTemplateAd(const std::string& scene) {
    L("ShowTemplateAd：" + scene);
    AdBridge().showTemplateAd(scene);
}
void QLMGoogleSdk::HideTemplateAd() {
    L("HideTemplateAd");
    AdBridge().hideTemplateAd();
}

bool QLMGoogleSdk::GetPatchAdFlag() {
    L("GetPatchAdFlag...");
    const bool flag = AdBridge().getPatchFlag();
    L(F("GetPatchAdFlag flag:{0}", {T(flag)}));
    return flag;
}

// Converts a rectangle given as fractions of the screen, origin top left, into percentages with
// the origin bottom left, as the host expects. The position is clamped to 0..100; width and height
// are scaled without a limit.
nlohmann::ordered_json QLMGoogleSdk::PatchJson(const std::string& scene, PatchAdType type, float xNormalize, float yNormalize,
                                               float widthNormalize, float heightNormalize) {
    // Clamps at both ends: -0.1 gives 0, 0.25 gives 25 and 1.5 gives 100.
    const float posx = xNormalize < 0 ? 0.0f : std::min(xNormalize, 1.0f) * 100.0f;
    // The distance from the rectangle's lower edge to the bottom of the screen. With y 0.25 and
    // height 0.25 it is 1 - 0.5 = 0.5, so posy is 50. With y 0.75 and height 0.5 it is -0.25,
    // which becomes 0.
    const float bottom = 1.0f - (yNormalize + heightNormalize);
    const float posy = bottom < 0 ? 0.0f : std::min(bottom, 1.0f) * 100.0f;
    return nlohmann::ordered_json{{"sceneId", scene},
                                  {"type", static_cast<int>(type)},
                                  {"width", widthNormalize * 100.0f},
                                  {"height", heightNormalize * 100.0f},
                                  {"posx", posx},
                                  {"posy", posy}};
}

void QLMGoogleSdk::ShowPatchAd(const std::string& scene, PatchAdType type, float xNormalize, float yNormalize,
                               float widthNormalize, float heightNormalize) {
    const nlohmann::ordered_json j = PatchJson(scene, type, xNormalize, yNormalize, widthNormalize, heightNormalize);
    // Logs the corner both ways, top left as the game gave it and bottom left as sent, which helps
    // when an advert appears in the wrong place.
    L(F("ShowPatchAd 游戏端左上角位置：({0},{1}) --> SDK端左下角位置({2}%,{3}%)",
        {T(xNormalize), T(yNormalize), T(j["posx"].get<float>()), T(j["posy"].get<float>())}));
    L("ShowPatchAd " + j.dump() + " ");
    AdBridge().showPatchAd(j.dump());
}

void QLMGoogleSdk::HidePatchAd() {
    L("HidePatchAd");
    AdBridge().hidePatchAd();
}

void QLMGoogleSdk::ShowRewardInters(const std::string& sceneName, Action success, Action fail) {
    // Answered from OnAdResult by events of the video type, not of the interstitial type. Unlike
    // the video callback, this one is emptied when it is used, so it runs at most once per
    // request.
    _onRewardIntersDelegate = [success = std::move(success), fail = std::move(fail)](bool rewarded) {
        if (rewarded)
            Invoke(success);
        else
            Invoke(fail);
    };
    // A reward belongs to the advert it came with: a new one starts without.
    _intersRewardFag = false;
    L("ShowRewardInters sceneName：" + sceneName);
    AdBridge().showRewardInterstitialAd(sceneName);
}

bool QLMGoogleSdk::HasRewardInters() {
    const bool flag = AdBridge().isRewardIntersFlag();
    L(F("HasRewardInters flag:{0}", {T(flag)}));
    return flag;
}

// Turns host advert events into the callbacks stored by the Show methods and into calls on the
// shared NimboADListener handlers. The expected order for a video is showed, then possibly
// rewarded, then closed. The reward flags carry the outcome from the rewarded event to the closed
// one, so a rewarded advert is not reported as failed when it closes.
void QLMGoogleSdk::OnAdResult(const std::optional<QLMAdResult>& result) {
    if (!result) {
        // The host said something about an advert that cannot be read: whatever full-screen
        // advert is on screen counts as ended without a reward, so nobody waits for ever.
        if (_videoOnScreen && !_videoRewardFag) Invoke(_onVideoDelegate, false);
        _videoOnScreen = false;
        // The callback is moved out and its slot emptied before it runs. A callback that requests
        // the next advert can then fill the slot without being overwritten afterwards. The
        // explicit nullptr is needed because a moved-from function is not guaranteed to be empty.
        if (ActionBool d = std::move(_onRewardIntersDelegate)) {
            _onRewardIntersDelegate = nullptr;
            if (!_intersRewardFag) d(false);
        }
        if (_intersOnScreen) Invoke(_intersCloseDelegate);
        _intersOnScreen = false;
        return;
    }
    const std::string adType = result->adType.value_or("");
    const std::string eventType = result->eventType.value_or("");
    L("OnAdResult：adtype:" + OptText(result->adType) + ",eventType:" + OptText(result->eventType) + ",scene:" + OptText(result->adId));

    if (adType == QLMAdResult::AD_TYPE_VIDEO && eventType == QLMAdResult::AD_EVENT_REWARDED) {
        // Set before the callback runs. The closed event that follows reads it and then leaves out
        // the false answer.
        _videoRewardFag = true;
        Invoke(_onVideoDelegate, true);
        _intersRewardFag = true;
        if (ActionBool d = std::move(_onRewardIntersDelegate)) {
            _onRewardIntersDelegate = nullptr;
            d(true);
        }
    }

    // Stays null for an advert type not listed here; the steps below then skip the handler calls.
    ADResultHandler* handler = nullptr;
    if (adType == QLMAdResult::AD_TYPE_BANNER)
        handler = _bannerInvoker;
    else if (adType == QLMAdResult::AD_TYPE_INTERS)
        handler = _intersInvoker;
    else if (adType == QLMAdResult::AD_TYPE_VIDEO)
        handler = _videoInvoker;
    else if (adType == QLMAdResult::AD_TYPE_NATIVE)
        handler = _bigNativeInvoker;

    if (eventType == QLMAdResult::AD_EVENT_SHOWED) {
        // Each video starts without a reward. Otherwise a reward from the previous video would
        // suppress the false answer when this one is closed early.
        if (adType == QLMAdResult::AD_TYPE_VIDEO) _videoRewardFag = false;
        if (adType == QLMAdResult::AD_TYPE_INTERS) {
            // Emptied before the call, so a repeated showed event does not run it twice. The
            // caller's own callback runs ahead of the shared handler.
            Action show = std::move(_intersShowDelegate);
            _intersShowDelegate = nullptr;
            Invoke(show);
        }
        if (handler) handler->InvokeOnShowSuccess();
    } else if (eventType == QLMAdResult::AD_EVENT_CLOSED) {
        // The null test matters for unknown types: a null handler would otherwise match an invoker
        // that is itself unset.
        if (handler && handler == _videoInvoker) {
            _videoOnScreen = false;
            // Showed then closed gives false here. Showed, rewarded, closed gives nothing more,
            // since true was already delivered at the reward.
            if (!_videoRewardFag) Invoke(_onVideoDelegate, false);
            if (!_intersRewardFag) {
                ActionBool d = std::move(_onRewardIntersDelegate);
                _onRewardIntersDelegate = nullptr;
                Invoke(d, false);
            }
        }
        if (handler && handler == _intersInvoker) {
            _intersOnScreen = false;
            // Read before the callback runs, because the callback may request another interstitial
            // and so change the member. The log line then tells whether this advert had a close
            // callback.
            const bool none = !_intersCloseDelegate;
            Invoke(_intersCloseDelegate);
            NimboSdk::Log(F("插页关闭回调{0}", {T(none)}));
        }
        if (handler) handler->InvokeOnAdClosed();
    } else if (eventType == QLMAdResult::AD_EVENT_CLICK) {
        // Clicks are passed on for interstitials and videos; those on banners and native adverts
        // are dropped.
        if (handler && (handler == _intersInvoker || handler == _videoInvoker)) handler->InvokeOnAdClicked();
    }
}

// ---- store, device, privacy, packs ----

void QLMGoogleSdk::OpenReview() {
    L("OpenReview");
    OpenStore("");
}
void QLMGoogleSdk::OpenNativeReview() {
    L("OpenNativeReview");
    VexaPlayerJava->showReviewAlert();
}
void QLMGoogleSdk::OpenStore(const std::string& pkm) {
    L("OpenStore,pkm:" + pkm);
    VexaPlayerJava->startAppStore(pkm);
}

// Upper-casing lets the host answer in any case, so "wifi" and "WiFi" both match. NO is an answer
// in its own right; a missing or unrecognised text gives UnKnown.
NetworkType QLMGoogleSdk::GetNetworkType() {
    L("GetNetworkType");
    const std::string t = Upper(VexaPlayerJava->getNetworkType().value_or(""));
    if (t == "WIFI") return NetworkType::WIFI;
    if (t == "5G") return NetworkType::_5G;
    if (t == "4G") return NetworkType::_4G;
    if (t == "3G") return NetworkType::_3G;
    if (t == "2G") return NetworkType::_2G;
    if (t == "NO") return NetworkType::NO;
    return NetworkType::UnKnown;
}

// Keeps the advertising id after the first good answer, so later calls do not reach the host.
DeviceInfo QLMGoogleSdk::GetDeviceInfo() {
    L("GetDeviceInfo...");
    if (_deviceInfo) return *_deviceInfo;
    const std::string text = VexaPlayerJava->getDeviceInfo().value_or("");
    L(text);
    // With exceptions turned off, bad text gives a discarded value that is not an object. The
    // tests on the next line run in order, so gaid is not looked up in something that has no
    // members.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object() || !j.contains("gaid") || !j["gaid"].is_string()) {
        // No advertising id from the host: the default (the device's own id), asked again next time.
        nl::Log::Warning("[QLMGoogleSdk] the host's device info has no advertising id; the device id stands in");
        return BaseSdk::GetDeviceInfo();
    }
    _deviceInfo = DeviceInfo{j["gaid"].get<std::string>()};
    return *_deviceInfo;
}

void QLMGoogleSdk::PhoneVibrate(const std::string& type) {
    L("PhoneVibrate is type:" + type);
    VexaPlayerJava->phoneVibrate(type);
}
void QLMGoogleSdk::OpenWifiSettings() {
    NimboSdk::Log("openWifiSettings is true");
    VexaPlayerJava->openWifiSettings();
}
void QLMGoogleSdk::OpenPhoneSettings() {
    NimboSdk::Log("openPhoneSettings is true");
    VexaPlayerJava->openPhoneSettings();
}
void QLMGoogleSdk::ShowPrivacy() {
    L("ShowPrivacy");
    VexaPlayerJava->showPrivacyOptions();
}
bool QLMGoogleSdk::IsEURegion() {
    L("GetEURegionFlag...");
    const bool flag = VexaPlayerJava->isEURegion();
    L(F("GetEURegionFlag flag:{0}", {T(flag)}));
    return flag;
}
// The privacy button is offered exactly where the host reports the EU region.
bool QLMGoogleSdk::IsSupportPrivacyBtn() { return IsEURegion(); }

// The action receives every pack message that arrives from now on, not just the final one, because
// OnFetchPadResult leaves it in place. It is not tied to packName: a second request takes over the
// messages of the first.
void QLMGoogleSdk::RequestAssetDelivery(const std::string& packName,
                                        std::function<void(const std::string&, const std::string&)> action) {
    L("RequestAssetDelivery packName=" + packName);
    _requestAssetDeliveryResult = std::move(action);
    VexaPlayerJava->requestAssetDelivery(packName);
}
std::string QLMGoogleSdk::GetAssetPath(const std::string& packName) {
    L("GetAssetPath packName=" + packName);
    return VexaPlayerJava->getAssetPath(packName).value_or("");
}
void QLMGoogleSdk::RemovePack(const std::string& packName) {
    L("RemovePack packName=" + packName);
    VexaPlayerJava->removePack(packName);
}
void QLMGoogleSdk::CancelPack(const std::string& packName) {
    L("CancelPack packName=" + packName);
    VexaPlayerJava->cancelPack(packName);
}

// Passes every message on to the requester. For code "4" it first finds the pack's name in the
// data and has the pack's folder copied to the runtime path, so the requester hears of it after
// the copy call has returned.
void QLMGoogleSdk::OnFetchPadResult(const std::string& code, const std::string& data) {
    L("OnFetchPadResult code=" + code + ", data=" + data);
    if (code == "4") {
        L("[PAD][data]" + data);
        // The data is a printed map, not JSON. "{packName=level1, status=4}" becomes
        // "packName=level1,status=4", and the loop then cuts it at the commas.
        std::string flat;
        for (char c : data)
            if (c != '{' && c != '}' && c != ' ') flat += c;
        std::optional<std::string> packName;
        size_t start = 0;
        while (start <= flat.size()) {
            size_t comma = flat.find(',', start);
            std::string part = flat.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            if (part.rfind("packName=", 0) == 0) {
                // 9 is the length of "packName=", so "packName=level1" leaves "level1".
                packName = part.substr(9);
                break;
            }
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
        // Without a name in the data the copy is skipped, but the requester is still told.
        if (packName) {
            L("[PAD][packName]" + *packName);
            PlayAssetDeliveryPaths::CopyFolderIfNoExistsOrMD5NoMatch(GetAssetPath(*packName), PlayAssetDeliveryPaths::RuntimePathRoot());
        }
    }
    Invoke(_requestAssetDeliveryResult, code, data);
}

// ---- payments ----

void QLMGoogleSdk::Pay(int price, const std::string& productId, const std::string& productName, const std::string& productDesc) {
    L(F("Pay price:{0},productId:{1},productName:{2},productDesc:{3}", {T(price), productId, productName, productDesc}));
    const nlohmann::ordered_json j = {{"productId", productId},
                                      {"productName", productName},
                                      {"productDesc", productDesc},
                                      {"price", price},
                                      {"currency", "CNY"}};
    // Remembered so that an unreadable answer can still be reported for the right product. It is
    // set before the host call, in case the answer comes during it.
    _payingProductId = productId;
    VexaPlayerJava->pay(j.dump());
}

// Reports the outcome through SdkListener, not through a callback of Pay. A readable result is
// passed on with absent fields as "", and its product id is the host's, not the remembered one.
void QLMGoogleSdk::OnPayResult(const std::optional<QLMPayResult>& result) {
    L(F("OnPayResult {0}", {result ? PayResultJson(*result).dump() : std::string("null")}));
    if (!result) {
        SdkToast::Toast("pay fail！", false, 1.5f);
        L("OnPayResult fail");
        // The receiver waits for the payment it asked for: it hears the failure.
        if (!_payingProductId.empty() && SdkListener)
            SdkListener->InvokeOnPayResult(false, _payingProductId, "", "-1", "the payment result could not be read");
        _payingProductId.clear();
        return;
    }
    L(F("支付结果={0}，商品ID={1}，订单ID={2}，失败码={3}，失败信息={4}",
        {T(result->state), OptText(result->productId), OptText(result->cpOrderId), OptText(result->code), OptText(result->msg)}));
    // Cleared before the listener runs, so a payment started from inside the listener keeps its
    // own id.
    _payingProductId.clear();
    if (SdkListener)
        SdkListener->InvokeOnPayResult(result->state, result->productId.value_or(""), result->cpOrderId.value_or(""),
                                       result->code.value_or(""), result->msg.value_or(""));
    L("发货完成。。");
}

// The first request goes to the host and is answered later by OnProductInfoResult. Once a list is
// cached, complete runs before this method returns, so callers must be ready for both.
void QLMGoogleSdk::RequestProductInfo(std::function<void(bool, const std::vector<ProductInfo>&)> complete) {
    L("RequestProduct");
    _requestProductInfoResult = std::move(complete);
    if (!_cacheProducts) {
        VexaPlayerJava->reqProductInfo();
        return;
    }
    L(F("RequestProduct use cache:{0}", {T(_cacheProducts->size())}));
    Invoke(_requestProductInfoResult, true, *_cacheProducts);
}

// The message carries just a flag; the list itself is fetched with a second host call.
void QLMGoogleSdk::OnProductInfoResult(bool success) {
    if (success) {
        L("GetProductInfoArray");
        const std::string text = VexaPlayerJava->getProductInfo().value_or("");
        L("GetProductInfoArray:" + text);
        try {
            _cacheProducts = ParseProducts(text);
        } catch (const std::exception&) {
            L("解析商品信息失败:" + text + ",返回空清单");
            // An unreadable list becomes an empty cache, which still counts as filled: the
            // requester gets success with no products, and later requests are answered from it
            // without asking the host.
            _cacheProducts = std::vector<ProductInfo>{};
        }
    }
    Invoke(_requestProductInfoResult, success, _cacheProducts ? *_cacheProducts : std::vector<ProductInfo>{});
}

void QLMGoogleSdk::RequestSubscribeStates(std::function<void(bool, const std::vector<SubscribeState>&)> complete, bool requestNew) {
    L("RequestSubscribeStates");
    _requestSubscribeStatesResult = std::move(complete);
    // requestNew goes past the cache, for instance after a purchase, when the stored states may be
    // out of date.
    if (!_cacheSubscribeState || requestNew) {
        VexaPlayerJava->reqSubStatus();
        return;
    }
    Invoke(_requestSubscribeStatesResult, true, *_cacheSubscribeState);
}

void QLMGoogleSdk::OnReqSubStateResult(bool flag) {
    L(F("OnReqSubStateResult {0}", {T(flag)}));
    if (flag) {
        L("GetSubscribeStates");
        const std::string text = VexaPlayerJava->getAllSubInfo().value_or("");
        try {
            _cacheSubscribeState = ParseSubscriptions(text);
        } catch (const std::exception&) {
            L("解析订阅信息失败: " + text);
            _cacheSubscribeState = std::vector<SubscribeState>{};
        }
    }
    // On failure the requester gets false together with the last known states, or an empty list if
    // there are none. The flag must be checked before the list is taken as current.
    Invoke(_requestSubscribeStatesResult, flag, _cacheSubscribeState ? *_cacheSubscribeState : std::vector<SubscribeState>{});
}

void QLMGoogleSdk::SkipSubscribePage() {
    L("SkipSubscribePage");
    VexaPlayerJava->skipSub();
}

// ---- analytics ----

nlohmann::ordered_json QLMGoogleSdk::ConvertItems(const KVItems& items) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const auto& [key, value] : items.Items()) {
        if (std::holds_alternative<std::monostate>(value))
            out[key] = 1;
        else if (const long long* i = std::get_if<long long>(&value))
            out[key] = *i;
        else if (const double* d = std::get_if<double>(&value))
            out[key] = *d;
        else
            out[key] = KVItems::Text(value);
    }
    return out;
}

void QLMGoogleSdk::Track(const std::string& eventName, const KVItems& items, EventLevel level) {
    L(F("Track，eventName:{0},items:{1},level:{2}", {eventName, items.ToJson().dump(), EnumName(level)}));
    const nlohmann::ordered_json j = {{"eventName", eventName}, {"data", ConvertItems(items)}, {"level", static_cast<int>(level)}};
    // The replace handler makes this dump write the Unicode replacement character for invalid
    // UTF-8, where the default handler would throw. The -1 keeps the text on one line.
    VexaPlayerJava->track(j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void QLMGoogleSdk::TrackUserProperty(const KVItems& items) {
    L("TrackUserProperty，items:" + items.ToJson().dump());
    VexaPlayerJava->trackUserSet(ConvertItems(items).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

// ---- remote configuration and cloud archive ----

void QLMGoogleSdk::RequestRemoteConfig(ActionString complete) {
    _remoteConfigResult = std::move(complete);
    L("RequestRemoteConfig");
    VexaPlayerJava->reqRemoteConfig();
}

// Hands the text on unparsed; the requester has to deal with malformed or empty JSON.
void QLMGoogleSdk::OnRemoteConfigResult(const std::string& json) {
    L("OnRemoteConfigResult:" + json);
    Invoke(_remoteConfigResult, json);
}

// Passes host answers to the archive manager by type: 2 completes a load, 1 a save. An unreadable
// answer does not say which it was, so the waiting reads are failed rather than left hanging.
void QLMGoogleSdk::OnArchiveResult(const std::optional<QLMGameResult>& result) {
    if (!result) {
        _cloudArchiveManager->FailPendingReads("读取云存档失败, the host's answer could not be read");
        return;
    }
    L(F("OnArchiveResult type:{0},state:{1},data:{2}", {T(result->type), T(result->state), OptText(result->data)}));
    if (result->type == 2)
        _cloudArchiveManager->LoadComplete(result->state, result->data);
    else if (result->type == 1)
        _cloudArchiveManager->OnSaveResult(result->state, result->data.value_or(""));
    else
        L("OnArchiveResult 未知result.type");
}

void QLMGoogleSdk::CloudArchive_GetKeys(std::function<void(const CloudArchiveGetKeysResult&)> success, ActionString fail) {
    L("GetArchiveKeys");
    // An exception from the manager is logged and ends here, so it does not reach the game. This
    // method does not run fail in that case; the callbacks belong to the manager once they are
    // moved into the request.
    try {
        _cloudArchiveManager->GetKeys(QLMCloudArchiveGetKeys{std::move(success), std::move(fail)});
    } catch (const std::exception& e) {
        nl::Log::Error(std::string("[QLMGoogleSdk] GetArchiveKeys: ") + e.what());
    }
}

void QLMGoogleSdk::CloudArchive_GetData(const std::string& key, std::function<void(const CloudArchiveGetDateResult&)> success,
                                        ActionString fail) {
    L("GetArchiveData,key:" + key);
    try {
        _cloudArchiveManager->GetData(QLMCloudArchiveGetData{key, std::move(success), std::move(fail)});
    } catch (const std::exception& e) {
        nl::Log::Error(std::string("[QLMGoogleSdk] GetArchiveData: ") + e.what());
    }
}

// Has no callback: the save's outcome goes from OnArchiveResult to the manager and is not reported
// to the caller. The whole content is written to the log, so large archives make long lines.
void QLMGoogleSdk::CloudArchive_SetData(const std::string& key, int64_t version, const std::string& content) {
    L(F("SetArchiveData,key:{0},version:{1},content:{2}", {key, T(version), content}));
    try {
        _cloudArchiveManager->SetData(QLMCloudArchiveSetData{version, key, content});
    } catch (const std::exception& e) {
        nl::Log::Error(std::string("[QLMGoogleSdk] SetArchiveData: ") + e.what());
    }
}

}  // namespace Nimbo
