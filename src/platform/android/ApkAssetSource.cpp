#include "platform/android/ApkAssetSource.h"

#include <SDL.h>

namespace nl {

bool ApkAssetSource::Read(const std::string& path, std::string& bytes, std::string& error) {
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) {
        error = path + ": not in the app's assets (" + SDL_GetError() + ")";
        return false;
    }
    bytes.clear();
    const Sint64 size = SDL_RWsize(rw);
    if (size > 0) bytes.reserve(static_cast<size_t>(size));
    char buffer[64 * 1024];
    for (;;) {
        const size_t got = SDL_RWread(rw, buffer, 1, sizeof buffer);
        if (got == 0) break;
        bytes.append(buffer, got);
    }
    SDL_RWclose(rw);
    if (size >= 0 && static_cast<Sint64>(bytes.size()) != size) {
        error = path + ": read " + std::to_string(bytes.size()) + " of " + std::to_string(size) + " bytes";
        return false;
    }
    return true;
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
