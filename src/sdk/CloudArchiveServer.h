#pragma once
// The on-device cloud archive used by channels without a cloud archive of their own. The local
// archive server registers its singleton accessor here when it is built into the program.

#include <cstdint>
#include <functional>
#include <string>

#include "sdk/SdkCallbacks.h"
#include "sdk/SdkRecords.h"

namespace Nimbo {

class CloudArchiveServer {
public:
    virtual ~CloudArchiveServer() = default;
    /// Starts the server with an automatic sync every `syncIntervalSeconds`.
    virtual void Start(float syncIntervalSeconds) = 0;
    virtual void GetKeys(std::function<void(const CloudArchiveGetKeysResult&)> success, ActionString fail) = 0;
    virtual void GetData(const std::string& key, std::function<void(const CloudArchiveGetDateResult&)> success,
                         ActionString fail) = 0;
    virtual void SetData(const std::string& key, int64_t version, const std::string& content) = 0;
    virtual void UploadSync() = 0;

    /// The accessor of the local archive server's singleton (empty while none is built in).
    static inline std::function<CloudArchiveServer*()> LocalHostProvider;
};

}  // namespace Nimbo
