/*
 * Reads a file whole into a string, or opens it as a stream that owns its C file handle and keeps
 * the size measured at opening, which later bounds its seeks.
 */
#include "platform/core/DiskFileSource.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace nl {
namespace {

// A file on disk, read through the C library's buffered file.
class DiskFileStream : public FileStream {
public:
    DiskFileStream(std::FILE* file, int64_t size) : file_(file), size_(size) {}
    // Needs no null check: Open builds a stream only around a file that opened.
    ~DiskFileStream() override { std::fclose(file_); }
    DiskFileStream(const DiskFileStream&) = delete;
    DiskFileStream& operator=(const DiskFileStream&) = delete;
    size_t Read(void* into, size_t size) override { return std::fread(into, 1, size, file_); }
    // The end itself is a valid target: with 100 bytes, offset 100 passes and 101 is refused,
    // though fseek alone would accept it.
    bool Seek(int64_t offset) override { return offset >= 0 && offset <= size_ && std::fseek(file_, long(offset), SEEK_SET) == 0; }
    int64_t Tell() const override { return int64_t(std::ftell(file_)); }
    int64_t Size() const override { return size_; }

private:
    std::FILE* file_;
    int64_t size_;
};

}  // namespace

bool DiskFileSource::Read(const std::string& path, std::string& bytes, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot open the file";
        return false;
    }
    // Replaces whatever `bytes` held; an empty file gives an empty string and still succeeds.
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        error = path + ": cannot read the file";
        return false;
    }
    return true;
}

std::unique_ptr<FileStream> DiskFileSource::Open(const std::string& path, std::string& error) {
    std::error_code ec;
    const auto size = std::filesystem::is_regular_file(path, ec) ? std::filesystem::file_size(path, ec) : 0;
    // A failed size query counts as a failed open, so file_size's error value never becomes a
    // stream's length.
    std::FILE* file = ec ? nullptr : std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        error = path + ": cannot open the file";
        return nullptr;
    }
    return std::make_unique<DiskFileStream>(file, int64_t(size));
}

bool DiskFileSource::Exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

}  // namespace nl
