// The engine log as logcat gets it: priorities by level, the tag, colour tags left out, long
// lines in entries logcat keeps whole, never cut inside a UTF-8 character.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/android/LogcatSink.h"
#include "platform/core/Log.h"

namespace nl {
namespace {

struct Entry {
    int priority;
    std::string tag, text;
};

TEST(LogcatSinkTest, EveryLineReachesLogcatWithItsPriorityAndWithoutTags) {
    std::vector<Entry> entries;
    Log::SetEcho(false);
    LogcatSink::Install([&](int p, const char* tag, const char* text) { entries.push_back({p, tag, text}); });
    Log::Info("<color=#0099bc><b>Log ► </b></color>读取 Player_Data");
    Log::Warning("slow frame");
    Log::Error("<color=red>no content</color>");
    Log::Debug("raw record");
    LogcatSink::Remove();
    Log::Info("after the sink went");
    Log::SetEcho(true);
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].priority, LogcatSink::kInfo);
    EXPECT_EQ(entries[0].tag, "NitroLoop");
    EXPECT_EQ(entries[0].text, "Log ► 读取 Player_Data");
    EXPECT_EQ(entries[1].priority, LogcatSink::kWarn);
    EXPECT_EQ(entries[2].priority, LogcatSink::kError);
    EXPECT_EQ(entries[2].text, "no content");
    EXPECT_EQ(entries[3].priority, LogcatSink::kDebug);
}

TEST(LogcatSinkTest, ALongLineIsSplitBetweenCharacters) {
    std::vector<std::string> parts;
    auto record = [&](int, const char*, const char* text) { parts.emplace_back(text); };
    // 3-byte characters so that the entry limit falls inside one.
    std::string text;
    while (text.size() < LogcatSink::kEntryBytes * 2 + 100) text += "赛";
    LogcatSink::Send(record, LogcatSink::kInfo, text);
    ASSERT_EQ(parts.size(), 3u);
    std::string joined;
    for (const auto& p : parts) {
        EXPECT_LE(p.size(), LogcatSink::kEntryBytes);
        EXPECT_EQ(p.size() % 3, 0u) << "cut inside a character";
        joined += p;
    }
    EXPECT_EQ(joined, text);
    parts.clear();
    LogcatSink::Send(record, LogcatSink::kInfo, "");
    EXPECT_EQ(parts, (std::vector<std::string>{""}));  // an empty line is still a line
}

}  // namespace
}  // namespace nl
