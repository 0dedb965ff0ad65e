#pragma once
// The game's analytics property bag for one event: string keys to integers, numbers, texts or
// booleans, in insertion order. No behaviour of its own.

#include <string>
#include <utility>
#include <vector>

#include "sdk/KVItems.h"

namespace nl {

class KVPairItems {
public:
    /// Sets `key` (an existing key keeps its place and takes the new value).
    void Set(const std::string& key, Nimbo::KVValue value) {
        for (auto& [k, v] : items_)
            if (k == key) {
                v = std::move(value);
                return;
            }
        items_.emplace_back(key, std::move(value));
    }
    /// Shorthands for the usual value kinds.
    void Set(const std::string& key, int value) { Set(key, Nimbo::KVValue(static_cast<long long>(value))); }
    void Set(const std::string& key, const char* value) { Set(key, Nimbo::KVValue(std::string(value))); }
    void Set(const std::string& key, const std::string& value) { Set(key, Nimbo::KVValue(value)); }
    /// The value of `key`, or nullptr.
    const Nimbo::KVValue* Find(const std::string& key) const {
        for (const auto& [k, v] : items_)
            if (k == key) return &v;
        return nullptr;
    }
    void Clear() { items_.clear(); }
    size_t Size() const { return items_.size(); }
    /// The pairs in insertion order.
    const std::vector<std::pair<std::string, Nimbo::KVValue>>& Items() const { return items_; }

private:
    std::vector<std::pair<std::string, Nimbo::KVValue>> items_;
};

}  // namespace nl
