/*
 * Simulates a channel whose operations succeed at once: callbacks run before the call returns, and
 * the fail and cancel callbacks are ignored. Payments instead report through SdkListener, with a
 * random order id made here.
 */
#include "sdk/NimboTestSdk.h"

#include <random>

#include "platform/core/Log.h"
#include "sdk/DemoSdk.h"
#include "sdk/SdkText.h"

namespace Nimbo {

void NimboTestSdk::OnCreate() {
    nl::Log::Debug("[NimboTestSdk] OnCreate...");
    nl::Log::Debug("[NimboTestSdk] OnCreate Done!");
}

void NimboTestSdk::InitSdk(Action success, Action) {
    nl::Log::Debug("[NimboTestSdk] InitSdk 成功！");
    Invoke(success);
}

void NimboTestSdk::LoginGoogle(std::function<void(const std::string&, const std::string&)> success, Action) {
    nl::Log::Debug("[NimboTestSdk] Login 成功！");
    Invoke(success, std::string(DemoSdk::kPlaceholderUserId), std::string(DemoSdk::kPlaceholderUserName));
}

void NimboTestSdk::Login(Action success, Action) { Invoke(success); }

void NimboTestSdk::ShowVideo(const std::string&, Action success, Action) {
    nl::Log::Debug("[NimboTestSdk] ShowVideo 成功！");
    Invoke(success);
}

bool NimboTestSdk::HasVideo() {
    nl::Log::Debug("[NimboTestSdk] HasVideo 返回true");
    return true;
}

void NimboTestSdk::Pay(int price, const std::string& productId, const std::string& productName, const std::string& productDesc) {
    nl::Log::Debug(SdkText::Format("[NimboTestSdk] Pay price:{0} productId:{1} productName:{2} productDesc:{3} 触发支付成功！",
                                  {std::to_string(price), productId, productName, productDesc}));
    // Without a listener the result is dropped after the log line. Each call gets a new order id,
    // so repeated purchases of one product can be told apart.
    if (SdkListener) SdkListener->InvokeOnPayResult(true, productId, NewGuid(), "", "");
}

bool NimboTestSdk::CanShareRecord() {
    nl::Log::Debug("[NimboTestSdk] CanShareRecord 返回true");
    return true;
}

void NimboTestSdk::ShareRecord(Action success, ActionString, Action, const std::string&, const std::vector<std::string>&) {
    nl::Log::Debug("[NimboTestSdk] ShareRecord 分享成功!");
    Invoke(success);
}

void NimboTestSdk::ShareApp(const std::string&, const std::string&, const std::string&, ActionBool result) {
    nl::Log::Debug("[NimboTestSdk] ShareApp 分享成功!");
    Invoke(result, true);
}

std::string NimboTestSdk::NewGuid() {
    // Seeded once, on the first call; later ids continue the same sequence.
    static std::mt19937_64 rng{std::random_device{}()};
    static constexpr char hex[] = "0123456789abcdef";
    std::uniform_int_distribution<int> nibble(0, 15);
    std::string out;
    for (int i = 0; i < 32; ++i) {
        // The index counts hex digits, not characters, so the dashes give groups of 8-4-4-4-12 and
        // a 36-character result.
        if (i == 8 || i == 12 || i == 16 || i == 20) out += '-';
        int v = nibble(rng);
        if (i == 12) v = 4;                  // version 4
        // Keeps the two low random bits and sets the top ones to binary 10, so the digit is 8, 9,
        // a or b: a draw of 7 gives 8 + 3 = 11, written b.
        if (i == 16) v = 8 + (v & 3);        // RFC 4122 variant
        out += hex[v];
    }
    return out;
}

}  // namespace Nimbo
