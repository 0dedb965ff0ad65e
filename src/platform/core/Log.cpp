#include "platform/core/Log.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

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

struct LogState {
    std::mutex mutex;
    RotatingFile file;
    bool echo = true;
    bool colour = StderrWantsColour();
    bool trueColour = TerminalHasTrueColour();
    int nextId = 1;
    std::map<int, Log::Listener> listeners;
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
    }
    return "?";
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    std::map<int, Listener> listeners;
    {
        std::lock_guard lock(s.mutex);
        // Rich-text tags: colours on a terminal, left out everywhere else.
        const std::string plain = LogTags::Strip(text);
        if (s.echo && s.colour) {
            const char* mark = level == LogLevel::Error ? "\x1b[1;31m" : level == LogLevel::Warning ? "\x1b[33m" : "";
            const std::string shown = LogTags::ToAnsi(text, s.trueColour);
            std::fprintf(stderr, "%s[%s]%s %.*s\n", mark, LevelName(level), *mark ? "\x1b[0m" : "", int(shown.size()), shown.data());
        } else if (s.echo) {
            std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), int(plain.size()), plain.data());
        }
        if (s.file.isOpen()) s.file.Append("[" + std::string(LevelName(level)) + "] " + plain + "\n");
        listeners = s.listeners;
    }
    std::string line(text);
    for (auto& [id, fn] : listeners) fn(level, line);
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

int Log::AddListener(Listener listener) {
    std::lock_guard lock(State().mutex);
    int id = State().nextId++;
    State().listeners[id] = std::move(listener);
    return id;
}

void Log::RemoveListener(int id) {
    std::lock_guard lock(State().mutex);
    State().listeners.erase(id);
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
