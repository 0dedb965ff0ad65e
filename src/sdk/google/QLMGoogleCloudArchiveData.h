#pragma once
// The cloud archive as one document: an ordered list of items (key, version, content), travelling
// as the JSON array [{"key":"player","version":3,"data":"abc"}] ([] when empty).

#include <cstdint>
#include <string>
#include <vector>

#include "sdk/SdkRecords.h"

namespace Nimbo {

struct ArchiveDataItem {
    std::string key;      ///< unique within the document
    int64_t version = 0;  ///< as the writer gave it
    std::string data;     ///< the content
};

class QLMGoogleCloudArchiveData {
public:
    std::vector<ArchiveDataItem> items;

    /// The document as JSON text.
    std::string ToJson() const;
    /// Parses a document; raises std::runtime_error (with a readable text) when it is not one.
    static QLMGoogleCloudArchiveData Parse(const std::string& json);

    /// The first item with `key`, or nullptr.
    const ArchiveDataItem* Find(const std::string& key) const;
    /// Updates the item with `key`, or appends a new one.
    void Set(const std::string& key, int64_t version, const std::string& data);
    /// (key, version) of every item in document order.
    CloudArchiveGetKeysResult Keys() const;
    /// The item of `key`; for a missing key: the key, version -1 and "".
    CloudArchiveGetDateResult Get(const std::string& key) const;
    /// The highest version, or `none` for an empty document.
    int64_t HighestVersion(int64_t none) const;
};

}  // namespace Nimbo
