/*
 * Writes analytics lines to a file by two routes that give the same text. AppendEvent first tries
 * to build the line by hand in a reused buffer; values it cannot write that way send the whole
 * event through the JSON library and Append. One mutex guards the path, the open file, the warning
 * flag and the buffer. The file is opened by the first line after SetDataDir, not by SetDataDir
 * itself.
 */
#include "sdk/AnalyticsFile.h"

#include <charconv>
#include <mutex>
#include <variant>

#include "platform/core/Log.h"
#include "platform/core/RotatingFile.h"

namespace Nimbo {
namespace {

std::mutex fileMutex;
// Empty means no data folder is known, and lines are dropped.
std::string path;
nl::RotatingFile file;
bool warned = false;
// analytics.jsonl stops at this size: it becomes analytics.jsonl.1 and a new one starts.
constexpr uint64_t kMaxFileBytes = 4 << 20;

std::string eventLine;  // AppendEvent's line, reused (under fileMutex)

// Printable ASCII only: such a text reads the same in JSON but for quotes and backslashes.
bool PlainText(std::string_view text) {
    // Read as unsigned so that UTF-8 bytes from 0x80 up fail the upper bound instead of turning
    // negative. An empty text passes.
    for (unsigned char c : text)
        if (c < 0x20 || c > 0x7e) return false;
    return true;
}

void AddText(std::string& out, std::string_view text) {
    out += '"';
    for (char c : text) {
        // Quotes and backslashes get a backslash in front: a"b is written as "a\"b".
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    out += '"';
}

// The value as the JSON library writes it; false for the kinds left to the library (fractions,
// texts beyond printable ASCII).
bool AddValue(std::string& out, const KVValue& value) {
    if (std::holds_alternative<std::monostate>(value)) {
        out += "null";
    } else if (const auto* n = std::get_if<long long>(&value)) {
        // The longest value, -9223372036854775808, takes 20 characters, so the conversion cannot
        // run out of room.
        char digits[24];
        const auto r = std::to_chars(digits, digits + sizeof digits, *n);
        out.append(digits, r.ptr);
    } else if (const auto* b = std::get_if<bool>(&value)) {
        out += *b ? "true" : "false";
    } else if (const auto* t = std::get_if<std::string>(&value)) {
        if (!PlainText(*t)) return false;
        AddText(out, *t);
    } else {
        return false;
    }
    return true;
}

// On false `out` may hold half a line, so the caller must not write it; the next call clears it.
bool WritePlainLine(std::string& out, std::string_view kind, std::string_view event, const KVItems& items,
                    std::string_view level) {
    if (!PlainText(kind) || !PlainText(event) || !PlainText(level)) return false;
    out.clear();
    out += "{\"kind\":";
    AddText(out, kind);
    out += ",\"event\":";
    AddText(out, event);
    out += ",\"items\":{";
    bool first = true;
    for (const auto& [key, value] : items.Items()) {
        if (!PlainText(key)) return false;
        if (!first) out += ',';
        first = false;
        AddText(out, key);
        out += ':';
        if (!AddValue(out, value)) return false;
    }
    out += '}';
    if (!level.empty()) {
        out += ",\"level\":";
        AddText(out, level);
    }
    out += "}\n";
    return true;
}

// Under fileMutex.
void AppendLocked(std::string_view text) {
    if (!file.isOpen()) file.Open(path, kMaxFileBytes);
    const bool ok = file.Append(text);
    if (!ok) file.Close();  // opened again by the next line
    // A run of failing lines gives one warning; SetDataDir arms it again.
    if (!ok && !warned) {
        warned = true;
        nl::Log::Warning("AnalyticsFile: cannot append to " + path);
    }
}

}  // namespace

void AnalyticsFile::SetDataDir(const std::string& dataDir) {
    std::lock_guard lock(fileMutex);
    path = dataDir.empty() ? std::string() : dataDir + "/analytics.jsonl";
    // AppendLocked opens only a closed file, so without this, lines would go on into the old
    // folder.
    file.Close();
    warned = false;
}

std::string AnalyticsFile::Path() {
    std::lock_guard lock(fileMutex);
    return path;
}

bool AnalyticsFile::Writing() {
    std::lock_guard lock(fileMutex);
    return !path.empty();
}

void AnalyticsFile::Append(const nlohmann::ordered_json& line) {
    std::lock_guard lock(fileMutex);
    if (path.empty()) return;
    // Compact output on one line, with non-ASCII text left as UTF-8. The replace handler puts a
    // substitute character for invalid UTF-8, where the default would throw.
    AppendLocked(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
}

void AnalyticsFile::AppendEvent(std::string_view kind, std::string_view event, const KVItems& items,
                                std::string_view level) {
    {
        std::lock_guard lock(fileMutex);
        if (path.empty()) return;
        if (WritePlainLine(eventLine, kind, event, items, level)) {
            AppendLocked(eventLine);
            // Clearing a string normally keeps its memory, so a buffer grown beyond 16384 bytes is
            // swapped for an empty one.
            if (eventLine.capacity() > (16 << 10)) std::string().swap(eventLine);  // a very long one
            return;
        }
    }
    // Reached only after the lock's scope has ended: Append takes the same mutex, which is not
    // recursive and would deadlock.
    nlohmann::ordered_json line = {{"kind", kind}, {"event", event}, {"items", items.ToJson()}};
    if (!level.empty()) line["level"] = level;
    Append(line);
}

}  // namespace Nimbo
