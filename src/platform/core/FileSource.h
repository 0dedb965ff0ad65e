#pragma once
// Where the game's content files come from: a folder on the desktop (DiskFileSource), the APK's
// assets on a phone (platform/android/ApkAssetSource). Paths are the ones the game builds (a
// content root joined with "/"-separated names); each source decides what they mean.

#include <memory>
#include <string>

#include "platform/core/MemoryFileStream.h"

namespace nl {

class FileSource {
public:
    virtual ~FileSource() = default;
    /// The whole file into `bytes`; false with a line naming the file in `error`.
    virtual bool Read(const std::string& path, std::string& bytes, std::string& error) = 0;
    /// Whether a file (not a folder) is there.
    virtual bool Exists(const std::string& path) = 0;
    /// The file opened for reading a piece at a time; null with a line naming the file in
    /// `error`. A source that cannot do better reads the whole file into memory.
    virtual std::unique_ptr<FileStream> Open(const std::string& path, std::string& error) {
        std::string bytes;
        if (!Read(path, bytes, error)) return nullptr;
        return std::make_unique<MemoryFileStream>(std::move(bytes));
    }
};

}  // namespace nl
