#pragma once
// The cloud archive requests the Google channel queues until the archive is loaded.

#include <cstdint>
#include <functional>
#include <string>

#include "sdk/SdkCallbacks.h"
#include "sdk/SdkRecords.h"

namespace Nimbo {

struct QLMCloudArchiveGetKeys {
    std::function<void(const CloudArchiveGetKeysResult&)> CloudArchiveGetKeysSuccessAction;
    ActionString CloudArchiveGetKeysFailedAction;
};

struct QLMCloudArchiveGetData {
    std::string DataKey;
    std::function<void(const CloudArchiveGetDateResult&)> CloudArchiveGetDataSuccessAction;
    ActionString CloudArchiveGetDataFailedAction;
};

struct QLMCloudArchiveSetData {
    int64_t Version = 0;
    std::string Key;
    std::string Content;
};

}  // namespace Nimbo
