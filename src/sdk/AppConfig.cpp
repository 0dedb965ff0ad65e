/*
 * Holds one configuration object behind a mutex: the first read loads it, SetAsset replaces it,
 * and Reload drops it so that the next read loads again.
 */
#include "sdk/AppConfig.h"

#include <mutex>
#include <optional>

#include "platform/core/Log.h"
#include "sdk/SdkSettings.h"

namespace Nimbo {
namespace {

std::mutex assetMutex;
std::shared_ptr<AppConfigAsset> asset;

std::shared_ptr<AppConfigAsset> Load() {
    auto loaded = std::make_shared<AppConfigAsset>();
    std::string text;
    if (!SdkSettings::ReadResource("NimboVexaTool_AppConfig.asset", text)) {
        nl::Log::Warning("AppConfig: resource NimboVexaTool_AppConfig not found in " + SdkSettings::ResourcesDir() +
                     "; using the defaults");
        // These defaults are kept like a loaded asset, so the resource is not looked for again
        // until Reload.
        return loaded;
    }
    std::string error;
    // False means the text was unusable as a whole; true with a message means only the named
    // fields were refused.
    if (!AppConfigAsset::FromJson(text, *loaded, error))
        nl::Log::Error("AppConfig: NimboVexaTool_AppConfig is damaged (" + error + "); using the defaults");
    else if (!error.empty())
        nl::Log::Warning("AppConfig: NimboVexaTool_AppConfig: " + error + "; those fields keep their defaults");
    return loaded;
}

}  // namespace

const AppConfigAsset& AppConfig::Asset() {
    std::lock_guard lock(assetMutex);
    if (!asset) asset = Load();
    // The reference outlives the lock but not the object: do not hold it across SetAsset or
    // Reload.
    return *asset;
}

void AppConfig::SetAsset(const AppConfigAsset& value) {
    std::lock_guard lock(assetMutex);
    asset = std::make_shared<AppConfigAsset>(value);
}

void AppConfig::Reload() {
    std::lock_guard lock(assetMutex);
    asset.reset();
}

}  // namespace Nimbo
