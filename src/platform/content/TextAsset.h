#pragma once
// A content file read as text (any file can be loaded as one).

#include <string>

namespace nl {

/// The bytes of a content file.
struct TextAsset {
    static constexpr const char* kAssetTypeName = "TextAsset";
    std::string text;  ///< file contents
};

}  // namespace nl
