#pragma once
// The Google channel's handle on the host activity. Every call writes
// "[AndroidVexaPlayerInstance] Call methodName:<name>" (or "CallReturn methodName:" for calls with
// a result) through the SDK log, then calls the host. An error the host raises reaches the caller.
// Without an installed host (a build that forgot to install one) each call writes an error line
// and answers "none" / false.

#include <memory>
#include <optional>
#include <string>

#include "sdk/google/VexaPlayerHost.h"

namespace Nimbo {

class AndroidVexaPlayerInstance {
public:
    explicit AndroidVexaPlayerInstance(std::shared_ptr<VexaPlayerHost> activity);

    void login();
    void pay(const std::string& payJson);
    void reqProductInfo();
    std::optional<std::string> getProductInfo();
    void reqSubStatus();
    std::optional<std::string> getAllSubInfo();
    void showReviewAlert();
    void startAppStore(const std::string& packageId);
    void track(const std::string& eventJson);
    void trackUserSet(const std::string& propertyJson);
    std::optional<std::string> getNetworkType();
    void reqRemoteConfig();
    void skipSub();
    void openWifiSettings();
    void openPhoneSettings();
    void loadSnapshot();
    void saveSnapshot(const std::string& archiveJson);
    void showPrivacyOptions();
    bool isEURegion();
    std::optional<std::string> getDeviceInfo();
    void phoneVibrate(const std::string& type);
    void requestAssetDelivery(const std::string& packName);
    std::optional<std::string> getAssetPath(const std::string& packName);
    void removePack(const std::string& packName);
    void cancelPack(const std::string& packName);

private:
    /// Logs the call; the host, or nullptr (with an error line) when none is installed.
    VexaPlayerHost* Call(const char* method, bool returns);
    std::shared_ptr<VexaPlayerHost> activity_;
};

}  // namespace Nimbo
