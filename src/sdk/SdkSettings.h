#pragma once
// Hosts the SDK layer talks to, read from the built-in resource "sdk_settings.json" and
// overridable by environment variables (tests point them at loopback servers):
//
//   NL_SDK_MINI_SERVER_HOST     mini-game content server (".../api/game_content/server_info")
//   NL_SDK_APP_USER_SERVER_HOST app user server            (".../inner/user/server_info")
//   NL_SDK_OLD_INFO_SERVER_HOST old info server            (".../info")
//   NL_SDK_TIME_SOURCES         overseas time sources, separated by ","; their "Date" header is read
//   NL_SDK_IP_GEO_HOST          IP-geolocation service     (".../json?ip=<ip>")
//   NL_RESOURCES_DIR            the built-in resources folder (default: content/Resources of the
//                               source tree when NL_SOURCE_DIR is set, else ./content/Resources)
//
// A host is a base URL such as "https://example.com" (no trailing "/").

#include <string>
#include <vector>

namespace Nimbo {

class SdkSettings {
public:
    /// Folder of the built-in resources (no trailing "/").
    static std::string ResourcesDir();
    /// The built-in resource folder the game found beside its executable or content; used unless
    /// NL_RESOURCES_DIR says otherwise ("" forgets it).
    static void SetResourcesDir(const std::string& dir);
    /// Reads a built-in resource file by its path below ResourcesDir (e.g. "NimboVexaTool_AppConfig.json");
    /// false when it is missing or unreadable.
    static bool ReadResource(const std::string& relativePath, std::string& text);

    /// Base URL of the mini-game content server.
    static std::string MiniServerHost();
    /// Base URL of the app user server.
    static std::string AppUserServerHost();
    /// Base URL of the old info server.
    static std::string OldInfoServerHost();
    /// The four (or however many are set) overseas sites whose root page's "Date" header is the time.
    static std::vector<std::string> TimeSources();
    /// Base URL of the IP-geolocation service.
    static std::string IpGeoHost();

    /// Forgets the cached settings file (tests that change the environment).
    static void Reload();
};

}  // namespace Nimbo
