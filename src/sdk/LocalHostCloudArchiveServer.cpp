/*
 * Keeps versioned archive items in memory and mirrors the whole map into one preference string.
 * Reads and writes first call Load, which parses the string once; SetData then changes the map,
 * and Store rewrites and flushes all of it. StartServer forces a fresh read and copies the result
 * to Cache. The fail callbacks are never called: an unknown key is an ordinary answer.
 */
#include "sdk/LocalHostCloudArchiveServer.h"

#include <nlohmann/json.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/prefs/PrefStore.h"
#include "sdk/NimboSdk.h"

namespace Nimbo {

LocalHostCloudArchiveServer* LocalHostCloudArchiveServer::Instance() {
    if (!instance_) {
        nl::GameObject* go = nl::GameObject::Create("LocalHostCloudArchiveServer");
        nl::DontDestroyOnLoad(go);
        instance_ = go->AddComponent<LocalHostCloudArchiveServer>();
    }
    return instance_;
}

void LocalHostCloudArchiveServer::OnDestroy() {
    // Lets Instance build a new object after this one is destroyed, without clearing a pointer to
    // another instance.
    if (instance_ == this) instance_ = nullptr;
}

void LocalHostCloudArchiveServer::StartServer(float autoSyncTime) {
    // Load returns early once loaded, so the flag is reset to read the store again.
    loaded_ = false;
    Load();
    Cache = Cloud;
    AutoSyncTime = autoSyncTime < 1 ? 5 : autoSyncTime;
    running_ = true;
}

void LocalHostCloudArchiveServer::Load() {
    if (loaded_) return;
    loaded_ = true;
    Cloud.clear();
    const std::string text = nl::PrefStore::GetString(kPrefsKey, "");
    if (text.empty()) return;
    try {
        nlohmann::json j = nlohmann::json::parse(text);
        if (!j.is_object()) throw std::runtime_error("not a JSON object");
        for (const auto& [key, v] : j.items()) {
            Item item;
            // A non-object entry or a field of the wrong type throws here, and the handler then
            // empties the whole map, not just this entry.
            item.Key = v.value("Key", key);
            item.Version = v.value("Version", int64_t{0});
            item.Content = v.value("Content", std::string());
            Cloud[key] = std::move(item);
        }
    } catch (const std::exception& e) {
        nl::Log::Warning(std::string("[LocalHostCloudArchiveServer] the stored archive does not parse (") + e.what() +
                         "); it is kept under " + kPrefsKey + ".damaged and the archive starts empty");
        nl::PrefStore::SetString(std::string(kPrefsKey) + ".damaged", text);
        nl::PrefStore::Save();
        Cloud.clear();
    }
}

void LocalHostCloudArchiveServer::Store() {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (const auto& [key, item] : Cloud) j[key] = {{"Key", item.Key}, {"Version", item.Version}, {"Content", item.Content}};
    // The replace handler turns invalid UTF-8 into the replacement character; the default handler
    // would throw and the write would be lost.
    nl::PrefStore::SetString(kPrefsKey, j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    nl::PrefStore::Save();
}

void LocalHostCloudArchiveServer::GetKeys(std::function<void(const CloudArchiveGetKeysResult&)> success, ActionString) {
    Load();
    CloudArchiveGetKeysResult r;
    for (const auto& [key, item] : Cloud) r.KeyVersion.push_back({key, item.Version});
    Invoke(success, r);
}

void LocalHostCloudArchiveServer::GetData(const std::string& key, std::function<void(const CloudArchiveGetDateResult&)> success,
                                          ActionString) {
    Load();
    auto it = Cloud.find(key);
    if (it == Cloud.end()) return Invoke(success, CloudArchiveGetDateResult{key, 0, ""});
    Invoke(success, CloudArchiveGetDateResult{key, it->second.Version, it->second.Content});
}

void LocalHostCloudArchiveServer::SetData(const std::string& key, int64_t version, const std::string& content) {
    Load();
    Cloud[key] = Item{key, version, content};
    Store();
}

void LocalHostCloudArchiveServer::UploadSync() {
    // Loading first matters: storing a map that was not loaded yet would overwrite the saved
    // archive with an empty one.
    Load();
    Store();
}

}  // namespace Nimbo
