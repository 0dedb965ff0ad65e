#pragma once
// What the phone's start needs from the system that only Android has: the app's internal storage
// (the data folder) and the log's way to logcat. The Android build asks SDL and liblog; a Linux
// build of libmain (which proves the library's shape on this machine, run by a launcher the way
// SDL's activity runs it) takes the folder from the arguments and writes logcat's lines to stderr.

#include <string>
#include <vector>

namespace nl {

class PhoneSystem {
public:
    /// The app's internal storage folder (SDL_AndroidGetInternalStoragePath). On Linux, the
    /// folder of the leading "--internal-storage DIR", which is taken out of `args`. "" with
    /// `error` set when there is none.
    static std::string InternalStorage(std::vector<std::string>& args, std::string& error);
    /// Sends the engine log to logcat (on Linux: logcat's lines on stderr, "I/NitroLoop: text").
    static void InstallLog();
};

}  // namespace nl
