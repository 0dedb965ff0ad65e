/*
 * Appends text to a file and keeps a running byte count in size_, so Append can decide on rotation
 * without asking the file system. Open must succeed before Append can write.
 */
#include "platform/core/RotatingFile.h"

#include <cstdio>

namespace nl {

bool RotatingFile::Open(const std::string& path, uint64_t maxBytes) {
    Close();
    if (path.empty()) return true;
    path_ = path;
    maxBytes_ = maxBytes;
    file_ = std::fopen(path.c_str(), "a");
    if (!file_) return false;
    // The position right after opening in append mode is not guaranteed to be the end, so seek
    // before measuring.
    std::fseek(file_, 0, SEEK_END);
    const long at = std::ftell(file_);
    size_ = at > 0 ? uint64_t(at) : 0;
    return true;
}

void RotatingFile::Close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    size_ = 0;
}

bool RotatingFile::Append(std::string_view text) {
    if (!file_) return false;
    // A limit of 0 means no limit. With limit 100 and 90 bytes held, 10 more fit and 11 rotate; an
    // oversized text still goes whole into an empty file.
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
