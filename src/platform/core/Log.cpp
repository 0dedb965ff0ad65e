#include "platform/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include <unistd.h>

#include "platform/core/LogTags.h"
#include "platform/core/RotatingFile.h"

namespace nl {
namespace {

// Colours only for a person at a terminal (NO_COLOR and TERM=dumb ask for none).
bool StderrWantsColour() {
    const char* noColour = std::getenv("NO_COLOR");
    const char* term = std::getenv("TERM");
    return isatty(fileno(stderr)) == 1 && (noColour == nullptr || *noColour == 0) && (term == nullptr || std::strcmp(term, "dumb") != 0);
}

bool TerminalHasTrueColour() {
    const char* c = std::getenv("COLORTERM");
    return c != nullptr && (std::strcmp(c, "truecolor") == 0 || std::strcmp(c, "24bit") == 0);
}

struct ListenerEntry {
    int id = 0;
    std::shared_ptr<Log::Listener> fn;  // held by a delivery while its listener runs
};

struct LogState {
    std::mutex mutex;
    RotatingFile file;
    bool echo = true;
    bool verbose = false;
    bool colour = StderrWantsColour();
    bool trueColour = TerminalHasTrueColour();
    int nextId = 1;
    std::vector<ListenerEntry> listeners;  // by id, ascending (ids only grow)
    // The texts of the line being written, reused from line to line (under the mutex).
    std::string shown, plain, fileLine;
};

LogState& State() {
    static LogState state;
    return state;
}

// log.txt stops at this size: it becomes log.txt.1 and a new one starts.
constexpr uint64_t kMaxFileBytes = 4 << 20;

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
        case LogLevel::Debug: return "debug";
    }
    return "?";
}

// A buffer that once held a very long line gives its memory back.
void Trim(std::string& buffer) {
    constexpr size_t kKeep = 16 << 10;
    if (buffer.capacity() > kKeep) std::string().swap(buffer);
}

// A longer text is cut to this many bytes and says how long it was, so one line can never
// swamp the log file or the terminal.
constexpr size_t kMaxLineBytes = 8 << 10;

// `text` cut to the line limit at a character boundary, with its full length noted.
std::string CutLine(std::string_view text) {
    size_t end = kMaxLineBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    std::string out(text.substr(0, end));
    out.append(" … (cut: ").append(std::to_string(text.size())).append(" bytes in all)");
    return out;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    std::string cut;
    if (text.size() > kMaxLineBytes) {
        cut = CutLine(text);
        text = cut;
    }
    LogState& s = State();
    int end = 0;
    {
        std::lock_guard lock(s.mutex);
        const bool toFile = s.file.isOpen();
        const bool echo = s.echo && (level != LogLevel::Debug || s.verbose);
        // Rich-text tags: colours on a terminal, left out everywhere else.
        if (echo && s.colour) {
            const char* mark = level == LogLevel::Error     ? "\x1b[1;31m"
                               : level == LogLevel::Warning ? "\x1b[33m"
                               : level == LogLevel::Debug   ? "\x1b[2m"
                                                            : "";
            s.shown.clear();
            LogTags::ToAnsiInto(text, s.trueColour, s.shown);
            std::fprintf(stderr, "%s[%s]%s %.*s\n", mark, LevelName(level), *mark ? "\x1b[0m" : "", int(s.shown.size()),
                         s.shown.data());
            Trim(s.shown);
        }
        if ((echo && !s.colour) || toFile) {
            s.plain.clear();
            LogTags::StripInto(text, s.plain);
            if (echo && !s.colour) std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), int(s.plain.size()), s.plain.data());
            if (toFile) {
                s.fileLine.clear();
                s.fileLine.append("[").append(LevelName(level)).append("] ").append(s.plain).append("\n");
                s.file.Append(s.fileLine);
                Trim(s.fileLine);
            }
            Trim(s.plain);
        }
        if (s.listeners.empty()) return;
        end = s.nextId;  // a listener added while this line is delivered sees the next one
    }
    // The listeners run outside the lock (they may write lines, add or remove listeners, or
    // remove themselves): one at a time, each looked up after the one before has returned, so a
    // listener removed meanwhile is not called and nothing is copied.
    const std::string line(text);
    int after = 0;
    for (;;) {
        std::shared_ptr<Listener> fn;
        {
            std::lock_guard lock(s.mutex);
            auto it = std::upper_bound(s.listeners.begin(), s.listeners.end(), after,
                                       [](int id, const ListenerEntry& e) { return id < e.id; });
            if (it == s.listeners.end() || it->id >= end) break;
            after = it->id;
            fn = it->fn;
        }
        (*fn)(level, line);
    }
}

void Log::SetFile(const std::string& path) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.file.Open(path, kMaxFileBytes);
}

void Log::SetEcho(bool on) {
    std::lock_guard lock(State().mutex);
    State().echo = on;
}

void Log::SetVerbose(bool on) {
    std::lock_guard lock(State().mutex);
    State().verbose = on;
}

int Log::AddListener(Listener listener) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    const int id = s.nextId++;
    s.listeners.push_back({id, std::make_shared<Listener>(std::move(listener))});
    return id;
}

void Log::RemoveListener(int id) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.listeners, [id](const ListenerEntry& e) { return e.id == id; });
}

LogCapture::LogCapture() {
    id_ = Log::AddListener([this](LogLevel level, const std::string& text) { lines_.push_back({level, text}); });
}

LogCapture::~LogCapture() { Log::RemoveListener(id_); }

bool LogCapture::Contains(std::string_view needle) const { return Count(needle) > 0; }

int LogCapture::Count(std::string_view needle) const {
    int n = 0;
    for (auto& line : lines_)
        if (line.text.find(needle) != std::string::npos) ++n;
    return n;
}

}  // namespace nl
