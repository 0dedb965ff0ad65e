#pragma once
// The default gift-result receiver: writes the outcome to the engine log, nothing else.

#include "sdk/BaskSdkListener.h"

namespace Nimbo {

class NimboSdkGiftResult : public IGiftResult {
public:
    void OnGiftResult(bool success, int count, const std::string& productName) override;
};

}  // namespace Nimbo
