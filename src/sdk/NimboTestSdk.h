#pragma once
// The Test channel: everything it overrides succeeds at once (adverts reward, payments succeed).

#include "sdk/BaseSdk.h"

namespace Nimbo {

class NimboTestSdk : public BaseSdk {
public:
    void InitSdk(Action success, Action fail) override;
    void LoginGoogle(std::function<void(const std::string&, const std::string&)> success, Action fail) override;
    void Login(Action success, Action fail) override;
    void ShowVideo(const std::string& sceneName, Action success, Action fail) override;
    bool HasVideo() override;
    /// Reports success through the pay receiver with a new random order id (lower-case GUID).
    void Pay(int price, const std::string& productId, const std::string& productName, const std::string& productDesc) override;
    bool CanShareRecord() override;
    void ShareRecord(Action success, ActionString fail, Action cancel, const std::string& title,
                     const std::vector<std::string>& topics) override;
    void ShareApp(const std::string& title, const std::string& imageUrl, const std::string& imageUrlId, ActionBool result) override;

    /// A new random GUID, lower-case 8-4-4-4-12 hexadecimal.
    static std::string NewGuid();

protected:
    void OnCreate() override;
};

}  // namespace Nimbo
