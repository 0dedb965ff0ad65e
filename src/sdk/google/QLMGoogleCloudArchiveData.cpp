/*
 * Turns the archive between its JSON text and an ordered list of items, and looks items up by key.
 * Parse rejects a malformed document as a whole, while ToJson writes the items in list order. Set
 * goes by the first item with a key and so adds no second one, but Parse does not check for
 * duplicates. Lookups walk the list from the front.
 */
#include "sdk/google/QLMGoogleCloudArchiveData.h"

#include <algorithm>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace Nimbo {

std::string QLMGoogleCloudArchiveData::ToJson() const {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const ArchiveDataItem& i : items) out.push_back({{"key", i.key}, {"version", i.version}, {"data", i.data}});
    // Compact output; bytes that are not valid UTF-8 become the replacement character, where the
    // default mode of dump would raise.
    return out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

QLMGoogleCloudArchiveData QLMGoogleCloudArchiveData::Parse(const std::string& json) {
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(json);
    } catch (const nlohmann::json::exception& e) {
        // Callers have one exception type to catch, whatever the JSON library raised.
        throw std::runtime_error(e.what());
    }
    if (!j.is_array()) throw std::runtime_error("the archive is not a JSON array");
    QLMGoogleCloudArchiveData doc;
    for (size_t n = 0; n < j.size(); ++n) {
        const nlohmann::json& e = j[n];
        const std::string where = "archive item " + std::to_string(n);
        if (!e.is_object()) throw std::runtime_error(where + " is not an object");
        ArchiveDataItem item;
        if (!e.contains("key") || !e["key"].is_string()) throw std::runtime_error(where + " has no text \"key\"");
        item.key = e["key"].get<std::string>();
        // A missing or null version stays 0, and missing or null data stays empty; only the key is
        // required. A version written 3.0 is refused, since it parses as a floating-point number.
        if (e.contains("version") && !e["version"].is_null()) {
            if (!e["version"].is_number_integer()) throw std::runtime_error(where + " has a \"version\" that is not a whole number");
            item.version = e["version"].get<int64_t>();
        }
        if (e.contains("data") && !e["data"].is_null()) {
            if (!e["data"].is_string()) throw std::runtime_error(where + " has a \"data\" that is not text");
            item.data = e["data"].get<std::string>();
        }
        doc.items.push_back(std::move(item));
    }
    return doc;
}

const ArchiveDataItem* QLMGoogleCloudArchiveData::Find(const std::string& key) const {
    for (const ArchiveDataItem& i : items)
        if (i.key == key) return &i;
    return nullptr;
}

// Versions are not compared: a lower one overwrites a higher one.
void QLMGoogleCloudArchiveData::Set(const std::string& key, int64_t version, const std::string& data) {
    for (ArchiveDataItem& i : items)
        if (i.key == key) {
            i.version = version;
            i.data = data;
            return;
        }
    items.push_back({key, version, data});
}

CloudArchiveGetKeysResult QLMGoogleCloudArchiveData::Keys() const {
    CloudArchiveGetKeysResult r;
    for (const ArchiveDataItem& i : items) r.KeyVersion.push_back({i.key, i.version});
    return r;
}

CloudArchiveGetDateResult QLMGoogleCloudArchiveData::Get(const std::string& key) const {
    if (const ArchiveDataItem* i = Find(key)) return {i->key, i->version, i->data};
    return {key, -1, ""};
}

int64_t QLMGoogleCloudArchiveData::HighestVersion(int64_t none) const {
    // The search starts from none, so it is also a lower bound: versions 3 and 7 give 7 with none
    // = -1, but 10 with none = 10.
    int64_t best = none;
    for (const ArchiveDataItem& i : items) best = std::max(best, i.version);
    return best;
}

}  // namespace Nimbo
