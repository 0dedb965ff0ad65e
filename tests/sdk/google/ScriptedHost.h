/*
 * Records each call made by the channel in plain containers, so a test can count calls, read the
 * latest argument and preset the answers. The fixture installs both recorders, registers the SDK
 * class and selects the channel in the config before a test first asks for the instance through
 * Sdk(). A test then drives the channel with Message or Ad, each of which sends text to the
 * callback object and steps one frame, and afterwards looks at the recorders or the collected
 * warnings. Because the host, registry, config and log listener are global, TearDown has to undo
 * what SetUp put there.
 */
#pragma once
// The Google channel's tests stand in for the phone: a host activity and an ad bridge that
// record every call and answer what the test tells them, plus a fixture that binds the real
// QLMGoogleSdk over them and delivers host messages through the real message path.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/headless/Harness.h"
#include "sdk/AppConfig.h"
#include "sdk/NimboSdk.h"
#include "sdk/google/HostMessages.h"
#include "sdk/google/QLMGoogleCallback.h"
#include "sdk/google/QLMGoogleHost.h"
#include "sdk/google/QLMGoogleSdk.h"

namespace Nimbo::test {

// Requests such as loadSnapshot only leave a record and never answer by themselves; the test plays
// the answer with Message. Getters answer at once from the optional fields.
class ScriptedActivity : public VexaPlayerHost {
public:
    std::vector<std::string> calls;           ///< method names in call order
    // A call without text stores an empty string here, so a key being present shows that the
    // method was called.
    std::map<std::string, std::string> last;  ///< method → last text argument
    // Empty until a test assigns them, so by default these getters return no value, as a host
    // without an answer would.
    std::optional<std::string> products, subscriptions, deviceInfo, assetPath, networkType;

    // Appends to the order and overwrites the latest argument: after saveSnapshot("a") and
    // saveSnapshot("b"), Count("saveSnapshot") is 2 and last["saveSnapshot"] is "b".
    void Called(const char* m, const std::string& arg = "") {
        calls.push_back(m);
        last[m] = arg;
    }
    // Compares whole method names and gives 0 for one that was never called, so a misspelt name
    // also reads as 0.
    int Count(const std::string& m) const { return int(std::count(calls.begin(), calls.end(), m)); }

    void login() override { Called("login"); }
    void pay(const std::string& j) override { Called("pay", j); }
    void reqProductInfo() override { Called("reqProductInfo"); }
    std::optional<std::string> getProductInfo() override { Called("getProductInfo"); return products; }
    void reqSubStatus() override { Called("reqSubStatus"); }
    std::optional<std::string> getAllSubInfo() override { Called("getAllSubInfo"); return subscriptions; }
    void showReviewAlert() override { Called("showReviewAlert"); }
    void startAppStore(const std::string& p) override { Called("startAppStore", p); }
    // The parse throws on text that is not JSON, after Called has already recorded the call;
    // tracks therefore holds parsed events only.
    void track(const std::string& j) override { Called("track", j); tracks.push_back(nlohmann::json::parse(j)); }
    void trackUserSet(const std::string& j) override { Called("trackUserSet", j); }
    std::optional<std::string> getNetworkType() override { Called("getNetworkType"); return networkType; }
    void reqRemoteConfig() override { Called("reqRemoteConfig"); }
    void skipSub() override { Called("skipSub"); }
    void openWifiSettings() override { Called("openWifiSettings"); }
    void openPhoneSettings() override { Called("openPhoneSettings"); }
    void loadSnapshot() override { Called("loadSnapshot"); }
    // saves keeps each payload in order, while last would keep just the newest one.
    void saveSnapshot(const std::string& j) override { Called("saveSnapshot", j); saves.push_back(j); }
    void showPrivacyOptions() override { Called("showPrivacyOptions"); }
    bool isEURegion() override { Called("isEURegion"); return false; }
    std::optional<std::string> getDeviceInfo() override { Called("getDeviceInfo"); return deviceInfo; }
    void phoneVibrate(const std::string& t) override { Called("phoneVibrate", t); }
    void requestAssetDelivery(const std::string& n) override { Called("requestAssetDelivery", n); }
    std::optional<std::string> getAssetPath(const std::string& n) override { Called("getAssetPath", n); return assetPath; }
    void removePack(const std::string& n) override { Called("removePack", n); }
    void cancelPack(const std::string& n) override { Called("cancelPack", n); }

    std::vector<nlohmann::json> tracks;
    std::vector<std::string> saves;
};

// The availability answers are fixed: reward and patch ads report ready, while template, native
// and reward interstitial ads report not ready.
class ScriptedAdBridge : public AdBridgeHost {
public:
    std::vector<std::string> calls;
    std::map<std::string, std::string> last;
    bool raise = false;  ///< every call raises, as a broken bridge would

    void Called(const char* m, const std::string& arg = "") {
        // Thrown before anything is recorded, so a failed call leaves no trace in calls or last.
        if (raise) throw std::runtime_error("bridge down");
        calls.push_back(m);
        last[m] = arg;
    }
    void showBannerAd() override { Called("showBannerAd"); }
    void hideBannerAd() override { Called("hideBannerAd"); }
    void showInterstitialAd(const std::string& s) override { Called("showInterstitialAd", s); }
    bool isRewardFlag() override { Called("isRewardFlag"); return true; }
    void showRewardAd(const std::string& s) override { Called("showRewardAd", s); }
    bool isTemplateFlag() override { Called("isTemplateFlag"); return false; }
    void showTemplateAd(const std::string& s) override { Called("showTemplateAd", s); }
    void hideTemplateAd() override { Called("hideTemplateAd"); }
    bool isNativeFlag() override { Called("isNativeFlag"); return false; }
    void showNativeAd(const std::string& s) override { Called("showNativeAd", s); }
    void hideNativeAd() override { Called("hideNativeAd"); }
    bool getPatchFlag() override { Called("getPatchFlag"); return true; }
    void showPatchAd(const std::string& j) override { Called("showPatchAd", j); }
    void hidePatchAd() override { Called("hidePatchAd"); }
    void showRewardInterstitialAd(const std::string& s) override { Called("showRewardInterstitialAd", s); }
    bool isRewardIntersFlag() override { Called("isRewardIntersFlag"); return false; }
};

/// A fresh engine with the Google channel bound over the scripted host.
class GoogleChannelFixture : public ::testing::Test {
protected:
    nl::Harness harness;
    // The fixture shares ownership of both recorders with the installed host, so a test can read
    // them whatever the host does with its own pointers.
    std::shared_ptr<ScriptedActivity> host = std::make_shared<ScriptedActivity>();
    std::shared_ptr<ScriptedAdBridge> ads = std::make_shared<ScriptedAdBridge>();
    // Holds errors as well as warnings, in the order they were logged.
    std::vector<std::string> warnings;
    int logListener = 0;

    void SetUp() override {
        nl::Log::SetEcho(false);
        // The listener captures this fixture, so its id is kept and TearDown must remove it before
        // the fixture is destroyed.
        logListener = nl::Log::AddListener([this](nl::LogLevel level, const std::string& text) {
            if ((level == nl::LogLevel::Warning || level == nl::LogLevel::Error)) warnings.emplace_back(text);
        });
        // An instance left by an earlier test would still be tied to that test's host, so it is
        // cleared before the new host goes in.
        NimboSdk::SetInstanceNull();
        QLMGoogleHost::Install(host, ads);
        QLMGoogleSdk::Register();
        AppConfigAsset asset;
        asset.CHANNEL = AppChannel::QLMGoogle;
        AppConfig::SetAsset(asset);
    }
    // The listener goes first because it points into this fixture; then the instance is dropped
    // before its host is uninstalled.
    void TearDown() override {
        nl::Log::RemoveListener(logListener);
        NimboSdk::SetInstanceNull();
        QLMGoogleHost::Install(nullptr, nullptr);
        SdkClassRegistry::Unregister(QLMGoogleSdk::kClassName);
        AppConfig::Reload();
    }

    NimboSdk* Sdk() { return NimboSdk::Instance(); }
    /// Sends a host message the way a host does, then runs the frame that delivers it.
    void Message(const std::string& method, const std::string& text) {
        HostMessages::Send(QLMGoogleCallback::kObjectName, method, text);
        // Without this frame a test's expectations would run before the message handler did.
        harness.Step(1);
    }
    // Ad("reward", "close") sends {"adId":"test","adType":"reward","eventType":"close"}. The ad id
    // is the same for each event, so tests tell events apart by type only.
    void Ad(const std::string& adType, const std::string& eventType) {
        Message("OnAdResult", nlohmann::json{{"adType", adType}, {"eventType", eventType}, {"adId", "test"}}.dump());
    }
    // Matches any part of a text logged since SetUp, so a warning from an earlier step of the same
    // test also counts.
    bool Warned(const std::string& part) const {
        for (const auto& w : warnings)
            if (w.find(part) != std::string::npos) return true;
        return false;
    }
};

}  // namespace Nimbo::test
