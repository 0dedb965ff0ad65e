/*
 * The `__ANDROID__` switch picks one of two bodies for the same two calls; in both, the folder
 * comes back non-empty, or as "" with the reason in `error`.
 */
#include "PhoneSystem.h"

#include <cstdio>

#include "platform/android/LogcatSink.h"

#ifdef __ANDROID__
#include <SDL_system.h>
#endif

namespace nl {

#ifdef __ANDROID__

std::string PhoneSystem::InternalStorage(std::vector<std::string>&, std::string& error) {
    const char* path = SDL_AndroidGetInternalStoragePath();
    // Null has to be caught before the return, which builds a std::string from the pointer.
    if (!path || !*path) {
        error = std::string("the app's internal storage is not reachable (") + SDL_GetError() + ")";
        return "";
    }
    return path;
}

void PhoneSystem::InstallLog() { LogcatSink::InstallLogcat(); }

#else

std::string PhoneSystem::InternalStorage(std::vector<std::string>& args, std::string& error) {
    if (args.size() < 2 || args[0] != "--internal-storage" || args[1].empty()) {
        error = "a Linux build of the phone's library needs --internal-storage DIR as its first arguments";
        return "";
    }
    // Copied before the erase shifts the elements: {"--internal-storage", "/tmp/d", "--x"} returns
    // "/tmp/d" and leaves {"--x"}.
    std::string folder = args[1];
    args.erase(args.begin(), args.begin() + 2);
    return folder;
}

void PhoneSystem::InstallLog() {
    LogcatSink::Install([](int priority, const char* tag, const char* text) {
        // Tested from the highest threshold down, so priorities between two levels take the lower
        // one's letter and anything under kInfo prints as D.
        const char level = priority >= LogcatSink::kError  ? 'E'
                           : priority >= LogcatSink::kWarn ? 'W'
                           : priority >= LogcatSink::kInfo ? 'I'
                                                           : 'D';
        std::fprintf(stderr, "%c/%s: %s\n", level, tag, text);
    });
}

#endif

}  // namespace nl
