/*
 * Turns one JSON document into a package of text files and the catalog entries that name them, and
 * gives up on the whole document at the first check that fails. Parse loads the files before the
 * entries, because an entry is checked against the files already stored. It also calls Find on the
 * entries read so far to catch a repeated address. The caller gets either a complete package or
 * null with a message in `error`, not a half-filled one.
 */
#include "content/ContentPackage.h"

#include <nlohmann/json.hpp>

namespace nl {
namespace {

// Checks the path one "/"-separated part at a time, so "a//b", "a/" and "a/../b" fail on an empty
// or ".." part, while "a..b" passes as an ordinary name.
bool SafeRelativePath(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos) return false;
    if (path.size() >= 2 && path[1] == ':') return false;
    size_t start = 0;
    for (;;) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    for (unsigned char c : path)
        if (c < 0x20 || c == 0x7F) return false;
    return true;
}

}  // namespace

std::shared_ptr<ContentPackage> ContentPackage::Parse(std::string_view text, std::string& error) {
    // With exceptions turned off, malformed text gives a discarded value instead of throwing.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "content package is not a JSON object";
        return nullptr;
    }
    if (!doc.contains("entries") || !doc["entries"].is_array() || !doc.contains("files") || !doc["files"].is_object()) {
        error = "content package needs an \"entries\" array and a \"files\" object";
        return nullptr;
    }
    auto package = std::make_shared<ContentPackage>();
    for (auto& [file, body] : doc["files"].items()) {
        if (!SafeRelativePath(file)) {
            error = "content package file name \"" + file + "\" is not a relative path inside the package";
            return nullptr;
        }
        if (!body.is_string()) {
            error = "content package file \"" + file + "\" is not text";
            return nullptr;
        }
        package->files_[file] = body.get<std::string>();
    }
    size_t index = 0;
    for (auto& e : doc["entries"]) {
        ++index;
        // A missing key, a value that is not a string and an entry that is not an object all come
        // back as an empty string, so the one check below covers them.
        auto field = [&](const char* key) -> std::string {
            return e.is_object() && e.contains(key) && e[key].is_string() ? e[key].get<std::string>() : std::string();
        };
        Entry entry{field("address"), field("file"), field("type"), {}};
        if (entry.address.empty() || entry.file.empty() || entry.type.empty()) {
            error = "content package entry " + std::to_string(index) + " needs \"address\", \"file\" and \"type\"";
            return nullptr;
        }
        if (!package->files_.count(entry.file)) {
            error = "content package entry \"" + entry.address + "\" names the missing file \"" + entry.file + "\"";
            return nullptr;
        }
        if (package->Find(entry.address)) {
            error = "content package lists \"" + entry.address + "\" twice";
            return nullptr;
        }
        // Labels are optional, and a label that is not a string is skipped without an error.
        if (e.contains("labels") && e["labels"].is_array())
            for (auto& l : e["labels"])
                if (l.is_string()) entry.labels.push_back(l.get<std::string>());
        package->entries_.push_back(std::move(entry));
    }
    return package;
}

// A linear scan. The pointer aims into entries_, so it must not outlive the package.
const ContentPackage::Entry* ContentPackage::Find(std::string_view address) const {
    for (auto& e : entries_)
        if (e.address == address) return &e;
    return nullptr;
}

const std::string* ContentPackage::FileText(const std::string& file) const {
    auto it = files_.find(file);
    return it == files_.end() ? nullptr : &it->second;
}

}  // namespace nl
