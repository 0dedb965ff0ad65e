/*
 * Each method logs first and raises the event second, so the log line is there before a subscriber
 * runs, even if that subscriber throws.
 */
#include "sdk/google/ADResultHandler.h"

#include "sdk/NimboSdk.h"

namespace Nimbo {

void ADResultHandler::InvokeOnShowSuccess() {
    NimboSdk::Log(name_ + " OnShowSuccess");
    OnShowSuccess.Invoke();
}
void ADResultHandler::InvokeOnShowFail() {
    NimboSdk::Log(name_ + " OnShowFail");
    OnShowFail.Invoke();
}
void ADResultHandler::InvokeOnAdClicked() {
    NimboSdk::Log(name_ + " OnAdClicked");
    OnAdClicked.Invoke();
}
void ADResultHandler::InvokeOnAdClosed() {
    NimboSdk::Log(name_ + " OnAdClosed");
    OnAdClosed.Invoke();
}

}  // namespace Nimbo
