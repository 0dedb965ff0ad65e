#pragma once
// A file stream over bytes held in memory: what a content source that cannot read a file a piece
// at a time hands out.

#include <string>

#include "platform/core/FileStream.h"

namespace nl {

class MemoryFileStream : public FileStream {
public:
    explicit MemoryFileStream(std::string bytes) : bytes_(std::move(bytes)) {}
    size_t Read(void* into, size_t size) override;
    bool Seek(int64_t offset) override;
    int64_t Tell() const override { return int64_t(at_); }
    int64_t Size() const override { return int64_t(bytes_.size()); }

private:
    std::string bytes_;
    size_t at_ = 0;
};

}  // namespace nl
