/*
 * Turns text messages from the host into typed results for the handlers given to Initialize.
 * ReceiveHostMessage picks a method by name; that method logs the text, reads its fields through
 * the shared field rules and invokes its handler. Field readers report bad input by throwing, and
 * the message methods catch it, so a malformed message still reaches its handler, as an absent
 * result or an error code. Initialize has to run before messages arrive if their results are to be
 * delivered.
 */
#include "sdk/google/QLMGoogleCallback.h"

#include <cctype>
#include <charconv>
#include <stdexcept>

#include "platform/core/Log.h"
#include "sdk/NimboSdk.h"

namespace Nimbo {
namespace {

// Valid JSON of another kind, such as [1] or 5, is refused as well. Both failures derive from
// std::exception, so callers need one catch.
nlohmann::json ParseObject(const std::string& text) {
    nlohmann::json j = nlohmann::json::parse(text);  // raises parse_error with its position
    if (!j.is_object()) throw std::runtime_error("not a JSON object");
    return j;
}

std::string Trim(const std::string& s) {
    // Works on the half-open range from a to b; text of blanks alone ends with a equal to b and
    // gives an empty string.
    size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return s.substr(a, b - a);
}

std::string Lower(std::string s) {
    // The cast to unsigned char is needed because std::tolower is undefined for negative values.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A message that does not parse: the channel's debug line with its prefix, and a warning that
// names the message (always written, so a broken host shows in every log).
void Unreadable(const std::string& method, const char* prefix, const std::string& error) {
    NimboSdk::Log(prefix + error);
    nl::Log::Warning("host message " + method + " does not parse and is dropped: " + error);
}

// The login text for the log, with the token masked.
std::string LoginLogText(const std::string& text) {
    if (text.empty()) return text;
    // The ordered type keeps the host's key order in the log, and the last argument makes bad text
    // come back as a discarded value instead of an exception.
    nlohmann::ordered_json j = nlohmann::ordered_json::parse(text, nullptr, false);
    // Text that does not parse may still hold a token that cannot be found and masked, so only its
    // length is logged.
    if (j.is_discarded()) return "(" + std::to_string(text.size()) + " characters that do not parse)";
    if (j.is_object() && j.contains("token")) j["token"] = "***";
    return j.dump();
}

}  // namespace

std::string QLMLoginResult::ToString() const {
    auto show = [](const std::optional<std::string>& v) { return v ? *v : std::string("null"); };
    // The token shows as *** or null, which tells whether one came without revealing it.
    return "{uid:" + show(uid) + ",name:" + show(name) + ",token:" + (token ? "***" : "null") + "}";
}

// Replaces all the handlers together. The two login handlers share a type, and so do the product
// and subscription ones, so swapped arguments would compile without complaint.
void QLMGoogleCallback::Initialize(LoginHandler loginResult, LoginHandler logingoogleResult, PayHandler payResult,
                                   AdHandler adResult, ArchiveHandler archiveResult, ActionString remoteConfigResult,
                                   ActionBool reqProductInfoResult, ActionBool reqSubStateResult,
                                   PadHandler reqAssetDeliveryResult) {
    _loginResult = std::move(loginResult);
    _loginGoogleResult = std::move(logingoogleResult);
    _payResult = std::move(payResult);
    _adResult = std::move(adResult);
    _archiveResult = std::move(archiveResult);
    _remoteConfigResult = std::move(remoteConfigResult);
    _reqProductInfoResult = std::move(reqProductInfoResult);
    _reqSubStateResult = std::move(reqSubStateResult);
    _requestAssetDeliveryResult = std::move(reqAssetDeliveryResult);
}

// ---- field rules ----

std::optional<std::string> QLMGoogleCallback::TextField(const nlohmann::json& object, const char* key) {
    // Absent and null differ: a missing key gives no value, while null raises and so spoils the
    // whole message. Strings come without quotes, true becomes "True", and other values keep their
    // JSON text, so the number 12 reads as "12".
    auto it = object.find(key);
    if (it == object.end()) return std::nullopt;
    if (it->is_null()) throw std::runtime_error(std::string("\"") + key + "\" is null");
    if (it->is_string()) return it->get<std::string>();
    if (it->is_boolean()) return std::string(it->get<bool>() ? "True" : "False");
    return it->dump();
}

// Lenient reading: case is ignored but blanks are not trimmed, and whatever is not "true" is
// false, including "1".
bool QLMGoogleCallback::IsTrueText(const std::string& text) { return Lower(text) == "true"; }

// Strict counterpart of IsTrueText: " TRUE " is true and a missing key is false, but "1" or "yes"
// raises.
bool QLMGoogleCallback::StrictBoolField(const nlohmann::json& object, const char* key) {
    std::optional<std::string> t = TextField(object, key);
    if (!t) return false;
    const std::string v = Lower(Trim(*t));
    if (v == "true") return true;
    if (v == "false") return false;
    throw std::runtime_error(std::string("\"") + key + "\" is not a boolean: '" + *t + "'");
}

int QLMGoogleCallback::IntField(const nlohmann::json& object, const char* key) {
    std::optional<std::string> t = TextField(object, key);
    if (!t) return 0;
    std::string v = Trim(*t);
    const char* first = v.data();
    // std::from_chars does not accept a leading plus, so it is stepped over here.
    if (!v.empty() && v[0] == '+') ++first;
    int out = 0;
    auto [end, ec] = std::from_chars(first, v.data() + v.size(), out);
    // The whole text has to be used up: "12a" stops early and raises, and 3000000000 raises
    // because it does not fit. The number 7 and the string "7" both give 7.
    if (v.empty() || ec != std::errc() || end != v.data() + v.size())
        throw std::runtime_error(std::string("\"") + key + "\" is not a 32-bit whole number: '" + *t + "'");
    return out;
}

// ---- messages ----

std::optional<QLMLoginResult> QLMGoogleCallback::ParseLogin(const std::string& method, const std::string& text, bool withToken) {
    // Empty text means no sign-in and gives no warning; unreadable text has the same result but is
    // logged. A missing userId is not a failure here: the record comes back with that field
    // absent.
    if (text.empty()) return std::nullopt;
    try {
        nlohmann::json j = ParseObject(text);
        QLMLoginResult r;
        r.uid = TextField(j, "userId");
        r.name = TextField(j, "username");
        if (withToken) r.token = TextField(j, "token");
        return r;
    } catch (const std::exception& e) {
        nl::Log::Warning("host message " + method + " does not parse; the sign-in counts as failed: " + e.what());
        return std::nullopt;
    }
}

void QLMGoogleCallback::OnLoginSuc(const std::string& text) {
    NimboSdk::Log("OnLoginSuc " + LoginLogText(text));
    auto r = ParseLogin("OnLoginSuc", text, true);
    Invoke(_loginResult, r);
}

void QLMGoogleCallback::OnLoginGoogleSuc(const std::string& text) {
    NimboSdk::Log("OnLoginGoogleSuc " + LoginLogText(text));
    // The token is not read for this message, so the result leaves it absent even if the host sent
    // one.
    auto r = ParseLogin("OnLoginGoogleSuc", text, false);
    Invoke(_loginGoogleResult, r);
}

void QLMGoogleCallback::OnPaySuc(const std::string& text) {
    NimboSdk::Log("OnPaySuc " + text);
    std::optional<QLMPayResult> r;
    try {
        nlohmann::json j = ParseObject(text);
        QLMPayResult p;
        std::optional<std::string> state = TextField(j, "state");
        // A missing state counts as not paid, and so does a number such as 1; JSON true passes
        // because it is read as "True".
        p.state = state && IsTrueText(*state);
        p.productId = TextField(j, "productId");
        p.cpOrderId = TextField(j, "cpOrderId");
        p.code = TextField(j, "code");
        p.msg = TextField(j, "msg");
        // Assigned only after every field was read, so the handler gets a full record or none and
        // never a half-filled one. The ad and game messages work the same way.
        r = p;
    } catch (const std::exception& e) {
        Unreadable("OnPaySuc", "OnPaySuc  error :", e.what());
    }
    // Outside the try block, so an exception from the handler is not mistaken for a message that
    // does not parse.
    Invoke(_payResult, r);
}

void QLMGoogleCallback::OnAdResult(const std::string& text) {
    NimboSdk::Log("OnAdResult " + text);
    std::optional<QLMAdResult> r;
    try {
        nlohmann::json j = ParseObject(text);
        QLMAdResult a;
        a.eventType = TextField(j, "eventType");
        a.adType = TextField(j, "adType");
        a.adId = TextField(j, "adId");
        r = a;
    } catch (const std::exception& e) {
        Unreadable("OnAdResult", "OnAdResult  error :", e.what());
    }
    Invoke(_adResult, r);
}

void QLMGoogleCallback::OnGameResult(const std::string& text) {
    NimboSdk::Log("OnGameResult " + text);
    std::optional<QLMGameResult> r;
    try {
        nlohmann::json j = ParseObject(text);
        QLMGameResult g;
        // Type and state are read strictly: missing ones become 0 and false, but a malformed one
        // drops the record, and the handler is invoked without a result.
        g.type = IntField(j, "type");
        g.state = StrictBoolField(j, "state");
        g.data = TextField(j, "data");
        r = g;
    } catch (const std::exception& e) {
        Unreadable("OnGameResult", "OnGameResult error: ", e.what());
    }
    Invoke(_archiveResult, r);
}

void QLMGoogleCallback::OnRemoteResult(const std::string& text) {
    NimboSdk::Log("OnRemoteResult " + text);
    // Passed on exactly as received; whether it is valid JSON is not tested here.
    Invoke(_remoteConfigResult, text);
}

void QLMGoogleCallback::OnSubResult(const std::string& text) {
    NimboSdk::Log("OnSubResult json: " + text);
    // The text is compared as a whole and not parsed, so a JSON object counts as false.
    Invoke(_reqSubStateResult, IsTrueText(text));
}

void QLMGoogleCallback::OnProductResult(const std::string& text) {
    NimboSdk::Log("OnProductResult json: " + text);
    Invoke(_reqProductInfoResult, IsTrueText(text));
}

void QLMGoogleCallback::OnPadResult(const std::string& text) {
    NimboSdk::Log("OnPadResult json: " + text);
    std::string code, data;
    try {
        nlohmann::json j = ParseObject(text);
        code = TextField(j, "code").value_or("");
        data = TextField(j, "data").value_or("");
    } catch (const std::exception& e) {
        Unreadable("OnPadResult", "OnPadResult error: ", e.what());
        // This handler takes two strings and no optional, so failure travels as a special code
        // with the error as data. Both are overwritten, since code may already have been read when
        // data raised.
        code = kUnreadablePadCode;
        data = std::string("OnPadResult error: ") + e.what();
    }
    Invoke(_requestAssetDeliveryResult, code, data);
}

bool QLMGoogleCallback::ReceiveHostMessage(const std::string& method, const std::string& text) {
    using Method = void (QLMGoogleCallback::*)(const std::string&);
    // A new host message needs an entry here besides its method. Names are matched exactly,
    // including case.
    static const std::pair<const char*, Method> methods[] = {
        {"OnLoginSuc", &QLMGoogleCallback::OnLoginSuc},
        {"OnLoginGoogleSuc", &QLMGoogleCallback::OnLoginGoogleSuc},
        {"OnPaySuc", &QLMGoogleCallback::OnPaySuc},
        {"OnAdResult", &QLMGoogleCallback::OnAdResult},
        {"OnGameResult", &QLMGoogleCallback::OnGameResult},
        {"OnRemoteResult", &QLMGoogleCallback::OnRemoteResult},
        {"OnSubResult", &QLMGoogleCallback::OnSubResult},
        {"OnProductResult", &QLMGoogleCallback::OnProductResult},
        {"OnPadResult", &QLMGoogleCallback::OnPadResult},
    };
    for (const auto& [name, fn] : methods)
        if (method == name) {
            (this->*fn)(text);
            // True means the name was known, not that the text could be read; an unknown name
            // gives false and invokes nothing.
            return true;
        }
    return false;
}

}  // namespace Nimbo
