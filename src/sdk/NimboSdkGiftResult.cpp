/*
 * Turns a gift-code outcome into one debug log line; success picks only the wording, count and
 * product name appear either way.
 */
#include "sdk/NimboSdkGiftResult.h"

#include "platform/core/Log.h"
#include "sdk/SdkText.h"

namespace Nimbo {

void NimboSdkGiftResult::OnGiftResult(bool success, int count, const std::string& productName) {
    nl::Log::Debug(SdkText::Format(success ? "兑换成功,count={0}，productName={1}" : "兑换失败,count={0}，productName={1}",
                                  {std::to_string(count), productName}));
}

}  // namespace Nimbo
