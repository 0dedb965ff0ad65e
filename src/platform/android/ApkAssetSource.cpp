/*
 * Serves content files through SDL_RWops, either whole into a string (Read) or as a seekable
 * stream (Open). A path that does not open yields an error text with SDL's reason. The stream
 * takes over the SDL handle and closes it when destroyed, while Read and Exists close theirs
 * before returning.
 */
#include "platform/android/ApkAssetSource.h"

#include <SDL.h>

namespace nl {
namespace {

// An asset (or file) read through SDL's file access, a piece at a time.
class ApkAssetStream : public FileStream {
public:
    ApkAssetStream(SDL_RWops* rw, int64_t size) : rw_(rw), size_(size) {}
    ~ApkAssetStream() override { SDL_RWclose(rw_); }
    ApkAssetStream(const ApkAssetStream&) = delete;
    ApkAssetStream& operator=(const ApkAssetStream&) = delete;
    size_t Read(void* into, size_t size) override { return SDL_RWread(rw_, into, 1, size); }
    // The end itself is a valid target: in a 100-byte file 100 is accepted, while 101 and -1 are
    // refused before SDL is asked, leaving the position as it was.
    bool Seek(int64_t offset) override { return offset >= 0 && offset <= size_ && SDL_RWseek(rw_, offset, RW_SEEK_SET) == offset; }
    int64_t Tell() const override { return SDL_RWtell(rw_); }
    int64_t Size() const override { return size_; }

private:
    SDL_RWops* rw_;
    int64_t size_;
};

}  // namespace

bool ApkAssetSource::Read(const std::string& path, std::string& bytes, std::string& error) {
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) {
        error = path + ": not in the app's assets (" + SDL_GetError() + ")";
        return false;
    }
    bytes.clear();
    // Negative when SDL cannot tell the size. The size only serves to reserve memory and to check
    // the result; the loop reads until SDL delivers nothing more.
    const Sint64 size = SDL_RWsize(rw);
    if (size > 0) bytes.reserve(static_cast<size_t>(size));
    char buffer[64 * 1024];
    for (;;) {
        const size_t got = SDL_RWread(rw, buffer, 1, sizeof buffer);
        if (got == 0) break;
        bytes.append(buffer, got);
    }
    SDL_RWclose(rw);
    // A read of 0 bytes can mean the end or an error, so a known size is compared with what
    // arrived. On a mismatch `bytes` still holds the partial content.
    if (size >= 0 && static_cast<Sint64>(bytes.size()) != size) {
        error = path + ": read " + std::to_string(bytes.size()) + " of " + std::to_string(size) + " bytes";
        return false;
    }
    return true;
}

std::unique_ptr<FileStream> ApkAssetSource::Open(const std::string& path, std::string& error) {
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) {
        error = path + ": not in the app's assets (" + SDL_GetError() + ")";
        return nullptr;
    }
    const Sint64 size = SDL_RWsize(rw);
    // Streams need a known size for their Seek bounds, so unlike Read this refuses a handle
    // without one.
    if (size < 0) {
        SDL_RWclose(rw);
        error = path + ": not a file";
        return nullptr;
    }
    return std::make_unique<ApkAssetStream>(rw, size);
}

bool ApkAssetSource::Exists(const std::string& path) {
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) return false;
    // A folder opens as a file on some systems; it has no size.
    const bool file = SDL_RWsize(rw) >= 0;
    SDL_RWclose(rw);
    return file;
}

}  // namespace nl
