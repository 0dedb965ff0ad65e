#pragma once
// A content folder in a temp directory with its own catalog, for content store tests.

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/content/ContentStore.h"
#include "platform/headless/Harness.h"
#include "platform/net/TempDir.h"

namespace nl::test {

class ContentFixture {
public:
    /// Adds a file at `file` (relative) with `text` and a catalog entry for it.
    void Add(const std::string& address, const std::string& file, const std::string& type, const std::string& text,
             std::vector<std::string> labels = {}) {
        Put(file, text);
        catalog_["entries"].push_back({{"address", address}, {"file", file}, {"type", type}, {"labels", labels}});
    }
    /// Writes a file without a catalog entry.
    void Put(const std::string& file, const std::string& text) {
        auto path = std::filesystem::path(dir_.Path()) / file;
        std::filesystem::create_directories(path.parent_path());
        TempDir::Write(path.string(), text);
    }
    /// Writes the catalog and points the store at the folder.
    bool Open() {
        Put("catalog.json", catalog_.dump(1));
        return ContentStore::Initialize(dir_.Path());
    }
    /// Writes the catalog and adds the folder to the store beside its main one.
    bool Mount() {
        Put("catalog.json", catalog_.dump(1));
        return ContentStore::Mount(dir_.Path());
    }
    const std::string& Path() const { return dir_.Path(); }

private:
    TempDir dir_;
    nlohmann::json catalog_ = {{"entries", nlohmann::json::array()}};
};

}  // namespace nl::test
