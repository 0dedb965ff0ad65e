/*
 * Readers take their own reference to the installed source under a short lock and read outside it,
 * so slow reads don't hold each other up and a source replaced meanwhile lives until those calls
 * return.
 */
#include "platform/core/ContentFiles.h"

#include <mutex>

#include "platform/core/DiskFileSource.h"

namespace nl {
namespace {

std::mutex gMutex;
// Built on first use, so reads work before any SetSource; callers hold gMutex.
std::shared_ptr<FileSource>& Slot() {
    static std::shared_ptr<FileSource> source = std::make_shared<DiskFileSource>();
    return source;
}

}  // namespace

void ContentFiles::SetSource(std::shared_ptr<FileSource> source) {
    std::lock_guard lock(gMutex);
    Slot() = source ? std::move(source) : std::make_shared<DiskFileSource>();
}

std::shared_ptr<FileSource> ContentFiles::Source() {
    std::lock_guard lock(gMutex);
    return Slot();
}

bool ContentFiles::Read(const std::string& path, std::string& bytes, std::string& error) {
    return Source()->Read(path, bytes, error);
}

bool ContentFiles::Exists(const std::string& path) { return Source()->Exists(path); }

std::unique_ptr<FileStream> ContentFiles::Open(const std::string& path, std::string& error) {
    return Source()->Open(path, error);
}

}  // namespace nl
