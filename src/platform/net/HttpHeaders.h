#pragma once
// Response (or request) headers: names compared without regard to case, every value of a name kept.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace nl {

class HttpHeaders {
public:
    /// Appends one value; an earlier value of the same name stays.
    void Add(std::string name, std::string value);
    /// The first value of `name` (any case), or nothing when the name is absent.
    std::optional<std::string> Get(std::string_view name) const;
    /// Every value of `name` (any case), in the order received.
    std::vector<std::string> GetAll(std::string_view name) const;
    /// True when `name` (any case) has at least one value.
    bool Has(std::string_view name) const { return Get(name).has_value(); }
    /// Number of name/value pairs.
    size_t Size() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }
    void Clear() { entries_.clear(); }
    /// All pairs in the order received, names as the sender wrote them.
    const std::vector<std::pair<std::string, std::string>>& Entries() const { return entries_; }

    /// Case-insensitive ASCII comparison of two header names.
    static bool NamesEqual(std::string_view a, std::string_view b);

private:
    std::vector<std::pair<std::string, std::string>> entries_;
};

}  // namespace nl
