#pragma once
// The engine log: info, warning and error lines to stderr and to log.txt in the data folder.
// Debug lines (the maker's trace, the raw saved records, SDK chatter) go to log.txt and to the
// listeners only; the terminal shows them too once SetVerbose(true) (--verbose). Rich-text tags in the texts (<color=…>, <b>, …) show as colours when stderr is a terminal and
// are left out of the file and of a redirected stderr; listeners get the texts as written.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace nl {

/// Debug: for log.txt (and a verbose terminal) only.
enum class LogLevel { Info, Warning, Error, Debug };

class Log {
public:
    /// Writes one line at the given level; a text over 8 KB is cut there, its length noted.
    static void Write(LogLevel level, std::string_view text);
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Debug(std::string_view text) { Write(LogLevel::Debug, text); }

    /// Also appends every line to this file from now on ("" stops writing to a file). At 4 MB the
    /// file becomes "<path>.1" (replacing the older one) and a new one starts.
    static void SetFile(const std::string& path);
    /// Turns the stderr copy on or off (tests switch it off to keep their output readable).
    static void SetEcho(bool on);
    /// Debug lines on stderr too (off by default).
    static void SetVerbose(bool on);

    /// A listener sees every line (tests use it to assert on log texts). Returns an id for RemoveListener.
    /// Listeners run in the order they were added, outside the log's lock: one may write lines and
    /// add or remove listeners, itself included. A listener added while a line is delivered sees
    /// the lines after it; one removed meanwhile is not called again.
    using Listener = std::function<void(LogLevel, const std::string&)>;
    static int AddListener(Listener listener);
    static void RemoveListener(int id);
};

/// Collects log lines while alive; for tests.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// True when some captured line contains `needle`.
    bool Contains(std::string_view needle) const;
    /// Number of captured lines containing `needle`.
    int Count(std::string_view needle) const;
    void Clear() { lines_.clear(); }
    struct Line { LogLevel level; std::string text; };
    const std::vector<Line>& Lines() const { return lines_; }

private:
    int id_ = 0;
    std::vector<Line> lines_;
};

}  // namespace nl
