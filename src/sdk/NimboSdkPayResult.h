#pragma once
// The default pay-result receiver: writes the outcome to the engine log, nothing else.

#include "sdk/BaskSdkListener.h"

namespace Nimbo {

class NimboSdkPayResult : public IPayResult {
public:
    void OnPayResult(bool success, const std::string& productId, const std::string& orderId,
                     const std::string& failedCode, const std::string& failedMsg) override;
};

}  // namespace Nimbo
