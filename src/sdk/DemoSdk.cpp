/*
 * Answers initialisation and both sign-ins with instant success: each method logs, then runs
 * success before it returns, so callers must be ready for the callback during the call itself.
 */
#include "sdk/DemoSdk.h"

#include "sdk/NimboSdk.h"

namespace Nimbo {

void DemoSdk::InitSdk(Action success, Action) {
    NimboSdk::Log("[DEMO_SDK] InitSdk 直接成功");
    Invoke(success);
}

void DemoSdk::LoginGoogle(std::function<void(const std::string&, const std::string&)> success, Action) {
    NimboSdk::Log("[DEMO_SDK] Login 直接成功");
    Invoke(success, std::string(kPlaceholderUserId), std::string(kPlaceholderUserName));
}

void DemoSdk::Login(Action success, Action) {
    NimboSdk::Log("[DEMO_SDK] Login 直接成功");
    Invoke(success);
}

}  // namespace Nimbo
