#pragma once
// Reads a saved record's JSON text field by field, so one bad field never costs the others.
//
// The text is read leniently: a value JSON has no words for (NaN, Infinity, a number beyond any
// double) becomes a text of itself, so the field it belongs to is named as bad instead of the
// whole record failing; a text cut short keeps every member before the cut. Each read of a field
// takes what is there when it has the field's type and otherwise leaves the default, noting the
// field in `problems`. Members no read asked for are kept for the next save (`Unknown`).

#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace nl {

class RecordReader {
public:
    /// The record in `text`; std::nullopt (with `error`) when not even the start of a JSON object
    /// can be read from it.
    static std::optional<RecordReader> Open(const std::string& text, std::string& error);

    /// An int field: a whole number as it stands; a number beyond int or with a fraction is
    /// clamped or cut and noted in `notes`; anything else leaves the default and is a problem.
    void Int(const std::string& key, int& field);
    /// A bool field: true or false; anything else leaves the default and is a problem.
    void Bool(const std::string& key, bool& field);
    /// A text field that may be null.
    void OptString(const std::string& key, std::optional<std::string>& field);
    /// The member `key` (marked as known), or null when absent or null.
    const nlohmann::ordered_json* Find(const std::string& key);

    /// Reads `j` as an int as Int does, naming it `name`; false (and a problem) when it is none.
    bool IntValue(const nlohmann::ordered_json& j, const std::string& name, int& out);
    /// Notes a problem: `name`, the value as it was (shortened), and what was done instead.
    void Problem(const std::string& name, const nlohmann::ordered_json& value, const std::string& why);

    /// The members no read asked for, in their order.
    nlohmann::ordered_json Unknown() const;

    /// Fields that could not be read, each with what was used instead.
    std::vector<std::string> problems;
    /// Numbers that were read changed (clamped into int or cut to a whole number).
    std::vector<std::string> notes;

private:
    nlohmann::ordered_json root_;
    std::set<std::string> known_;
};

}  // namespace nl
