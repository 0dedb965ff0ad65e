/*
 * Turns the text of a saved record into a JSON object and hands out its members one at a time.
 * Open first quotes words that JSON lacks, then feeds the text to Builder, which keeps the tree
 * built up to the first error, and drops the top-level member that was still incomplete. The field
 * reads then look up that tree, leave the caller's value alone when the type is wrong, and record
 * the key as known. Unknown depends on those marks, so it is called after the last read.
 */
#include "data/RecordReader.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "data/SafeInt.h"

namespace nl {
namespace {

using Json = nlohmann::ordered_json;

// The cast matters: isalnum is undefined for negative values, which bytes of non-English text can
// have where char is signed.
bool WordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '+' || c == '-'; }

// Outside strings, a bare word that is not JSON (NaN, Infinity, -Infinity) or a number beyond
// any double is written as a text of itself, so it reads as a value of the wrong type.
std::string QuoteNonJsonWords(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '"') {
            // Strings are copied untouched, so a NaN inside a name stays as it is. An escape is
            // skipped as a pair, so an escaped quote does not end the string.
            const size_t start = i++;
            while (i < text.size() && text[i] != '"') i += text[i] == '\\' ? 2 : 1;
            // Without a closing quote, or with a backslash as the last character, the index runs
            // past the end; this brings it back to the size.
            i = std::min(i + 1, text.size());
            out.append(text, start, i - start);
            continue;
        }
        if (!WordChar(c)) {
            out += c;
            ++i;
            continue;
        }
        size_t end = i;
        while (end < text.size() && WordChar(text[end])) ++end;
        const std::string word = text.substr(i, end - i);
        bool quote = word == "NaN" || word == "-NaN" || word == "Infinity" || word == "-Infinity" || word == "inf" ||
                     word == "-inf" || word == "nan";
        // Only words that start like a number are measured: 1e999 becomes infinite and is quoted,
        // 1e5 stays, and true, false and null pass through.
        if (!quote && (std::isdigit(static_cast<unsigned char>(word[0])) || word[0] == '-')) {
            const double d = std::strtod(word.c_str(), nullptr);
            quote = !std::isfinite(d);
        }
        if (quote)
            out.append("\"").append(word).append("\"");
        else
            out += word;
        i = end;
    }
    return out;
}

// Builds the value as far as the text reads; on the first error it stops and keeps what was
// complete. `pending` names the top-level member being read when the text ran out.
class Builder : public nlohmann::json_sax<Json> {
public:
    Json root;
    std::string pending;     // the top-level member not yet complete ("" when none)
    std::string failure;     // the parse error, when there was one

    bool null() override { return Put(nullptr); }
    bool boolean(bool v) override { return Put(v); }
    bool number_integer(number_integer_t v) override { return Put(v); }
    bool number_unsigned(number_unsigned_t v) override { return Put(v); }
    bool number_float(number_float_t v, const string_t&) override { return Put(v); }
    bool string(string_t& v) override { return Put(v); }
    bool binary(binary_t&) override { return Put(nullptr); }
    bool start_object(std::size_t) override { return Open(Json::object()); }
    bool start_array(std::size_t) override { return Open(Json::array()); }
    bool key(string_t& k) override {
        // One key is enough for every depth, because Place uses it for the member's value before a
        // nested key can replace it.
        key_ = k;
        // A depth of one means directly inside the outermost object; keys further down belong to a
        // member that is already pending.
        if (stack_.size() == 1) pending = k;
        return true;
    }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        failure = e.what();
        // Returning false ends the parse, while `root` keeps everything placed so far.
        return false;
    }

private:
    // Points at the open containers inside `root`, outermost first. Only the innermost one grows,
    // so the pointers to the others stay valid.
    std::vector<Json*> stack_;
    std::string key_;

    Json* Place(Json v) {
        if (stack_.empty()) {
            root = std::move(v);
            return &root;
        }
        Json& top = *stack_.back();
        if (top.is_array()) {
            top.push_back(std::move(v));
            return &top.back();
        }
        // A repeated key replaces the earlier value.
        top[key_] = std::move(v);
        return &top[key_];
    }
    bool Put(Json v) {
        Place(std::move(v));
        if (stack_.size() == 1) pending.clear();
        return true;
    }
    bool Open(Json v) {
        stack_.push_back(Place(std::move(v)));
        return true;
    }
    bool Close() {
        stack_.pop_back();
        // Back at depth one, a nested member has just been completed, so a later break no longer
        // costs it.
        if (stack_.size() == 1) pending.clear();
        return true;
    }
};

std::string Shown(const Json& value) {
    // Invalid UTF-8 is replaced instead of making dump throw. Text over 40 bytes is cut to 37 plus
    // three dots.
    std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
}

}  // namespace

std::optional<RecordReader> RecordReader::Open(const std::string& text, std::string& error) {
    Builder b;
    const std::string clean = QuoteNonJsonWords(text);
    // The last argument turns off the check for the end of input, so text after the closing brace
    // is no error.
    const bool whole = Json::sax_parse(clean, &b, nlohmann::detail::input_format_t::json, false);
    if (!b.root.is_object()) {
        error = whole ? "not a JSON object" : "not a JSON object (" + b.failure + ")";
        return std::nullopt;
    }
    RecordReader r;
    r.root_ = std::move(b.root);
    // For a text that stops inside "ownCars" after a complete "coin", "ownCars" is removed and
    // "coin" stays; the count in the message is taken after the removal.
    if (!whole) {
        // The member the text stopped in is left out, with the reason.
        if (!b.pending.empty()) r.root_.erase(b.pending);
        r.problems.push_back("the text breaks off after " + std::to_string(r.root_.size()) + " fields" +
                             (b.pending.empty() ? std::string() : " (in \"" + b.pending + "\", which keeps its default)") +
                             ": " + b.failure);
    }
    return r;
}

const Json* RecordReader::Find(const std::string& key) {
    // Marked even when the member is absent or null, so a null that was read does not come back
    // through Unknown.
    known_.insert(key);
    auto it = root_.find(key);
    if (it == root_.end() || it->is_null()) return nullptr;
    return &*it;
}

void RecordReader::Problem(const std::string& name, const Json& value, const std::string& why) {
    problems.push_back(name + " " + Shown(value) + " " + why);
}

bool RecordReader::IntValue(const Json& j, const std::string& name, int& out) {
    int read = 0;
    bool changed = false;
    if (!SafeInt::FromJson(j, read, changed)) {
        // `out` is still the caller's value here, which is why the message can name it as the one
        // used.
        Problem(name, j, "is not a number; " + std::to_string(out) + " is used");
        return false;
    }
    if (changed) notes.push_back(name + " " + j.dump() + " read as " + std::to_string(read));
    out = read;
    return true;
}

void RecordReader::Int(const std::string& key, int& field) {
    if (const Json* v = Find(key)) IntValue(*v, key, field);
}

void RecordReader::Bool(const std::string& key, bool& field) {
    const Json* v = Find(key);
    if (!v) return;
    if (v->is_boolean())
        field = v->get<bool>();
    else
        Problem(key, *v, std::string("is not true or false; ") + (field ? "true" : "false") + " is used");
}

void RecordReader::OptString(const std::string& key, std::optional<std::string>& field) {
    // Does not go through Find, which treats null like a missing member; here null clears the
    // field and a missing member leaves it alone.
    auto it = root_.find(key);
    known_.insert(key);
    if (it == root_.end()) return;
    if (it->is_null())
        field.reset();
    else if (it->is_string())
        field = it->get<std::string>();
    else
        Problem(key, *it, "is not a text; " + (field ? "\"" + *field + "\"" : std::string("null")) + " is used");
}

Json RecordReader::Unknown() const {
    Json out = Json::object();
    for (auto it = root_.begin(); it != root_.end(); ++it)
        if (!known_.count(it.key())) out[it.key()] = it.value();
    return out;
}

}  // namespace nl
