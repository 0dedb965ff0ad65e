#pragma once
// The Google channel's cloud archive: the whole archive is one document in the host's cloud save
// slot. Reads wait until the document is loaded (each read made before the load answers asks the
// host again); writes are merged into the loaded document and the whole document is uploaded.
// Every write since start is kept and applied again, oldest first, at each merge, so a later load
// answer cannot undo a write and the newest write of a key always wins, whatever its version.
// Main thread only (host answers arrive as messages).

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "sdk/google/QLMCloudArchiveRequests.h"
#include "sdk/google/QLMGoogleCloudArchiveData.h"

namespace Nimbo {

class QLMCloudArchiveManager {
public:
    /// `loadMethod` asks the host to load; `uploadMethod` hands it the archive JSON.
    QLMCloudArchiveManager(std::function<void()> loadMethod, std::function<void(const std::string&)> uploadMethod);

    /// Queues a keys read (an absent request is ignored).
    void GetKeys(std::optional<QLMCloudArchiveGetKeys> request);
    /// Queues a data read (an absent request is ignored).
    void GetData(std::optional<QLMCloudArchiveGetData> request);
    /// Queues a write; merged and uploaded once the archive is loaded.
    void SetData(std::optional<QLMCloudArchiveSetData> request);
    /// The host's answer to a load.
    void LoadComplete(bool success, const std::optional<std::string>& result);
    /// The host's answer to a save.
    void OnSaveResult(bool success, const std::string& msg);
    /// Fails every waiting read with `message` (a host answer that could not be read).
    void FailPendingReads(const std::string& message);

    /// The archive in memory, absent until the first successful load.
    const std::optional<QLMGoogleCloudArchiveData>& archive() const { return _cloudArchive; }
    size_t pendingReads() const { return _archiveGetKeysList.size() + _archiveGetDataList.size(); }

    std::function<void()> LoadMethod;
    std::function<void(const std::string&)> UploadMethod;

private:
    void Dispatch(bool success, const std::string& message);
    void MergeAndUpload();

    std::optional<QLMGoogleCloudArchiveData> _cloudArchive;
    std::vector<QLMCloudArchiveGetKeys> _archiveGetKeysList;
    std::vector<QLMCloudArchiveGetData> _archiveGetDataList;
    std::vector<QLMCloudArchiveSetData> _archiveSetDataList;
};

}  // namespace Nimbo
