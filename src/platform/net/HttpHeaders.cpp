/*
 * Keeps headers as a flat list of pairs and searches it from the front, so repeated names and
 * their order survive and each lookup costs a full comparison per entry.
 */
#include "platform/net/HttpHeaders.h"

namespace nl {
namespace {
// Independent of the locale: 'C' becomes 'c', while '-', digits and bytes above 127 stay as they
// are.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }
}  // namespace

bool HttpHeaders::NamesEqual(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

void HttpHeaders::Add(std::string name, std::string value) { entries_.emplace_back(std::move(name), std::move(value)); }

std::optional<std::string> HttpHeaders::Get(std::string_view name) const {
    for (auto& [n, v] : entries_)
        if (NamesEqual(n, name)) return v;
    return std::nullopt;
}

std::vector<std::string> HttpHeaders::GetAll(std::string_view name) const {
    std::vector<std::string> out;
    for (auto& [n, v] : entries_)
        if (NamesEqual(n, name)) out.push_back(v);
    return out;
}

}  // namespace nl
