/*
 * Keeps a running byte count, taken from the disk on opening and raised by each write, so Append
 * can decide on rotation without asking the file system again.
 */
#include "platform/core/RotatingFile.h"

#include <filesystem>
#include <system_error>

#include <cstdio>

namespace nl {

bool RotatingFile::Open(const std::string& path, uint64_t maxBytes) {
    Close();
    if (path.empty()) return true;
    path_ = path;
    maxBytes_ = maxBytes;
    file_ = std::fopen(path.c_str(), "a");
    if (!file_) return false;
    // The size through the file system: ftell's long is 32 bits on 32-bit ARM.
    std::error_code ec;
    const auto bytes = std::filesystem::file_size(path, ec);
    size_ = ec ? 0 : uint64_t(bytes);
    return true;
}

void RotatingFile::Close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    size_ = 0;
}

bool RotatingFile::Append(std::string_view text) {
    if (!file_) return false;
    // A limit of 0 turns rotation off, and an empty file takes a text of any length. With a limit
    // of 100 and 90 bytes written, 10 more still fit while 11 rotate first.
    if (maxBytes_ > 0 && size_ > 0 && size_ + text.size() > maxBytes_) {
        std::fclose(file_);
        std::rename(path_.c_str(), (path_ + ".1").c_str());
        file_ = std::fopen(path_.c_str(), "a");
        size_ = 0;
        if (!file_) return false;
    }
    const size_t written = std::fwrite(text.data(), 1, text.size(), file_);
    size_ += written;
    return std::fflush(file_) == 0 && written == text.size();
}

}  // namespace nl
