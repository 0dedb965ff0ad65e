#pragma once
// A downloadable content package in the content store's format: catalog entries (as in
// content/catalog.json) together with the text of the files they name, in one JSON document:
//
//   {"entries": [{"address": "Assets/QR7740/Cars/Car7.prefab", "file": "Assets/QR7740/Cars/Car7.prefab",
//                 "type": "GameObject", "labels": ["cars"]}],
//    "files": {"Assets/QR7740/Cars/Car7.prefab": "{ ...prefab json... }"}}
//
// File names are relative paths without ".." so a package can be unpacked under a folder safely.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace nl {

class ContentPackage {
public:
    /// One addressable asset of the package.
    struct Entry {
        std::string address;
        std::string file;  ///< key into the package's files
        std::string type;  ///< asset type name ("GameObject", "Scene", "TextAsset", ...)
        std::vector<std::string> labels;
    };

    /// Parses and checks a package document. Null with `error` naming the problem.
    static std::shared_ptr<ContentPackage> Parse(std::string_view text, std::string& error);

    const std::vector<Entry>& entries() const { return entries_; }
    /// The entry of `address`, or null.
    const Entry* Find(std::string_view address) const;
    /// Text of a file of the package, or null when it has no such file.
    const std::string* FileText(const std::string& file) const;
    /// Where the package came from (URL or file), for log lines.
    std::string name;

private:
    std::vector<Entry> entries_;
    std::map<std::string, std::string> files_;
};

}  // namespace nl
