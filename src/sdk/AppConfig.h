#pragma once
// Read-only access to the app configuration. The asset "NimboVexaTool_AppConfig" is loaded once
// from the built-in resources (NimboVexaTool_AppConfig.asset, JSON) and kept for the run; a
// missing or unreadable asset is logged and the defaults apply.

#include <memory>

#include "sdk/AppConfigAsset.h"

namespace Nimbo {

class AppConfig {
public:
    /// The loaded asset (loaded on first use).
    static const AppConfigAsset& Asset();
    static AppChannel CHANNEL() { return Asset().CHANNEL; }
    static const std::string& VERSION() { return Asset().VERSION; }
    static BuildType BUILD_TYPE() { return Asset().BUILD_TYPE; }
    static const std::string& BUILD_DATE_TIME() { return Asset().BUILD_DATE_TIME; }

    /// Replaces the loaded asset (tests, tools); the next read sees it.
    static void SetAsset(const AppConfigAsset& asset);
    /// Forgets the loaded asset; the next read loads the resource again.
    static void Reload();
};

}  // namespace Nimbo
