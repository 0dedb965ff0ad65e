#pragma once
// One entry of a content package compare file: name, size and MD5 digest of a package.

#include <cstdint>
#include <string>

namespace nl {

struct ABInfo {
    /// Package file name (a plain file name, no folders).
    std::string name;
    /// Package size in bytes.
    int64_t size = 0;
    /// MD5 digest as written in the compare file; compared as text.
    std::string md5;

    bool operator==(const ABInfo&) const = default;
};

}  // namespace nl
