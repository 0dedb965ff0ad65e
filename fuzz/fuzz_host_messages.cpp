// The host's callback messages to "(unsdk_callback)": OnLoginSuc, OnPaySuc, OnAdResult, ... with
// their JSON text. The first byte picks the message.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "sdk/google/QLMGoogleCallback.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Built once and kept for all inputs, so any state the receiver holds carries over from one
    // message to the next. The handlers do nothing, which leaves the receiver's own message
    // handling under test.
    static Nimbo::QLMGoogleCallback* receiver = [] {
        nl::Log::SetEcho(false);
        auto* cb = nl::GameObject::Create(Nimbo::QLMGoogleCallback::kObjectName)->AddComponent<Nimbo::QLMGoogleCallback>();
        cb->Initialize([](const auto&) {}, [](const auto&) {}, [](const auto&) {}, [](const auto&) {}, [](const auto&) {},
                       [](const std::string&) {}, [](bool) {}, [](bool) {}, [](const std::string&, const std::string&) {});
        return cb;
    }();
    // The modulus below must equal the number of names here, nine; a first byte of 10 picks index
    // 1, OnLoginGoogleSuc.
    static const char* const methods[] = {"OnLoginSuc", "OnLoginGoogleSuc", "OnPaySuc",       "OnAdResult", "OnGameResult",
                                          "OnRemoteResult", "OnSubResult", "OnProductResult", "OnPadResult"};
    // Without a first byte there is no message to pick, and size - 1 would wrap.
    if (size == 0) return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    receiver->ReceiveHostMessage(methods[data[0] % 9], text);
    return 0;
}
