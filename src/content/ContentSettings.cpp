/*
 * Reads the environment again at every call, so nothing is cached, and treats a variable set to an
 * empty text like one that is not set.
 */
#include "content/ContentSettings.h"

#include <cstdlib>

namespace nl {
namespace {

std::string Env(const char* name, const std::string& fallback) {
    const char* v = std::getenv(name);
    return (v && *v) ? std::string(v) : fallback;
}

// Lets a caller append "/" and a name without doubling the slash: "data//" becomes "data". A lone
// "/" is kept, since stripping it would leave no path.
std::string WithoutTrailingSlash(std::string s) {
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

}  // namespace

std::string ContentSettings::AssetBundleServerUrl() {
    return WithoutTrailingSlash(Env("NL_AB_SERVER_URL", "http://127.0.0.1:8000"));
}

std::string ContentSettings::AssetBundlePlatform() { return Env("NL_AB_PLATFORM", "Android"); }

std::string ContentSettings::TimeSourceUrl() { return Env("NL_TIME_SOURCE_URL", "https://www.google.com"); }

// NL_DATA_DIR wins over the fallback worked out here. With neither XDG_DATA_HOME nor HOME set, the
// fallback is relative to the working directory.
std::string ContentSettings::PersistentDataPath() {
    std::string fallback;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        fallback = std::string(xdg) + "/nitroloop";
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        fallback = std::string(home) + "/.local/share/nitroloop";
    } else {
        fallback = "nitroloop-data";
    }
    return WithoutTrailingSlash(Env("NL_DATA_DIR", fallback));
}

std::string ContentSettings::StreamingAssetsPath() {
    return WithoutTrailingSlash(Env("NL_STREAMING_ASSETS_DIR", "content/StreamingAssets"));
}

}  // namespace nl
