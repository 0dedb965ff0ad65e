/*
 * Takes two non-blocking exclusive flocks in a fixed order, the folder and then the lock file in
 * it, and keeps both descriptors open until release. A failure at either step closes what was
 * opened and leaves the object unlocked. The process id in the file only feeds the error message;
 * the flocks alone decide who holds the folder.
 */
#include "platform/prefs/DataDirLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace nl {

DataDirLock::~DataDirLock() { Release(); }

namespace {

// The holder's process id as its lock file says, or "".
std::string Holder(int fd) {
    char pid[32] = {};
    const ssize_t n = fd >= 0 ? ::pread(fd, pid, sizeof pid - 1, 0) : 0;
    std::string holder = n > 0 ? std::string(pid, size_t(n)) : std::string();
    while (!holder.empty() && (holder.back() == '\n' || holder.back() == ' ')) holder.pop_back();
    return holder;
}

}  // namespace

bool DataDirLock::Acquire(const std::string& dataDir, std::string& error) {
    // An flock belongs to its open file description, so a lock still held by this object would
    // make the new attempt fail.
    Release();
    inUse_ = false;
    const std::string path = dataDir + "/nitroloop.lock";
    const auto inUse = [&](int fileFd) {
        const std::string holder = Holder(fileFd);
        inUse_ = true;
        error = "the data folder " + dataDir + " is in use by another Nitro Loop" +
                (holder.empty() ? std::string() : " (process " + holder + ")");
        return false;
    };
    // The folder first: its lock cannot be lost by deleting a file in it.
    const int dirFd = ::open(dataDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) {
        error = "cannot open the data folder " + dataDir + ": " + std::strerror(errno);
        return false;
    }
    if (::flock(dirFd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first because close may overwrite errno.
        const int why = errno;
        ::close(dirFd);
        if (why == EWOULDBLOCK) {
            // No O_CREAT here: a missing file gives -1, and the message then omits the process id.
            const int fileFd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
            inUse(fileFd);
            if (fileFd >= 0) ::close(fileFd);
            return false;
        }
        error = "cannot lock the data folder " + dataDir + ": " + std::strerror(why);
        return false;
    }
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot make the lock file " + path + ": " + std::strerror(errno);
        ::close(dirFd);
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int why = errno;
        ::close(dirFd);
        if (why == EWOULDBLOCK) {
            inUse(fd);
            ::close(fd);
            return false;
        }
        ::close(fd);
        error = "cannot lock " + path + ": " + std::strerror(why);
        return false;
    }
    // The holder's process id, for the message of a second game.
    const std::string self = std::to_string(::getpid()) + "\n";
    // Emptied first so a shorter id leaves no old digits: "678\n" over "12345\n" would read
    // "678\n5".
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const ssize_t written = ::pwrite(fd, self.data(), self.size(), 0);
    }
    fd_ = fd;
    dirFd_ = dirFd;
    return true;
}

void DataDirLock::Release() {
    // File before folder, so a process that gets the folder's lock doesn't find the file still
    // locked by this one.
    for (int* fd : {&fd_, &dirFd_}) {
        if (*fd < 0) continue;
        ::flock(*fd, LOCK_UN);
        ::close(*fd);
        *fd = -1;
    }
}

}  // namespace nl
