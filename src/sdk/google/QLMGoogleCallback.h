#pragma once
// The receiver of the host's answers: a component on the object "(unsdk_callback)". Each message
// (one text argument, main thread) is logged, parsed into its result record and handed to the
// handler the Google channel set for it. Wire format, key by key:
//
//   OnLoginSuc        {"userId","username","token"} or ""  → login handler (absent record = failed)
//   OnLoginGoogleSuc  {"userId","username"} or ""          → Google-login handler
//   OnPaySuc          {"state","productId","cpOrderId","code","msg"} → pay handler
//   OnAdResult        {"adType","eventType","adId"}        → advert handler
//   OnGameResult      {"type","state","data"}              → archive handler
//   OnRemoteResult    the configuration text, unparsed    → remote-config handler
//   OnSubResult / OnProductResult  "true" / "false"        → subscription / product handler
//   OnPadResult       {"code","data"}                      → asset-delivery handler
//
// Field rules: a present key gives its value's text form (numbers as digits, booleans "True" /
// "False", objects and arrays as JSON); a missing key stays absent; a null value is an error.
// "state" of a payment and the whole text of OnSubResult / OnProductResult are true exactly when
// the text, lower-cased, is "true". "state" of OnGameResult must read true or false (any case,
// spaces around ignored) and "type" a 32-bit decimal integer; missing, they are false and 0.
//
// A message that does not parse is written to the warning log with its name and the error, and
// its handler hears the failure: an absent record (pay, advert, archive) or the code "-1" with the
// error as data (asset packs), so whoever waits on it is answered.

#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Component.h"
#include "sdk/SdkCallbacks.h"
#include "sdk/google/HostMessages.h"
#include "sdk/google/QLMResults.h"

namespace Nimbo {

class QLMGoogleCallback : public nl::Behaviour, public HostMessageReceiver {
public:
    /// The name of the receiver object.
    static constexpr const char* kObjectName = "(unsdk_callback)";
    /// The code handed to the asset-delivery handler when an OnPadResult does not parse.
    static constexpr const char* kUnreadablePadCode = "-1";

    using LoginHandler = std::function<void(const std::optional<QLMLoginResult>&)>;
    using PayHandler = std::function<void(const std::optional<QLMPayResult>&)>;
    using AdHandler = std::function<void(const std::optional<QLMAdResult>&)>;
    using ArchiveHandler = std::function<void(const std::optional<QLMGameResult>&)>;
    using PadHandler = std::function<void(const std::string& code, const std::string& data)>;

    /// Sets all nine handlers at once.
    void Initialize(LoginHandler loginResult, LoginHandler logingoogleResult, PayHandler payResult, AdHandler adResult,
                    ArchiveHandler archiveResult, ActionString remoteConfigResult, ActionBool reqProductInfoResult,
                    ActionBool reqSubStateResult, PadHandler reqAssetDeliveryResult);

    // ---- the messages ----
    void OnLoginSuc(const std::string& text);
    void OnLoginGoogleSuc(const std::string& text);
    void OnPaySuc(const std::string& text);
    void OnAdResult(const std::string& text);
    void OnGameResult(const std::string& text);
    void OnRemoteResult(const std::string& text);
    void OnSubResult(const std::string& text);
    void OnProductResult(const std::string& text);
    void OnPadResult(const std::string& text);

    /// Dispatch by message name.
    bool ReceiveHostMessage(const std::string& method, const std::string& text) override;

    // ---- field rules (raise std::runtime_error on a value that breaks them) ----
    /// The text form of `key`, absent when the key is missing.
    static std::optional<std::string> TextField(const nlohmann::json& object, const char* key);
    /// True exactly when `text` lower-cased is "true".
    static bool IsTrueText(const std::string& text);
    /// Missing → false; "true"/"false" in any case with spaces around; anything else raises.
    static bool StrictBoolField(const nlohmann::json& object, const char* key);
    /// Missing → 0; a decimal 32-bit integer (spaces around allowed); anything else raises.
    static int IntField(const nlohmann::json& object, const char* key);

    LoginHandler _loginResult;
    LoginHandler _loginGoogleResult;
    PayHandler _payResult;
    AdHandler _adResult;
    ArchiveHandler _archiveResult;
    ActionString _remoteConfigResult;
    ActionBool _reqProductInfoResult;
    ActionBool _reqSubStateResult;
    PadHandler _requestAssetDeliveryResult;

private:
    std::optional<QLMLoginResult> ParseLogin(const std::string& method, const std::string& text, bool withToken);
};

}  // namespace Nimbo
