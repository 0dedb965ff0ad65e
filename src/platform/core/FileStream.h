#pragma once
// An open content file read a piece at a time (a long music track streamed as it plays), from
// the desktop's file system or the APK's assets. Not shared between threads.

#include <cstddef>
#include <cstdint>
#include <string>

namespace nl {

class FileStream {
public:
    virtual ~FileStream() = default;
    /// Reads up to `size` bytes at the read position into `into` and moves on; the number read
    /// (0 at the end or on a read error).
    virtual size_t Read(void* into, size_t size) = 0;
    /// Moves the read position to `offset` bytes from the start; false when it is past the end.
    virtual bool Seek(int64_t offset) = 0;
    /// The read position, bytes from the start.
    virtual int64_t Tell() const = 0;
    /// The file's length, bytes.
    virtual int64_t Size() const = 0;
};

}  // namespace nl
