#pragma once
// A second keeper of the cloud archive, for a channel that wants a copy of the archive on the
// device and a timed upload (no channel of this program binds it). A scene object named
// "QLMCloudArchiveLoader" that survives scene changes.
//
// Initialize(user) picks the mirror file (<data>/_<user>_archive.bin). LoadingAsync asks the host
// once and waits for LoadComplete, which keeps the cloud archive unless the mirror's highest
// version is higher, and writes the kept archive to the mirror. Writes go to memory and the mirror
// and mark the archive modified; every 30 s of unscaled time a modified archive is uploaded.
// The mirror is written in the background, replaced as a whole.

#include <cstdint>
#include <functional>
#include <future>
#include <optional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "sdk/google/QLMGoogleCloudArchiveData.h"

namespace Nimbo {

class QLMCloudArchiveLoader : public nl::Behaviour {
public:
    static constexpr float AUTO_UPLOAD_DELAY = 30.0f;  ///< s between upload checks

    /// Makes the loader object (kept across scene changes) with its host methods.
    static QLMCloudArchiveLoader* Create(std::function<void()> loadMethod, std::function<void(const std::string&)> uploadMethod);

    /// Sets the mirror path from the signed-in user (once).
    void Initialize(const std::string& user);
    /// Asks the host to load (unless an archive is there or a load runs) and waits for it. Raises
    /// std::runtime_error before a user is set.
    nl::Routine LoadingAsync();
    /// The host's answer to a load.
    void LoadComplete(bool success, const std::optional<std::string>& result);
    void SetArchiveData(const std::string& key, int64_t version, const std::string& content);
    CloudArchiveGetKeysResult GetKeys() const;
    CloudArchiveGetDateResult GetArchiveData(const std::string& key) const;
    void OnSaveResult(bool state);
    bool IsSuccess() const { return ArchiveData.has_value(); }
    bool IsInitialize() const { return !_localArchivePath.empty(); }
    const std::string& localArchivePath() const { return _localArchivePath; }
    /// Waits for the mirror write in progress (tests, shutdown).
    void FlushMirror();

    bool Loading = false;
    std::optional<QLMGoogleCloudArchiveData> ArchiveData;
    std::string Error;

    void Update() override;
    void OnDestroy() override;

private:
    nl::Routine WaitForArchive();
    void WriteMirror();

    std::string _localArchivePath;
    bool _isModify = false;
    float _nextUploadTime = 0;
    std::function<void()> _loadMethod;
    std::function<void(const std::string&)> _uploadMethod;
    std::future<void> _mirrorWrite;
};

}  // namespace Nimbo
