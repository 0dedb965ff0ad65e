#include "sdk/desktop/DesktopVexaPlayer.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/HostFile.h"
#include "platform/core/Log.h"
#include "platform/device/DeviceInfo.h"
#include "sdk/AnalyticsFile.h"
#include "sdk/SdkEnums.h"
#include "sdk/SdkSettings.h"
#include "sdk/google/HostMessages.h"
#include "sdk/google/QLMGoogleCallback.h"

namespace Nimbo {
namespace fs = std::filesystem;
namespace {

// Replies go to one fixed callback object and are queued, so a method here has returned before the
// game handles its answer.
void Send(const char* method, const std::string& text) { HostMessages::Send(QLMGoogleCallback::kObjectName, method, text); }
void Note(const std::string& text) { nl::Log::Info("[DesktopHost] " + text); }

// Each digit takes the low four bits of one draw. The generator is shared by all calls, so the
// lock keeps two threads from advancing it at once.
std::string RandomHex(int digits) {
    static std::mutex m;
    static std::mt19937_64 rng{std::random_device{}()};
    std::lock_guard lock(m);
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (int i = 0; i < digits; ++i) out += hex[rng() & 15];
    return out;
}

// A host file, read through the bounded reader: a file that is missing gives nothing quietly;
// one that is refused (not a regular file, too large, unreadable) gives nothing with a line.
std::optional<std::string> ReadFile(const fs::path& path) {
    nl::HostFile::Result file = nl::HostFile::Read(path.string());
    if (file) return std::move(file.text);
    if (file.status != nl::HostFile::Status::Missing) nl::Log::Warning("[DesktopHost] " + file.error);
    return std::nullopt;
}

// Writes beside the file, then renames over it: a crash leaves the old file or the new one.
bool WriteWhole(const fs::path& path, const std::string& text, std::string& error) {
    std::error_code ec;
    // The error code is not tested here: if the folder could not be made, opening the temporary
    // file fails and that is what gets reported.
    fs::create_directories(path.parent_path(), ec);
    const fs::path tmp = path.string() + ".tmp";
    {
        // The inner block closes the file before the rename, so the finished file is what takes
        // the old one's place.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << text;
        // Buffered text is pushed out now so that a failed write shows in the stream state tested
        // next, while the old file is still untouched.
        out.flush();
        if (!out) {
            error = "cannot write " + tmp.string();
            return false;
        }
    }
    fs::rename(tmp, path, ec);
    if (ec) {
        error = "cannot replace " + path.string() + ": " + ec.message();
        return false;
    }
    return true;
}

// An integer level is turned into its enum name and a string is kept as it stands; other JSON
// types give an empty name.
std::string LevelName(const nlohmann::json& level) {
    if (level.is_number_integer()) return EnumName(static_cast<EventLevel>(level.get<int>()));
    return level.is_string() ? level.get<std::string>() : std::string();
}

}  // namespace

// The default is built from the member dataDir_, because the parameter has been moved from by
// then. This needs dataDir_ declared before packsDir_. With "/game" and an empty packsDir, packs
// are looked for in "/game/asset_packs".
DesktopVexaPlayer::DesktopVexaPlayer(std::string dataDir, std::string packsDir)
    : dataDir_(std::move(dataDir)), packsDir_(packsDir.empty() ? dataDir_ + "/asset_packs" : std::move(packsDir)) {}

// ---- sign-in ----

void DesktopVexaPlayer::login() {
    const fs::path path = fs::path(dataDir_) / "desktop_profile.json";
    nlohmann::json profile;
    nl::HostFile::Result file = nl::HostFile::Read(path.string());
    if (file.status != nl::HostFile::Status::Missing) {
        if (file) profile = nlohmann::json::parse(file.text, nullptr, false);
        if (!profile.is_object() || !profile.contains("userId") || !profile["userId"].is_string()) {
            std::error_code ec;
            fs::rename(path, path.string() + ".damaged", ec);
            nl::Log::Warning("[DesktopHost] " + (file ? path.string() + " is not a profile" : file.error) +
                             "; kept as desktop_profile.json.damaged, a new one is made");
            profile = nlohmann::json();
        }
    }
    if (!profile.is_object()) {
        const char* user = std::getenv("USER");
        profile = {{"userId", "desktop-" + RandomHex(16)}, {"username", user && *user ? user : "Player"}};
        std::string error;
        if (!WriteWhole(path, profile.dump(2), error)) {
            nl::Log::Warning("[DesktopHost] sign-in failed: " + error);
            Send("OnLoginGoogleSuc", "");
            Send("OnLoginSuc", "");
            return;
        }
        Note("new local profile " + path.string());
    }
    const std::string userId = profile["userId"].get<std::string>();
    const std::string name = profile.value("username", std::string("Player"));
    Note("signed in as " + name);
    Send("OnLoginGoogleSuc", nlohmann::json{{"userId", userId}, {"username", name}}.dump());
    // A token for this session only; it is never written anywhere.
    Send("OnLoginSuc", nlohmann::json{{"userId", userId}, {"username", name}, {"token", RandomHex(32)}}.dump());
}

// ---- payments and products ----

void DesktopVexaPlayer::pay(const std::string& payJson) {
    nlohmann::json request = nlohmann::json::parse(payJson, nullptr, false);
    // A request that cannot be parsed or names no product still gets an OnPaySuc message, with
    // state false, so the game is not left waiting.
    if (!request.is_object() || !request.contains("productId") || !request["productId"].is_string()) {
        Send("OnPaySuc", nlohmann::json{{"state", false}, {"code", "bad_request"}, {"msg", "the payment names no product"}}.dump());
        return;
    }
    // Groups of 4, 4, 4 and 5 hex digits with three hyphens make 20 characters, 28 with the
    // prefix. The id is random and is not stored here.
    const std::string orderId = "DESKTOP." + RandomHex(4) + "-" + RandomHex(4) + "-" + RandomHex(4) + "-" + RandomHex(5);
    Note("payment for " + request["productId"].get<std::string>() + " succeeds, order " + orderId);
    Send("OnPaySuc", nlohmann::json{{"state", true},
                                   {"productId", request["productId"]},
                                   {"cpOrderId", orderId},
                                   {"code", ""},
                                   {"msg", ""}}.dump());
}

void DesktopVexaPlayer::reqProductInfo() {
    std::string text;
    // Reads into a local string, so a failed request leaves the list of an earlier one in
    // products_.
    if (!SdkSettings::ReadResource("desktop_host/products.json", text)) {
        nl::Log::Warning("[DesktopHost] desktop_host/products.json is missing from the resources; no products");
        Send("OnProductResult", "false");
        return;
    }
    // Stored before the message is sent: "true" carries no products, and the list itself is
    // fetched with getProductInfo.
    products_ = text;
    Send("OnProductResult", "true");
}

std::optional<std::string> DesktopVexaPlayer::getProductInfo() {
    // An empty text counts as no products, whether nothing was requested yet or the resource file
    // was empty.
    if (products_.empty()) return std::nullopt;
    return products_;
}

void DesktopVexaPlayer::reqSubStatus() { Send("OnSubResult", "true"); }
std::optional<std::string> DesktopVexaPlayer::getAllSubInfo() { return std::string("{}"); }

// ---- pages the desktop has none of ----

void DesktopVexaPlayer::showReviewAlert() { Note("review prompt (nothing to open on the desktop)"); }
void DesktopVexaPlayer::startAppStore(const std::string& packageId) {
    Note("store page " + (packageId.empty() ? std::string("of this game") : packageId) + " (nothing to open on the desktop)");
}
void DesktopVexaPlayer::skipSub() { Note("subscription page skipped"); }
void DesktopVexaPlayer::openWifiSettings() { Note("Wi-Fi settings (nothing to open on the desktop)"); }
void DesktopVexaPlayer::openPhoneSettings() { Note("phone settings (nothing to open on the desktop)"); }
void DesktopVexaPlayer::showPrivacyOptions() { Note("privacy options (no consent form on the desktop)"); }
bool DesktopVexaPlayer::isEURegion() { return false; }
void DesktopVexaPlayer::phoneVibrate(const std::string& type) { Note("vibrate " + type); }

std::optional<std::string> DesktopVexaPlayer::getNetworkType() {
    switch (nl::DeviceInfo::InternetReachability()) {
        // These strings are the channel's own words for the connection. Reachability other than
        // the two named cases, such as a mobile network, is reported as UNKNOWN.
        case nl::NetworkReachability::NotReachable: return std::string("NO");
        case nl::NetworkReachability::ReachableViaLocalAreaNetwork: return std::string("WIFI");
        default: return std::string("UNKNOWN");
    }
}

std::optional<std::string> DesktopVexaPlayer::getDeviceInfo() {
    return nlohmann::json{{"gaid", nl::DeviceInfo::DeviceUniqueIdentifier()}}.dump();
}

// ---- analytics ----

void DesktopVexaPlayer::track(const std::string& eventJson) {
    // ordered_json keeps the keys in the order they arrived, so the analytics line lists the items
    // as the game sent them.
    nlohmann::ordered_json e = nlohmann::ordered_json::parse(eventJson, nullptr, false);
    if (!e.is_object() || !e.contains("eventName")) {
        nl::Log::Warning("[DesktopHost] an event that is not one was dropped (" + std::to_string(eventJson.size()) + " characters)");
        return;
    }
    // An event without data gets an empty object, and level is added only if present.
    // {"eventName":"start"} becomes kind "track", event "start", items {}.
    nlohmann::ordered_json line = {{"kind", "track"},
                                   {"event", e["eventName"]},
                                   {"items", e.contains("data") ? e["data"] : nlohmann::ordered_json::object()}};
    if (e.contains("level")) line["level"] = LevelName(e["level"]);
    AnalyticsFile::Append(line);
}

void DesktopVexaPlayer::trackUserSet(const std::string& propertyJson) {
    nlohmann::ordered_json items = nlohmann::ordered_json::parse(propertyJson, nullptr, false);
    if (!items.is_object()) {
        nl::Log::Warning("[DesktopHost] user properties that are not a JSON object were dropped");
        return;
    }
    // Uses the same line layout as track, with an empty event name because a property belongs to
    // no event.
    AnalyticsFile::Append({{"kind", "user_property"}, {"event", ""}, {"items", items}});
}

// ---- remote configuration ----

void DesktopVexaPlayer::reqRemoteConfig() {
    const fs::path path = fs::path(dataDir_) / "remote_config.json";
    // The host knows at once when it has no config: it says so with the empty answer, as the
    // phone's host does when its fetch fails, so the boot does not wait for the time-out.
    nl::HostFile::Result file = nl::HostFile::Read(path.string());
    if (!file) {
        if (file.status == nl::HostFile::Status::Missing)
            Note("no " + path.string() + ": the game runs without a remote config");
        else
            nl::Log::Warning("[DesktopHost] " + file.error + ": the game runs without a remote config");
        Send("OnRemoteResult", "");
        return;
    }
    const std::string text = std::move(file.text);
    Note("remote config from " + path.string());
    Send("OnRemoteResult", text);
}

// ---- cloud save slot ----

void DesktopVexaPlayer::loadSnapshot() {
    const fs::path path = fs::path(dataDir_) / "cloud_save.json";
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        // A missing save is a success with empty data, which lets the game tell a first run from a
        // save that exists but cannot be read.
        Send("OnGameResult", nlohmann::json{{"type", 2}, {"state", true}, {"data", ""}}.dump());
        return;
    }
    std::optional<std::string> text = ReadFile(path);
    if (!text) {
        Send("OnGameResult", nlohmann::json{{"type", 2}, {"state", false}, {"data", "cannot read " + path.string()}}.dump());
        return;
    }
    // By default dump throws on bytes that are not valid UTF-8. With replace, such bytes in the
    // save file become replacement characters and the answer still goes out.
    Send("OnGameResult", nlohmann::json{{"type", 2}, {"state", true}, {"data", *text}}.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void DesktopVexaPlayer::saveSnapshot(const std::string& archiveJson) {
    std::string error;
    // The reply has type 1 for a save, where loadSnapshot uses 2, and its data holds either
    // "saved" or the error text.
    const bool ok = WriteWhole(fs::path(dataDir_) / "cloud_save.json", archiveJson, error);
    Send("OnGameResult", nlohmann::json{{"type", 1}, {"state", ok}, {"data", ok ? std::string("saved") : error}}.dump());
}

// ---- asset packs ----

bool DesktopVexaPlayer::IsPackName(const std::string& packName) {
    // The name is appended to the packs folder, so "." and ".." would name that folder or its
    // parent. A name of 128 characters passes, one of 129 does not.
    if (packName.empty() || packName == "." || packName == ".." || packName.size() > 128) return false;
    // Taken as unsigned char because isalnum is undefined for negative values, which a plain char
    // can hold. Slashes fail the test, so a name stays a single path component.
    for (unsigned char c : packName)
        if (!(std::isalnum(c) || c == '_' || c == '-' || c == '.')) return false;
    return true;
}

void DesktopVexaPlayer::requestAssetDelivery(const std::string& packName) {
    // The data field is brace text with key=value pairs, not JSON. Pack "maps" with status 4 gives
    // code "4" and data "{packName=maps, status=4, errorCode=0}".
    auto state = [&](int status, const std::string& extra) {
        return nlohmann::json{{"code", std::to_string(status)},
                              {"data", "{packName=" + packName + ", status=" + std::to_string(status) + extra + "}"}}.dump();
    };
    if (!IsPackName(packName)) {
        nl::Log::Warning("[DesktopHost] asset pack name refused: '" + packName + "'");
        Send("OnPadResult", state(5, ", errorCode=-2"));
        return;
    }
    std::error_code ec;
    // The pack must be a folder; a plain file of that name is answered like a missing pack.
    if (!fs::is_directory(fs::path(packsDir_) / packName, ec)) {
        nl::Log::Warning("[DesktopHost] no asset pack " + packName + " in " + packsDir_);
        Send("OnPadResult", state(5, ", errorCode=-2"));
        return;
    }
    {
        // The pack is recorded before the messages go out, so getAssetPath already knows it when
        // the game hears of the delivery. The lock covers just the set and is released before
        // sending.
        std::lock_guard lock(packsMutex_);
        deliveredPacks_.insert(packName);
    }
    Send("OnPadResult", state(2, ", errorCode=0"));
    // Follows status 2 straight away, as there is nothing to wait for: the pack is used where it
    // lies.
    Send("OnPadResult", state(4, ", errorCode=0"));
}

std::optional<std::string> DesktopVexaPlayer::getAssetPath(const std::string& packName) {
    std::lock_guard lock(packsMutex_);
    // A pack folder that exists but was not requested in this object's lifetime has no path yet;
    // requestAssetDelivery must come first.
    if (!IsPackName(packName) || !deliveredPacks_.count(packName)) return std::nullopt;
    return (fs::path(packsDir_) / packName).string();
}

void DesktopVexaPlayer::removePack(const std::string& packName) {
    std::lock_guard lock(packsMutex_);
    // Forgets the delivery and leaves the folder on disk, so a new request makes the pack
    // available again. Erasing an unknown name does nothing.
    deliveredPacks_.erase(packName);
}

void DesktopVexaPlayer::cancelPack(const std::string& packName) { Note("cancel of asset pack " + packName + " (delivery is immediate)"); }

}  // namespace Nimbo
