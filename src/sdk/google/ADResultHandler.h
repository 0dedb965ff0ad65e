#pragma once
// The events of one kind of advert (banner, video, inters, big native, float icon) that game code
// may subscribe to. Each Invoke* writes the handler's name and the event through the SDK log, then
// raises the event.

#include <string>

#include "sdk/SdkCallbacks.h"

namespace Nimbo {

class ADResultHandler {
public:
    explicit ADResultHandler(std::string name) : name_(std::move(name)) {}

    SdkEvent<> OnShowSuccess, OnShowFail, OnAdClicked, OnAdClosed;

    void InvokeOnShowSuccess();
    void InvokeOnShowFail();
    void InvokeOnAdClicked();
    void InvokeOnAdClosed();
    const std::string& name() const { return name_; }

private:
    std::string name_;
};

}  // namespace Nimbo
