#pragma once
// Settings of the content and network services, read from the environment with their defaults
// kept here in one place (until the engine has a settings store):
//
//   NL_AB_SERVER_URL        content package server base URL      "http://127.0.0.1:8000"
//   NL_AB_PLATFORM          platform folder on that server        "Android"
//   NL_TIME_SOURCE_URL      web server whose "Date" header is read "https://www.google.com"
//   NL_DATA_DIR             persistent data folder                $XDG_DATA_HOME/nitroloop, else ~/.local/share/nitroloop
//   NL_STREAMING_ASSETS_DIR read-only packaged files              "content/StreamingAssets"

#include <string>

namespace nl {

class ContentSettings {
public:
    /// Base URL of the content package server (no trailing "/").
    static std::string AssetBundleServerUrl();
    /// Platform folder name on the package server.
    static std::string AssetBundlePlatform();
    /// URL polled by the network clock.
    static std::string TimeSourceUrl();
    /// The app's writable persistent data folder.
    static std::string PersistentDataPath();
    /// The app's read-only streaming-assets folder.
    static std::string StreamingAssetsPath();
};

}  // namespace nl
