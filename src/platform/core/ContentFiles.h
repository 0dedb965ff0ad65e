#pragma once
// The one way the game reads its content (catalogs, scenes, prefabs, configuration, textures,
// sounds, fonts): through the installed FileSource, files on the desktop and the APK's assets on
// a phone. Worker threads read through it too; the source is installed before content loads.

#include <memory>
#include <string>

#include "platform/core/FileSource.h"

namespace nl {

class ContentFiles {
public:
    /// Installs `source` (null: back to the file system). Before content is read.
    static void SetSource(std::shared_ptr<FileSource> source);
    /// The source in use (the file system unless another was installed).
    static std::shared_ptr<FileSource> Source();
    /// The whole file; false with a line naming the file in `error`.
    static bool Read(const std::string& path, std::string& bytes, std::string& error);
    /// Whether the file is there.
    static bool Exists(const std::string& path);
    /// The file opened to read a piece at a time; null with a line naming the file in `error`.
    static std::unique_ptr<FileStream> Open(const std::string& path, std::string& error);
};

}  // namespace nl
