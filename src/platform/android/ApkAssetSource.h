#pragma once
// Content files on the phone: read through SDL's file access, which opens a relative path in the
// APK's assets (the asset manager) and any other path as a file. The content folders are packaged
// as assets/content, assets/content-generated, assets/content-sounds and assets/content-sprites,
// so the game's content paths are the same as in an installed desktop game.

#include "platform/core/FileSource.h"

namespace nl {

class ApkAssetSource : public FileSource {
public:
    bool Read(const std::string& path, std::string& bytes, std::string& error) override;
    bool Exists(const std::string& path) override;
    std::unique_ptr<FileStream> Open(const std::string& path, std::string& error) override;
};

}  // namespace nl
