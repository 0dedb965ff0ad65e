/*
 * Passes engine log lines to a writer callback in pieces small enough for one logcat entry.
 * Install registers a listener with Log that maps each line's level to a priority and lets Send
 * strip the tags and cut the text. The listener's id, kept under a mutex, is what Remove needs to
 * unregister it.
 */
#include "platform/android/LogcatSink.h"

#include <mutex>
#include <string>

#ifdef __ANDROID__
#include <android/log.h>
#endif

#include "platform/core/Log.h"
#include "platform/core/LogTags.h"

namespace nl {
namespace {

// Guards gListener, where -1 means that no listener is installed.
std::mutex gMutex;
int gListener = -1;

int PriorityOf(LogLevel level) {
    switch (level) {
    case LogLevel::Debug: return LogcatSink::kDebug;
    case LogLevel::Info: return LogcatSink::kInfo;
    case LogLevel::Warning: return LogcatSink::kWarn;
    case LogLevel::Error: return LogcatSink::kError;
    }
    return LogcatSink::kInfo;
}

}  // namespace

void LogcatSink::Send(const Writer& writer, int priority, std::string_view text) {
    const std::string plain = LogTags::Strip(text);
    size_t at = 0;
    // The test comes last so that an empty line still writes one empty entry.
    do {
        // 9000 ASCII bytes become entries of 4000, 4000 and 1000.
        size_t end = std::min(plain.size(), at + kEntryBytes);
        // Never between the bytes of one UTF-8 character.
        while (end < plain.size() && end > at && (static_cast<unsigned char>(plain[end]) & 0xC0) == 0x80) --end;
        const std::string entry = plain.substr(at, end - at);
        writer(priority, kTag, entry.c_str());
        at = end;
    } while (at < plain.size());
}

void LogcatSink::Install(Writer writer) {
    // Must run before the lock below, because Remove takes the same non-recursive mutex.
    Remove();
    std::lock_guard lock(gMutex);
    gListener = Log::AddListener([writer = std::move(writer)](LogLevel level, const std::string& text) {
        Send(writer, PriorityOf(level), text);
    });
}

void LogcatSink::InstallLogcat() {
#ifdef __ANDROID__
    Install([](int priority, const char* tag, const char* text) { __android_log_write(priority, tag, text); });
#else
    Log::Warning("LogcatSink: there is no logcat off Android; the log stays on stderr and in log.txt");
#endif
}

void LogcatSink::Remove() {
    std::lock_guard lock(gMutex);
    if (gListener >= 0) Log::RemoveListener(gListener);
    gListener = -1;
}

}  // namespace nl
