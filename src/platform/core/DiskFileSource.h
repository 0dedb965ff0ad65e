#pragma once
// Content files from the file system: the desktop's content folders.

#include "platform/core/FileSource.h"

namespace nl {

class DiskFileSource : public FileSource {
public:
    bool Read(const std::string& path, std::string& bytes, std::string& error) override;
    bool Exists(const std::string& path) override;
    std::unique_ptr<FileStream> Open(const std::string& path, std::string& error) override;
};

}  // namespace nl
