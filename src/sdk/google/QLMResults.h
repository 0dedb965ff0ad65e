#pragma once
// The result records the host's messages are parsed into (QLMGoogleCallback). Fields the message
// does not carry stay absent.

#include <optional>
#include <string>

namespace Nimbo {

/// A sign-in (OnLoginSuc: userId, username, token; OnLoginGoogleSuc: userId, username).
struct QLMLoginResult {
    std::optional<std::string> uid, name, token;
    /// The record as text for log lines; the token is never shown.
    std::string ToString() const;
};

/// A payment (OnPaySuc).
struct QLMPayResult {
    bool state = false;  ///< true = paid
    std::optional<std::string> productId, cpOrderId, code, msg;
};

/// One advert event (OnAdResult).
struct QLMAdResult {
    std::optional<std::string> adType, eventType, adId;

    static constexpr const char* AD_TYPE_SPLASH = "splash";
    static constexpr const char* AD_TYPE_BANNER = "banner";
    static constexpr const char* AD_TYPE_INTERS = "inters";
    static constexpr const char* AD_TYPE_REWARD_INTERS = "rewardInters";
    static constexpr const char* AD_TYPE_VIDEO = "reward";
    static constexpr const char* AD_TYPE_NATIVE = "native";
    static constexpr const char* AD_TYPE_TEMPLATE = "template";
    static constexpr const char* AD_TYPE_NATIVE_BANNER = "nativeBanner";
    static constexpr const char* AD_EVENT_FAILED = "onAdFailed";
    static constexpr const char* AD_EVENT_LOADED = "onAdReady";
    static constexpr const char* AD_EVENT_SHOWED = "onAdShow";
    static constexpr const char* AD_EVENT_CLOSED = "onAdClose";
    static constexpr const char* AD_EVENT_REWARDED = "onAdReward";
    static constexpr const char* AD_EVENT_CLICK = "onAdClick";
};

/// A cloud save slot answer (OnGameResult): type 1 = save, 2 = load.
struct QLMGameResult {
    int type = 0;
    bool state = false;
    std::optional<std::string> data;  ///< load: the archive JSON; save: a message
};

}  // namespace Nimbo
