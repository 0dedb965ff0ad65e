#pragma once
// The pay and gift result receivers handed to every channel implementation.

#include <memory>
#include <string>

#include "sdk/NimboClass.h"

namespace Nimbo {

/// Receives the outcome of a payment.
class IPayResult : public virtual NimboClass {
public:
    virtual ~IPayResult() = default;
    virtual void OnPayResult(bool success, const std::string& productId, const std::string& orderId,
                             const std::string& failedCode, const std::string& failedMsg) = 0;
};

/// Receives the outcome of a gift-code exchange.
class IGiftResult : public virtual NimboClass {
public:
    virtual ~IGiftResult() = default;
    virtual void OnGiftResult(bool success, int count, const std::string& productName) = 0;
};

class BaskSdkListener {
public:
    BaskSdkListener(std::unique_ptr<IPayResult> payResult, std::unique_ptr<IGiftResult> giftResult)
        : _payResult(std::move(payResult)), _giftResult(std::move(giftResult)) {}

    /// Forwards to the pay receiver when one is set.
    void InvokeOnPayResult(bool success, const std::string& productId, const std::string& orderId,
                           const std::string& failedCode, const std::string& failedMsg) {
        if (_payResult) _payResult->OnPayResult(success, productId, orderId, failedCode, failedMsg);
    }
    /// Forwards to the gift receiver when one is set.
    void InvokeOnGiftResult(bool success, int count, const std::string& productName) {
        if (_giftResult) _giftResult->OnGiftResult(success, count, productName);
    }
    IPayResult* payResult() const { return _payResult.get(); }
    IGiftResult* giftResult() const { return _giftResult.get(); }

private:
    std::unique_ptr<IPayResult> _payResult;
    std::unique_ptr<IGiftResult> _giftResult;
};

}  // namespace Nimbo
