#pragma once
// One game per data folder: an exclusive lock on `dataDir`/nitroloop.lock held for the whole run.

#include <string>

namespace nl {

/// Holds the data folder's lock while alive. The lock belongs to the process: it goes with it,
/// also when the process is killed, so a stale lock file never blocks a later start.
class DataDirLock {
public:
    DataDirLock() = default;
    ~DataDirLock();
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;

    /// Takes the lock of `dataDir` (which must exist). False when another process holds it or the
    /// lock file cannot be made; `error` then says which ("... is in use by process 1234").
    bool Acquire(const std::string& dataDir, std::string& error);
    /// Gives the lock back (also done by the destructor).
    void Release();
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace nl
