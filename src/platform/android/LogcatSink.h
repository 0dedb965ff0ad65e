#pragma once
// The engine log on a phone goes to logcat: every line, with its level as logcat's priority
// (Debug → DEBUG, Info → INFO, Warning → WARN, Error → ERROR), under the tag "NitroLoop", with
// the rich-text colour tags left out. Logcat keeps at most about 4 KB of one entry, so a longer
// line is written as several entries, cut between UTF-8 characters.

#include <functional>
#include <string_view>

namespace nl {

class LogcatSink {
public:
    /// logcat's priorities (android/log.h).
    enum Priority { kDebug = 3, kInfo = 4, kWarn = 5, kError = 6 };
    /// Writes one entry: the phone's __android_log_write, a recorder in tests.
    using Writer = std::function<void(int priority, const char* tag, const char* text)>;
    static constexpr const char* kTag = "NitroLoop";
    /// Bytes of one entry at most.
    static constexpr size_t kEntryBytes = 4000;

    /// Starts sending the log to `writer` (replaces an earlier one).
    static void Install(Writer writer);
    /// On Android: Install with __android_log_write.
    static void InstallLogcat();
    /// Stops.
    static void Remove();
    /// What Install's listener does with one line.
    static void Send(const Writer& writer, int priority, std::string_view text);
};

}  // namespace nl
