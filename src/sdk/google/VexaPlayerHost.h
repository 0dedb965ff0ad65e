#pragma once
// The host activity of the Android app around the engine, as the Google channel calls it: sign-in,
// payment, analytics, remote configuration, cloud save slot, privacy, device, vibration and asset
// packs. Arguments are texts; "none" answers are empty optionals. Calls that start something
// return at once; the host answers later with a named message to "(unsdk_callback)"
// (HostMessages::Send), from whatever thread it likes.
//
// On a phone this is the activity reached through JNI; the desktop build plays the part itself
// (sdk/desktop/DesktopVexaPlayer).

#include <optional>
#include <string>

namespace Nimbo {

class VexaPlayerHost {
public:
    virtual ~VexaPlayerHost() = default;

    /// Starts a sign-in; answered by OnLoginSuc / OnLoginGoogleSuc.
    virtual void login() = 0;
    /// Starts a payment (JSON: productId, productName, productDesc, price, currency); answered by OnPaySuc.
    virtual void pay(const std::string& payJson) = 0;
    /// Fetches the store's products; answered by OnProductResult "true"/"false".
    virtual void reqProductInfo() = 0;
    /// JSON array of the products fetched by the last request.
    virtual std::optional<std::string> getProductInfo() = 0;
    /// Fetches the subscription states; answered by OnSubResult "true"/"false".
    virtual void reqSubStatus() = 0;
    /// JSON object: product id → {productId, expireTime (s since 1970 UTC), expireVaild}.
    virtual std::optional<std::string> getAllSubInfo() = 0;
    virtual void showReviewAlert() = 0;
    /// Opens the store page of `packageId` ("" for this app).
    virtual void startAppStore(const std::string& packageId) = 0;
    /// Records an event (JSON: eventName, data, level).
    virtual void track(const std::string& eventJson) = 0;
    /// Sets user properties (JSON object).
    virtual void trackUserSet(const std::string& propertyJson) = 0;
    /// "WIFI", "5G", "4G", "3G", "2G", "NO" or "UNKNOWN", in any case.
    virtual std::optional<std::string> getNetworkType() = 0;
    /// Fetches the remote configuration; answered by OnRemoteResult (or not at all).
    virtual void reqRemoteConfig() = 0;
    virtual void skipSub() = 0;
    virtual void openWifiSettings() = 0;
    virtual void openPhoneSettings() = 0;
    /// Reads the cloud save slot; answered by OnGameResult type 2.
    virtual void loadSnapshot() = 0;
    /// Writes the cloud save slot; answered by OnGameResult type 1.
    virtual void saveSnapshot(const std::string& archiveJson) = 0;
    virtual void showPrivacyOptions() = 0;
    /// Whether the player is in a region that needs the privacy form.
    virtual bool isEURegion() = 0;
    /// JSON object with the key "gaid".
    virtual std::optional<std::string> getDeviceInfo() = 0;
    /// Vibrates; `type` is passed through from the game.
    virtual void phoneVibrate(const std::string& type) = 0;
    /// Starts delivering an asset pack; answered by OnPadResult, possibly several times.
    virtual void requestAssetDelivery(const std::string& packName) = 0;
    /// Folder of a delivered pack, or none.
    virtual std::optional<std::string> getAssetPath(const std::string& packName) = 0;
    virtual void removePack(const std::string& packName) = 0;
    virtual void cancelPack(const std::string& packName) = 0;
};

}  // namespace Nimbo
