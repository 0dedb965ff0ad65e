#pragma once
// The host activity on a phone: every VexaPlayerHost call becomes a call of the same-named Java
// method on the app's current activity (texts are java.lang.String, flags boolean). A Java
// exception raised by the host comes back as nl::JavaError, which reaches the caller, as the
// channel expects of the host activity.

#include <memory>

#include "platform/android/JavaObject.h"
#include "sdk/google/VexaPlayerHost.h"

namespace Nimbo {

class AndroidActivityHost : public VexaPlayerHost {
public:
    /// Wraps `activity` (not null).
    explicit AndroidActivityHost(std::unique_ptr<nl::JavaObject> activity);
    /// The host of the activity in EnginePlayer.currentActivity; null (logged) when the class,
    /// the field or the activity is not there.
    static std::shared_ptr<AndroidActivityHost> FromEnginePlayer();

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

private:
    std::unique_ptr<nl::JavaObject> activity_;
};

}  // namespace Nimbo
