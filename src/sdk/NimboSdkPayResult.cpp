/*
 * Logs one debug line per payment outcome: the product id alone on success, joined by the failure
 * code and message otherwise. The order id is ignored.
 */
#include "sdk/NimboSdkPayResult.h"

#include "platform/core/Log.h"

namespace Nimbo {

void NimboSdkPayResult::OnPayResult(bool success, const std::string& productId, const std::string&,
                                    const std::string& failedCode, const std::string& failedMsg) {
    if (success)
        nl::Log::Debug("支付成功：" + productId);
    else
        nl::Log::Debug("支付失败，productId=" + productId + "，failedCode=" + failedCode + "，failedMsg=" + failedMsg);
}

}  // namespace Nimbo
