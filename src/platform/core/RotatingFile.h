#pragma once
// An append-only text file with a size limit: when a write would take it past the limit, the file
// becomes "<path>.1" (replacing an older one) and a new file starts. So at most one old file is kept.

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace nl {

/// Not thread-safe: its owner serialises the calls.
class RotatingFile {
public:
    RotatingFile() = default;
    ~RotatingFile() { Close(); }
    RotatingFile(const RotatingFile&) = delete;
    RotatingFile& operator=(const RotatingFile&) = delete;

    /// Opens `path` for appending ("" closes); false when it cannot be opened.
    bool Open(const std::string& path, uint64_t maxBytes);
    void Close();
    bool isOpen() const { return file_ != nullptr; }
    /// Appends `text` and flushes; rotates first when the file would pass the limit. False when
    /// the write failed.
    bool Append(std::string_view text);

private:
    std::FILE* file_ = nullptr;
    std::string path_;
    uint64_t maxBytes_ = 0;
    uint64_t size_ = 0;
};

}  // namespace nl
