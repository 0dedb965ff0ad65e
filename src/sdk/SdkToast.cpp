/*
 * Forwards each toast to the NimboSdk instance and returns the id it gives.
 */
#include "sdk/SdkToast.h"

#include "sdk/NimboSdk.h"

namespace Nimbo {

int SdkToast::Toast(const std::string& text, bool blocksRaycasts, float duration) {
    return NimboSdk::Instance()->ShowToast(text, blocksRaycasts, duration);
}

}  // namespace Nimbo
