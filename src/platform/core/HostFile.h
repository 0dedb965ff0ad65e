#pragma once
// Reads of files that the host, a person or another program can put where the game looks: the
// data folder's remote config, profile, cloud slot, archive mirror and device id. Only a regular
// file under a size limit is read; it is opened without blocking, so a FIFO or a device in its
// place never holds the game, and nothing past the limit is ever held in memory.

#include <cstddef>
#include <string>

namespace nl {

class HostFile {
public:
    /// The limit when the caller names none: far above any file the game writes itself.
    static constexpr size_t kDefaultLimit = size_t(1) << 20;

    enum class Status {
        Ok,          ///< `text` holds the whole file
        Missing,     ///< no file of that name
        NotRegular,  ///< a folder, FIFO, device or socket
        TooLarge,    ///< over the limit
        Unreadable,  ///< it exists but cannot be opened or read
    };

    struct Result {
        Status status = Status::Missing;
        std::string text;   ///< the file's bytes when Ok
        std::string error;  ///< a readable line naming the file when not Ok
        explicit operator bool() const { return status == Status::Ok; }
    };

    /// The whole file at `path` when it is a regular file of at most `limit` bytes; otherwise
    /// the reason, with a line that names the file (the caller logs it as it sees fit).
    static Result Read(const std::string& path, size_t limit = kDefaultLimit);
};

}  // namespace nl
