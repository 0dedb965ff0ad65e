#pragma once
// Shared pieces of the SDK tests: a recording channel implementation that stands in for the
// Android bridge under "Nimbo.QLMGoogleSdk", and a fixture that gives every test a fresh engine,
// a chosen channel and clean SDK statics.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Log.h"
#include "platform/headless/Harness.h"
#include "sdk/AppConfig.h"
#include "sdk/BaseSdk.h"
#include "sdk/HttpApi.h"
#include "sdk/NimboClass.h"
#include "sdk/NimboSdk.h"

namespace Nimbo::test {

/// A channel that records what reaches it and answers as the test says.
class RecordingSdk : public BaseSdk {
public:
    static inline RecordingSdk* current = nullptr;

    struct Event {
        std::string name;
        nlohmann::ordered_json items;
    };
    std::vector<Event> tracked;
    std::vector<nlohmann::ordered_json> userProperties;
    std::vector<std::string> shownInters;
    int bannersShown = 0;
    int bannersHidden = 0;
    int customAdPosShown = 0;
    bool hasVideo = false;
    bool hasInters = false;
    int videosShown = 0;
    std::vector<Action> videoSuccess, videoFail;  ///< one pair per ShowVideo, in call order
    ActionString remoteConfig;
    bool initialised = false;

    RecordingSdk() { current = this; }
    ~RecordingSdk() override {
        if (current == this) current = nullptr;
    }

    void InitSdk(Action success, Action) override {
        initialised = true;
        Invoke(success);
    }
    void Track(const std::string& eventName, const KVItems& items, EventLevel) override {
        tracked.push_back({eventName, items.ToJson()});
    }
    void TrackUserProperty(const KVItems& items) override { userProperties.push_back(items.ToJson()); }
    void ShowCustomAdPos(const std::string&, float, float, float, float) override { ++customAdPosShown; }
    bool HasVideo() override { return hasVideo; }
    void ShowVideo(const std::string&, Action success, Action fail) override {
        ++videosShown;
        videoSuccess.push_back(std::move(success));
        videoFail.push_back(std::move(fail));
    }
    bool HasInters() override { return hasInters; }
    void ShowInters(const std::string& scene, Action) override { shownInters.push_back(scene); }
    void ShowBanner(BannerType) override { ++bannersShown; }
    void HideBanner() override { ++bannersHidden; }
    void RequestRemoteConfig(ActionString complete) override { remoteConfig = std::move(complete); }
    std::vector<WeChatClubDataRecord> clubRecords;
    std::string clubError;  ///< when set, the club data request fails with it
    void GetWeChatClubData(const std::vector<WeChatClubDataType>&, ClubDataSuccess success, ActionString fail) override {
        if (!clubError.empty()) return Invoke(fail, clubError);
        Invoke(success, clubRecords);
    }

protected:
    void OnCreate() override {}
};

/// Fresh engine, channel and SDK statics per test.
class SdkFixture : public ::testing::Test {
protected:
    nl::Harness harness;

    void SetUp() override {
        nl::Log::SetEcho(false);
        SdkClassRegistry::Register("Nimbo.QLMGoogleSdk", [] { return std::make_unique<RecordingSdk>(); });
        UseChannel(AppChannel::QLMGoogle);
        HttpApi::ResetCache();
        NimboSdk::LOG_MODE = false;
        NimboSdk::UserPropertyIsEnable = true;
        NimboSdk::SetPersistentDataPath("");
    }
    void TearDown() override {
        NimboSdk::LOG_MODE = false;
        NimboSdk::UserPropertyIsEnable = true;
        HttpApi::ResetCache();
        SdkClassRegistry::Unregister("Nimbo.QLMGoogleSdk");
        AppConfig::Reload();
    }

    static void UseChannel(AppChannel channel) {
        AppConfigAsset asset;
        asset.CHANNEL = channel;
        AppConfig::SetAsset(asset);
    }
    static void UseChannel(int value) { UseChannel(static_cast<AppChannel>(value)); }

    /// Steps frames (with real time passing) until `done`, up to `seconds` of wall time.
    bool RunUntil(const std::function<bool()>& done, double seconds = 10) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            harness.Step(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
};

}  // namespace Nimbo::test
