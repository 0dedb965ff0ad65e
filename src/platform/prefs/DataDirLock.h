#pragma once
// One game per data folder: exclusive locks on the folder itself and on `dataDir`/nitroloop.lock,
// held for the whole run. The folder's lock holds even when the lock file is deleted meanwhile;
// the file carries the holder's process id for the message a second game gives.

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
    /// lock cannot be taken; `error` then says which ("... is in use by process 1234"), and
    /// `inUse()` tells the two apart.
    bool Acquire(const std::string& dataDir, std::string& error);
    /// After a failed Acquire: true when another game holds the folder, false when the folder
    /// itself is the trouble (read-only, missing, no rights).
    bool inUse() const { return inUse_; }
    /// Gives the lock back (also done by the destructor).
    void Release();
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;     // the lock file
    int dirFd_ = -1;  // the folder
    bool inUse_ = false;
};

}  // namespace nl
