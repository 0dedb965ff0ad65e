/*
 * Finds the SDK's hosts, time sources and built-in files. For a host, a non-empty environment
 * variable wins, then a string in sdk_settings.json, then an empty string. The JSON is parsed on
 * first need and shared by later lookups until SetResourcesDir or Reload drops it, while
 * environment variables are read again on every lookup. The folder the JSON comes from is itself
 * resolved through ResourcesDir.
 */
#include "sdk/SdkSettings.h"

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/ContentFiles.h"
#include "platform/core/Log.h"

namespace Nimbo {
namespace {

std::mutex settingsMutex;
std::optional<nlohmann::json> settingsFile;
std::mutex resourcesMutex;  // apart from settingsMutex: reading the settings file asks for the folder
std::string resourcesDir;   // set by the game at start

// Unset and set-but-empty variables both give "", so callers treat an empty variable as no
// override.
std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

std::string WithoutTrailingSlash(std::string s) {
    while (!s.empty() && s.back() == '/') s.pop_back();
    return s;
}

const nlohmann::json& File() {
    std::lock_guard lock(settingsMutex);
    if (!settingsFile) {
        std::string text;
        // Stored before reading, so a missing or malformed file leaves an empty object behind:
        // lookups find no key, and the message is logged once per load rather than on each lookup.
        settingsFile = nlohmann::json::object();
        if (!SdkSettings::ReadResource("sdk_settings.json", text)) {
            nl::Log::Warning("SdkSettings: sdk_settings.json not found in " + SdkSettings::ResourcesDir() +
                         "; network lookups of the SDK have no hosts");
        } else {
            // With exceptions off, bad JSON yields a discarded value, which is not an object and
            // so ends in the error branch.
            auto parsed = nlohmann::json::parse(text, nullptr, false);
            if (parsed.is_object())
                settingsFile = std::move(parsed);
            else
                nl::Log::Error("SdkSettings: sdk_settings.json is not a JSON object; ignored");
        }
    }
    return *settingsFile;
}

std::string Setting(const char* env, const char* key) {
    std::string v = Env(env);
    if (!v.empty()) return WithoutTrailingSlash(v);
    const auto& f = File();
    auto it = f.find(key);
    // A value of another type, such as a number, counts as missing.
    if (it != f.end() && it->is_string()) return WithoutTrailingSlash(it->get<std::string>());
    return "";
}

}  // namespace

// The two locks are taken one after the other, never nested: File holds settingsMutex while
// ResourcesDir takes resourcesMutex, so nesting them the other way round here could deadlock.
void SdkSettings::SetResourcesDir(const std::string& dir) {
    {
        std::lock_guard lock(resourcesMutex);
        resourcesDir = WithoutTrailingSlash(dir);
    }
    std::lock_guard lock(settingsMutex);
    // The new folder may hold a different settings file, so the next lookup must read again.
    settingsFile.reset();
}

std::string SdkSettings::ResourcesDir() {
    std::string dir = Env("NL_RESOURCES_DIR");
    if (!dir.empty()) return WithoutTrailingSlash(dir);
    {
        std::lock_guard lock(resourcesMutex);
        if (!resourcesDir.empty()) return resourcesDir;
    }
    std::string src = Env("NL_SOURCE_DIR");
    if (!src.empty()) return WithoutTrailingSlash(src) + "/content/Resources";
    return "content/Resources";
}

bool SdkSettings::ReadResource(const std::string& relativePath, std::string& text) {
    std::string error;
    return nl::ContentFiles::Read(ResourcesDir() + "/" + relativePath, text, error);
}

std::string SdkSettings::MiniServerHost() { return Setting("NL_SDK_MINI_SERVER_HOST", "miniServerHost"); }
std::string SdkSettings::AppUserServerHost() { return Setting("NL_SDK_APP_USER_SERVER_HOST", "appUserServerHost"); }
std::string SdkSettings::OldInfoServerHost() { return Setting("NL_SDK_OLD_INFO_SERVER_HOST", "oldInfoServerHost"); }
std::string SdkSettings::IpGeoHost() { return Setting("NL_SDK_IP_GEO_HOST", "ipGeoHost"); }

std::vector<std::string> SdkSettings::TimeSources() {
    std::vector<std::string> out;
    std::string env = Env("NL_SDK_TIME_SOURCES");
    if (!env.empty()) {
        std::stringstream s(env);
        // "a,,b/" gives "a" and "b"; spaces around an item are kept.
        for (std::string item; std::getline(s, item, ',');)
            if (!item.empty()) out.push_back(WithoutTrailingSlash(item));
        // The variable replaces the file's list instead of adding to it; even "," alone gives an
        // empty list without consulting the file.
        return out;
    }
    const auto& f = File();
    auto it = f.find("timeSources");
    if (it != f.end() && it->is_array())
        for (const auto& v : *it)
            if (v.is_string()) out.push_back(WithoutTrailingSlash(v.get<std::string>()));
    return out;
}

void SdkSettings::Reload() {
    std::lock_guard lock(settingsMutex);
    settingsFile.reset();
}

}  // namespace Nimbo
