#pragma once
// The cloud archive kept on the device, for channels without a cloud archive of their own (and
// the channels without a binding). A singleton scene object that survives scene changes; its items
// live in the preference store under one key as a JSON object key → {"Key","Version","Content"}.
// Every write is in the store (flushed) before SetData returns. A missing key reads as version 0
// and "". A stored text that does not parse is logged, kept under the same key + ".damaged", and
// the archive starts empty.

#include <cstdint>
#include <map>
#include <string>

#include "platform/core/Component.h"
#include "sdk/CloudArchiveServer.h"

namespace Nimbo {

class LocalHostCloudArchiveServer : public nl::Behaviour, public CloudArchiveServer {
public:
    static constexpr const char* kPrefsKey = "NIMBO_SDK_KEY_LOCAL_HOST_CLOUD_ARCHIVE_SERVER_PLAYER_PREFS_KEY";

    struct Item {
        std::string Key;
        int64_t Version = 0;
        std::string Content;
    };

    /// The singleton, created on first use.
    static LocalHostCloudArchiveServer* Instance();

    /// Loads the archive from the store and marks the server running (`autoSyncTime` below 1 becomes 5).
    void StartServer(float autoSyncTime);
    void Start(float syncIntervalSeconds) override { StartServer(syncIntervalSeconds); }
    using nl::Behaviour::Start;  // the engine's start callback stays visible beside the server's
    void GetKeys(std::function<void(const CloudArchiveGetKeysResult&)> success, ActionString fail) override;
    void GetData(const std::string& key, std::function<void(const CloudArchiveGetDateResult&)> success,
                 ActionString fail) override;
    void SetData(const std::string& key, int64_t version, const std::string& content) override;
    void UploadSync() override;

    bool running() const { return running_; }
    float AutoSyncTime = 30;
    std::map<std::string, Item> Cloud;
    std::map<std::string, Item> Cache;

    void OnDestroy() override;

private:
    void Load();
    void Store();
    bool running_ = false;
    bool loaded_ = false;
    static inline LocalHostCloudArchiveServer* instance_ = nullptr;
};

}  // namespace Nimbo
