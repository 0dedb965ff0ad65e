#pragma once
// The SDK's analytics property bag: property names to numbers, texts or booleans, in insertion order.

#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace Nimbo {

/// One value of a bag or a flat key/value list; std::monostate stands for an absent value (null).
using KVValue = std::variant<std::monostate, long long, double, bool, std::string>;

/// A flat list key, value, key, value… as the list forms of the analytics calls take it.
using KVFlatList = std::vector<KVValue>;

class KVItems {
public:
    /// Sets `key` to `value`; an existing key keeps its place and takes the new value.
    void Set(const std::string& key, KVValue value);
    /// Adds a new key; false (and nothing changes) when the key is already there.
    bool Add(const std::string& key, KVValue value);
    /// The value of `key`, or nullptr when absent.
    const KVValue* Find(const std::string& key) const;
    size_t Size() const { return items_.size(); }
    bool Empty() const { return items_.empty(); }
    void Clear() { items_.clear(); }
    /// The pairs in insertion order.
    const std::vector<std::pair<std::string, KVValue>>& Items() const { return items_; }

    /// The bag as a JSON object in insertion order.
    nlohmann::ordered_json ToJson() const;
    /// The text form of a value as used for keys and log lines ("" for an absent value).
    static std::string Text(const KVValue& value);
    /// A value as JSON (null for an absent value).
    static nlohmann::ordered_json ValueToJson(const KVValue& value);
    /// A flat list as a JSON array.
    static nlohmann::ordered_json ListToJson(const KVFlatList& list);

private:
    std::vector<std::pair<std::string, KVValue>> items_;
};

}  // namespace Nimbo
