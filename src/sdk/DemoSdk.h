#pragma once
// The channel implementation bound when the configured channel has no binding: sign-in succeeds
// at once, everything else keeps the defaults.

#include "sdk/BaseSdk.h"

namespace Nimbo {

class DemoSdk : public BaseSdk {
public:
    /// Placeholder identity handed out by the sign-in of DemoSdk and NimboTestSdk.
    static constexpr const char* kPlaceholderUserId = "nimbo_demo_user";
    static constexpr const char* kPlaceholderUserName = "Nimbo Player";

    void InitSdk(Action success, Action fail) override;
    void LoginGoogle(std::function<void(const std::string&, const std::string&)> success, Action fail) override;
    void Login(Action success, Action fail) override;

protected:
    void OnCreate() override {}
};

}  // namespace Nimbo
