/*
 * Keeps a second game out of a data folder with an exclusive flock on an open descriptor. Acquire
 * stores the descriptor in fd_ only once the lock is taken; Release, which the destructor also
 * runs, closes it but leaves the file on disk.
 */
#include "platform/prefs/DataDirLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace nl {

DataDirLock::~DataDirLock() { Release(); }

bool DataDirLock::Acquire(const std::string& dataDir, std::string& error) {
    Release();
    const std::string path = dataDir + "/nitroloop.lock";
    // No O_TRUNC, so a failed attempt leaves the holder's id readable. O_CLOEXEC stops programs
    // started later from inheriting the descriptor and keeping the lock alive.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot make the lock file " + path + ": " + std::strerror(errno);
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Kept because pread and close may overwrite errno.
        const int why = errno;
        char pid[32] = {};
        const ssize_t n = ::pread(fd, pid, sizeof pid - 1, 0);
        ::close(fd);
        std::string holder = n > 0 ? std::string(pid, size_t(n)) : std::string();
        while (!holder.empty() && (holder.back() == '\n' || holder.back() == ' ')) holder.pop_back();
        if (why == EWOULDBLOCK)
            error = "the data folder " + dataDir + " is in use by another Nitro Loop" +
                    (holder.empty() ? std::string() : " (process " + holder + ")");
        else
            error = "cannot lock " + path + ": " + std::strerror(why);
        return false;
    }
    // The holder's process id, for the message of a second game.
    const std::string self = std::to_string(::getpid()) + "\n";
    // Without emptying first, "99\n" over "12345\n" would leave "99\n45\n".
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const ssize_t written = ::pwrite(fd, self.data(), self.size(), 0);
    }
    fd_ = fd;
    return true;
}

void DataDirLock::Release() {
    if (fd_ < 0) return;
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
}

}  // namespace nl
