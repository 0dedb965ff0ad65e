/*
 * Holds one archive in memory and moves it between the host, reached through two injected
 * functions, and a mirror file. Callers go through Create, Initialize and LoadingAsync, whose wait
 * polls Loading and ArchiveData until LoadComplete changes them. From then on reads are answered
 * from memory, while writes set a modified flag that Update turns into an upload. At most one
 * background mirror write runs at a time, because WriteMirror waits for the previous one.
 */
#include "sdk/google/QLMCloudArchiveLoader.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>

#include "platform/core/GameObject.h"
#include "platform/core/HostFile.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "sdk/NimboSdk.h"

namespace Nimbo {
namespace fs = std::filesystem;
namespace {

void L(const std::string& text) { NimboSdk::Log("[QLMCloudArchiveLoader] " + text); }

// A user id as part of a file name: anything but letters, digits, '-', '_' and '.' becomes '_',
// so no id can lead the mirror out of the data folder.
std::string FileSafe(const std::string& user) {
    std::string out;
    // The unsigned char matters: isalnum is undefined for negative values. For example, "a/b"
    // becomes "a_b".
    for (unsigned char c : user) out += std::isalnum(c) || c == '-' || c == '_' || c == '.' ? char(c) : '_';
    // Names made only of dots get a prefix, so ".." becomes "_.."; an empty id becomes "_".
    if (out.find_first_not_of('.') == std::string::npos) out = "_" + out;
    return out;
}

}  // namespace

QLMCloudArchiveLoader* QLMCloudArchiveLoader::Create(std::function<void()> loadMethod,
                                                     std::function<void(const std::string&)> uploadMethod) {
    nl::GameObject* go = nl::GameObject::Create("QLMCloudArchiveLoader");
    nl::DontDestroyOnLoad(go);
    QLMCloudArchiveLoader* loader = go->AddComponent<QLMCloudArchiveLoader>();
    loader->_loadMethod = std::move(loadMethod);
    loader->_uploadMethod = std::move(uploadMethod);
    return loader;
}

void QLMCloudArchiveLoader::Initialize(const std::string& user) {
    // The first user stays for the life of the object; later calls change neither the path nor the
    // timer.
    if (!_localArchivePath.empty()) return;
    _localArchivePath = NimboSdk::PersistentDataPath() + "/_" + FileSafe(user) + "_archive.bin";
    _nextUploadTime = nl::Time::unscaledTime() + AUTO_UPLOAD_DELAY;
}

// Not a coroutine itself, so the exception and the host request happen at the call, not when the
// returned routine is first resumed.
nl::Routine QLMCloudArchiveLoader::LoadingAsync() {
    if (_localArchivePath.empty()) throw std::runtime_error("未登录，请先登录成功后再使用云存档功能");
    if (!ArchiveData && !Loading) {
        // Set before the call, so a host that answers from inside it can clear the flag and end
        // the wait.
        Loading = true;
        if (_loadMethod) _loadMethod();
    }
    return WaitForArchive();
}

// Also ends on a failed load, so callers must check IsSuccess afterwards.
nl::Routine QLMCloudArchiveLoader::WaitForArchive() {
    while (!ArchiveData && Loading) co_await nl::RealSeconds{0.05f};
}

void QLMCloudArchiveLoader::LoadComplete(bool success, const std::optional<std::string>& result) {
    Loading = false;
    if (ArchiveData) return;
    if (!success) {
        Error = "load error";
        return;
    }
    std::optional<QLMGoogleCloudArchiveData> local;
    int64_t localHighest = std::numeric_limits<int64_t>::min();
    // Lets a running write finish, so the read sees its result.
    if (!_localArchivePath.empty()) FlushMirror();
    nl::HostFile::Result mirror;
    if (!_localArchivePath.empty()) mirror = nl::HostFile::Read(_localArchivePath);
    // A missing mirror is normal and gives no warning.
    if (!mirror && mirror.status != nl::HostFile::Status::Missing)
        nl::Log::Warning("[QLMCloudArchiveLoader] the archive mirror is left out: " + mirror.error);
    if (mirror) {
        try {
            local = QLMGoogleCloudArchiveData::Parse(mirror.text);
            localHighest = local->HighestVersion(localHighest);
        } catch (const std::exception& e) {
            nl::Log::Warning("[QLMCloudArchiveLoader] the archive mirror " + _localArchivePath + " does not parse: " + e.what());
        }
    }
    QLMGoogleCloudArchiveData cloud;
    try {
        cloud = QLMGoogleCloudArchiveData::Parse(result.value_or(""));
        L("解析云存档成功...");
    } catch (const std::exception&) {
        // An unreadable answer still counts as a load, starting from an empty archive.
        cloud = QLMGoogleCloudArchiveData{};
        L("解析失败，新建云存档数据...");
    }
    const int64_t cloudHighest = cloud.HighestVersion(-1);
    // One archive is taken whole, with no merging by key. Mirror 7 against cloud 5 keeps the
    // mirror; 7 against 7 keeps the cloud.
    ArchiveData = local && localHighest > cloudHighest ? *local : cloud;
    // Does not set the modified flag, so a load alone causes no upload.
    WriteMirror();
}

void QLMCloudArchiveLoader::SetArchiveData(const std::string& key, int64_t version, const std::string& content) {
    if (!ArchiveData) ArchiveData = QLMGoogleCloudArchiveData{};
    ArchiveData->Set(key, version, content);
    WriteMirror();
    _isModify = true;
}

CloudArchiveGetKeysResult QLMCloudArchiveLoader::GetKeys() const {
    return ArchiveData ? ArchiveData->Keys() : CloudArchiveGetKeysResult{};
}

CloudArchiveGetDateResult QLMCloudArchiveLoader::GetArchiveData(const std::string& key) const {
    // Version -1 with empty content is the answer while no archive is held.
    return ArchiveData ? ArchiveData->Get(key) : CloudArchiveGetDateResult{key, -1, ""};
}

void QLMCloudArchiveLoader::OnSaveResult(bool state) {
    if (state) NimboSdk::OnCloudArchiveSyncEndEvent.Invoke();
}

void QLMCloudArchiveLoader::Update() {
    if (_localArchivePath.empty() || !ArchiveData || nl::Time::unscaledTime() <= _nextUploadTime) return;
    L("check archive upload...");
    // Restarted even when nothing changed, so a write waits for the next check.
    _nextUploadTime = nl::Time::unscaledTime() + AUTO_UPLOAD_DELAY;
    if (_isModify) {
        NimboSdk::OnCloudArchiveSyncBeginEvent.Invoke();
        L("archive upload...");
        if (_uploadMethod) _uploadMethod(ArchiveData->ToJson());
    }
    _isModify = false;
}

void QLMCloudArchiveLoader::WriteMirror() {
    if (_localArchivePath.empty() || !ArchiveData) return;
    FlushMirror();
    // The task owns copies of the path and JSON, so later changes to the archive cannot race with
    // it.
    _mirrorWrite = std::async(std::launch::async, [path = _localArchivePath, text = ArchiveData->ToJson()] {
        std::error_code ec;
        fs::create_directories(fs::path(path).parent_path(), ec);
        const std::string tmp = path + ".tmp";
        {
            std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
            out << text;
            if (!out) {
                nl::Log::Warning("[QLMCloudArchiveLoader] cannot write the archive mirror " + tmp);
                return;
            }
        }
        // The inner block has closed the file by now; if the rename fails, the old mirror stays.
        fs::rename(tmp, path, ec);
        if (ec) nl::Log::Warning("[QLMCloudArchiveLoader] cannot replace the archive mirror " + path + ": " + ec.message());
    });
}

void QLMCloudArchiveLoader::FlushMirror() {
    // Uses wait, not get, so the future stays valid and repeated calls are fine.
    if (_mirrorWrite.valid()) _mirrorWrite.wait();
}

void QLMCloudArchiveLoader::OnDestroy() { FlushMirror(); }

}  // namespace Nimbo
