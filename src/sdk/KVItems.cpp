/*
 * Keeps an ordered list of pairs with unique keys and turns values into text or JSON. Set and Add
 * both search the list before appending, which is what keeps the keys unique; the search is
 * linear, so it suits small bags. Text and ValueToJson each pick their result by the type the
 * value holds.
 */
#include "sdk/KVItems.h"

#include <sstream>

namespace Nimbo {

void KVItems::Set(const std::string& key, KVValue value) {
    for (auto& [k, v] : items_)
        if (k == key) {
            v = std::move(value);
            return;
        }
    items_.emplace_back(key, std::move(value));
}

bool KVItems::Add(const std::string& key, KVValue value) {
    if (Find(key)) return false;
    items_.emplace_back(key, std::move(value));
    return true;
}

const KVValue* KVItems::Find(const std::string& key) const {
    // The returned pointer aims into the vector, so adding a new key or clearing the bag can
    // invalidate it.
    for (const auto& [k, v] : items_)
        if (k == key) return &v;
    return nullptr;
}

nlohmann::ordered_json KVItems::ToJson() const {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const auto& [k, v] : items_) out[k] = ValueToJson(v);
    return out;
}

std::string KVItems::Text(const KVValue& value) {
    struct Visitor {
        std::string operator()(std::monostate) const { return ""; }
        std::string operator()(long long v) const { return std::to_string(v); }
        std::string operator()(double v) const {
            // Default stream precision keeps six significant digits: 0.5 gives 0.5, but 1234567.0
            // gives 1.23457e+06.
            std::ostringstream s;
            s << v;
            return s.str();
        }
        std::string operator()(bool v) const { return v ? "True" : "False"; }
        std::string operator()(const std::string& v) const { return v; }
    };
    return std::visit(Visitor{}, value);
}

nlohmann::ordered_json KVItems::ValueToJson(const KVValue& value) {
    struct Visitor {
        nlohmann::ordered_json operator()(std::monostate) const { return nullptr; }
        nlohmann::ordered_json operator()(long long v) const { return v; }
        nlohmann::ordered_json operator()(double v) const { return v; }
        nlohmann::ordered_json operator()(bool v) const { return v; }
        nlohmann::ordered_json operator()(const std::string& v) const { return v; }
    };
    return std::visit(Visitor{}, value);
}

nlohmann::ordered_json KVItems::ListToJson(const KVFlatList& list) {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    // Absent values become null entries, so keys and values keep their even and odd positions.
    for (const auto& v : list) out.push_back(ValueToJson(v));
    return out;
}

}  // namespace Nimbo
