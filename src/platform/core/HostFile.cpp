/*
 * Opens the path once, then checks type and size on the open descriptor and reads from it until
 * end of file. Each refusal is built as a fresh result with a status and a message, so bytes
 * already read are not handed out with it.
 */
#include "platform/core/HostFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nl {
namespace {

const char* KindName(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

HostFile::Result Fail(HostFile::Status status, std::string error) {
    HostFile::Result r;
    r.status = status;
    r.error = std::move(error);
    return r;
}

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        // A failed open leaves a negative number here, which must not be closed.
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

HostFile::Result HostFile::Read(const std::string& path, size_t limit) {
    // O_NONBLOCK: opening a FIFO for reading returns at once instead of waiting for a writer.
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) {
        // Saved at once, because building the message strings may change errno.
        const int err = errno;
        if (err == ENOENT || err == ENOTDIR) return Fail(Status::Missing, path + " does not exist");
        return Fail(Status::Unreadable, "cannot open " + path + ": " + std::strerror(err));
    }
    struct stat st {};
    // Asks about the descriptor, not the path, so the file checked is the one read even if the
    // path is replaced meanwhile.
    if (::fstat(fd.get(), &st) != 0) return Fail(Status::Unreadable, "cannot look at " + path + ": " + std::strerror(errno));
    if (!S_ISREG(st.st_mode))
        return Fail(Status::NotRegular, path + " is " + KindName(st.st_mode) + ", not a regular file; not read");
    const auto tooLarge = [&](unsigned long long size) {
        return Fail(Status::TooLarge, path + " is " + std::to_string(size) + " bytes, over the limit of " +
                                          std::to_string(limit) + " bytes; not read");
    };
    if (st.st_size < 0 || static_cast<unsigned long long>(st.st_size) > limit) return tooLarge(static_cast<unsigned long long>(st.st_size));

    Result r;
    // One byte more than the size seen, so a file that grows meanwhile shows it; it is refused
    // once it passes the limit, never followed.
    r.text.resize(static_cast<size_t>(st.st_size) + 1);
    size_t got = 0;
    for (;;) {
        if (got == r.text.size()) {
            if (got > limit) return tooLarge(got);
            // Stopping at limit + 1 leaves room for the one byte that proves the file too large.
            // Since got is at most limit here, the buffer always grows; a read into zero bytes of
            // room would return 0 and pass for end of file.
            r.text.resize(std::min(limit + 1, got + (size_t(64) << 10)));
        }
        const ssize_t n = ::read(fd.get(), r.text.data() + got, r.text.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            return Fail(Status::Unreadable, "cannot read " + path + ": " + std::strerror(errno));
        }
        // A 10-byte file gets an 11-byte buffer: the first read may return 10, the next returns 0
        // and ends the loop.
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    if (got > limit) return tooLarge(got);
    // Drops the spare room, and also fits a file that shrank after its size was taken.
    r.text.resize(got);
    r.status = Status::Ok;
    return r;
}

}  // namespace nl
