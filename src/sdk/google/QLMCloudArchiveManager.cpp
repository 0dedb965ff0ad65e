/*
 * Queues archive reads and writes around a single in-memory document. With the document present, a
 * read is answered at once; without it, the read is queued and the host is asked to load.
 * LoadComplete then takes the new document, merges the kept writes into it, uploads it and finally
 * answers the queued reads. That order lets readers see their own earlier writes.
 */
#include "sdk/google/QLMCloudArchiveManager.h"

#include <stdexcept>

#include "sdk/NimboSdk.h"
#include "sdk/SdkText.h"

namespace Nimbo {
namespace {

void L(const std::string& text) { NimboSdk::Log("[QLMGoogleSdk] " + text); }

}  // namespace

QLMCloudArchiveManager::QLMCloudArchiveManager(std::function<void()> loadMethod, std::function<void(const std::string&)> uploadMethod)
    : LoadMethod(std::move(loadMethod)), UploadMethod(std::move(uploadMethod)) {}

void QLMCloudArchiveManager::GetKeys(std::optional<QLMCloudArchiveGetKeys> request) {
    if (!request) return;
    // Queued before the host is asked, so an answer given inside LoadMethod already finds this
    // request.
    _archiveGetKeysList.push_back(std::move(*request));
    if (_cloudArchive)
        Dispatch(true, "");
    else
        Invoke(LoadMethod);
}

void QLMCloudArchiveManager::GetData(std::optional<QLMCloudArchiveGetData> request) {
    if (!request) return;
    _archiveGetDataList.push_back(std::move(*request));
    if (_cloudArchive)
        Dispatch(true, "");
    else
        Invoke(LoadMethod);
}

// An absent request adds no write but still merges and uploads.
void QLMCloudArchiveManager::SetData(std::optional<QLMCloudArchiveSetData> request) {
    if (request) _archiveSetDataList.push_back(std::move(*request));
    MergeAndUpload();
}

void QLMCloudArchiveManager::MergeAndUpload() {
    if (!_cloudArchive) {
        L("保存存档失败, 因为还没获取到存档，缓存数据等到下次保存");
        return;
    }
    // The list is not emptied afterwards. Writing 1 and then 2 to a key applies both at each merge
    // and ends with 2.
    for (const QLMCloudArchiveSetData& w : _archiveSetDataList) _cloudArchive->Set(w.Key, w.Version, w.Content);
    Invoke(UploadMethod, _cloudArchive->ToJson());
}

void QLMCloudArchiveManager::LoadComplete(bool success, const std::optional<std::string>& result) {
    bool outcome = true;
    std::string message;
    if (!success) {
        message = "读取云存档失败, " + result.value_or("");
        L(message);
        outcome = false;
    } else if (!result || result->empty()) {
        L("读取存档成功，但是data为empty");
        // An empty slot starts a new document only if none is held; one already in memory stays.
        if (!_cloudArchive) _cloudArchive = QLMGoogleCloudArchiveData{};
    } else {
        try {
            // Parse throws before the assignment, so unreadable text leaves the earlier document
            // in place.
            _cloudArchive = QLMGoogleCloudArchiveData::Parse(*result);
            L("解析云存档成功...");
        } catch (const std::exception& e) {
            message = std::string("解析云存档失败，") + e.what();
            L(message);
            outcome = false;
        }
    }
    // Runs after a failed load too, if an earlier document is held, and uploads even when no write
    // is waiting.
    if (_cloudArchive) MergeAndUpload();
    Dispatch(outcome, message);
}

void QLMCloudArchiveManager::OnSaveResult(bool success, const std::string& msg) {
    L(SdkText::Format("保存存档结果={0}, msg={1}", {SdkText::Of(success), msg}));
    if (success) NimboSdk::OnCloudArchiveSyncEndEvent.Invoke();
}

void QLMCloudArchiveManager::FailPendingReads(const std::string& message) {
    if (pendingReads()) Dispatch(false, message);
}

// Keys reads are answered before data reads, whatever order they came in. The archive is looked up
// anew for each request, so a write made in one callback shows in the next.
void QLMCloudArchiveManager::Dispatch(bool success, const std::string& message) {
    // Callbacks may queue new reads: take the lists first.
    std::vector<QLMCloudArchiveGetKeys> keys;
    keys.swap(_archiveGetKeysList);
    std::vector<QLMCloudArchiveGetData> data;
    data.swap(_archiveGetDataList);
    for (const QLMCloudArchiveGetKeys& r : keys) {
        if (success)
            Invoke(r.CloudArchiveGetKeysSuccessAction, _cloudArchive ? _cloudArchive->Keys() : CloudArchiveGetKeysResult{});
        else
            Invoke(r.CloudArchiveGetKeysFailedAction, message);
    }
    for (const QLMCloudArchiveGetData& r : data) {
        if (success)
            Invoke(r.CloudArchiveGetDataSuccessAction,
                   _cloudArchive ? _cloudArchive->Get(r.DataKey) : CloudArchiveGetDateResult{r.DataKey, -1, ""});
        else
            Invoke(r.CloudArchiveGetDataFailedAction, message);
    }
}

}  // namespace Nimbo
