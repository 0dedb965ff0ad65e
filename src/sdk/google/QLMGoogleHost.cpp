/*
 * Holds the two host objects behind one mutex and hands out shared pointers, so an object a caller
 * already holds stays alive when Install replaces it.
 */
#include "sdk/google/QLMGoogleHost.h"

#include <mutex>

namespace Nimbo {
namespace {

std::mutex hostMutex;
std::shared_ptr<VexaPlayerHost> activityHost;
std::shared_ptr<AdBridgeHost> adBridgeHost;

}  // namespace

void QLMGoogleHost::Install(std::shared_ptr<VexaPlayerHost> activity, std::shared_ptr<AdBridgeHost> adBridge) {
    // Both pointers change under one lock.
    std::lock_guard lock(hostMutex);
    activityHost = std::move(activity);
    adBridgeHost = std::move(adBridge);
}

std::shared_ptr<VexaPlayerHost> QLMGoogleHost::CurrentActivity() {
    std::lock_guard lock(hostMutex);
    return activityHost;
}

std::shared_ptr<AdBridgeHost> QLMGoogleHost::AdBridgeInstance() {
    std::lock_guard lock(hostMutex);
    return adBridgeHost;
}

}  // namespace Nimbo
