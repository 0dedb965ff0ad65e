#pragma once
// The desktop build's host activity: what the phone's host does, done with files in the data
// folder, answering only through the host messages, as the phone does.
//
//   sign-in          a local profile, desktop_profile.json (made on first sign-in)
//   payments         always succeed, with a generated order id
//   products         the shipped list Resources/desktop_host/products.json; no subscriptions
//   analytics        every event and user property appended to analytics.jsonl
//   remote config    remote_config.json as it stands; no file, no answer (the game's time-out applies)
//   cloud save slot  cloud_save.json (replaced whole on every save)
//   asset packs      copied from <packs folder>/<pack name> (default: the data folder's asset_packs/)
//   store, review, privacy, settings pages, vibration: a log line (nothing to open on a desktop)

#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "sdk/google/VexaPlayerHost.h"

namespace Nimbo {

class DesktopVexaPlayer : public VexaPlayerHost {
public:
    /// `dataDir`: the game's data folder; `packsDir`: where asset packs are found ("" = dataDir/asset_packs).
    DesktopVexaPlayer(std::string dataDir, std::string packsDir = "");

    void login() override;
    void pay(const std::string& payJson) override;
    void reqProductInfo() override;
    std::optional<std::string> getProductInfo() override;
    void reqSubStatus() override;
    std::optional<std::string> getAllSubInfo() override;
    void showReviewAlert() override;
    void startAppStore(const std::string& packageId) override;
    void track(const std::string& eventJson) override;
    void trackUserSet(const std::string& propertyJson) override;
    std::optional<std::string> getNetworkType() override;
    void reqRemoteConfig() override;
    void skipSub() override;
    void openWifiSettings() override;
    void openPhoneSettings() override;
    void loadSnapshot() override;
    void saveSnapshot(const std::string& archiveJson) override;
    void showPrivacyOptions() override;
    bool isEURegion() override;
    std::optional<std::string> getDeviceInfo() override;
    void phoneVibrate(const std::string& type) override;
    void requestAssetDelivery(const std::string& packName) override;
    std::optional<std::string> getAssetPath(const std::string& packName) override;
    void removePack(const std::string& packName) override;
    void cancelPack(const std::string& packName) override;

    /// A pack name the host accepts: letters, digits, '_', '-' and '.', not "." or "..".
    static bool IsPackName(const std::string& packName);

private:
    std::string dataDir_;
    std::string packsDir_;
    std::string products_;  ///< the products of the last reqProductInfo
    std::mutex packsMutex_;
    std::set<std::string> deliveredPacks_;
};

}  // namespace Nimbo
