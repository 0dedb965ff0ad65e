/*
 * Checks how log lines reach listeners, the log file and the terminal. The listener tests register
 * callbacks through a shared fixture, which gather what they hear in one list, so that comparing
 * it checks both who was called and in what order. The others point the log at a file in a
 * temporary folder and read back its size or text. Log's settings belong to the whole process, so
 * each test puts back what it changed before the next one runs.
 */
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/net/TempDir.h"

namespace nl {
namespace {

// Listeners that change the listener list while a line is delivered.
class LogListenersTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetEcho(false); }
    // Listeners capture the fixture by reference, so they must be gone before it is. Some ids here
    // were already removed by the test itself, so RemoveListener also gets ids no longer
    // registered. Echo goes back on because the terminal test below needs it.
    void TearDown() override {
        for (int id : ids) Log::RemoveListener(id);
        Log::SetEcho(true);
    }
    int Add(Log::Listener fn) {
        ids.push_back(Log::AddListener(std::move(fn)));
        return ids.back();
    }
    std::vector<int> ids;
    std::vector<std::string> heard;
};

TEST_F(LogListenersTest, AListenerThatRemovesItselfHearsNoMoreAndTheOthersGoOn) {
    int self = 0;
    Add([&](LogLevel, const std::string& t) { heard.push_back("a:" + t); });
    // The id is known once Add returns. The lambda holds self by reference and reads it when a
    // line arrives, by which time it is set.
    self = Add([&](LogLevel, const std::string& t) {
        heard.push_back("b:" + t);
        Log::RemoveListener(self);  // its own function is still running
    });
    Add([&](LogLevel, const std::string& t) { heard.push_back("c:" + t); });
    Log::Info("one");
    Log::Info("two");
    // "c:one" shows that a removal in the middle of a line does not make the next listener miss
    // it.
    EXPECT_EQ(heard, (std::vector<std::string>{"a:one", "b:one", "c:one", "a:two", "c:two"}));
}

TEST_F(LogListenersTest, AListenerRemovedOrAddedDuringALineCountsFromThenOn) {
    int later = 0;
    bool added = false;
    Add([&](LogLevel, const std::string& t) {
        heard.push_back("a:" + t);
        if (t != "one") return;
        Log::RemoveListener(later);  // not yet called for this line: it is not called at all
        if (!added) {
            added = true;
            Add([&](LogLevel, const std::string& u) { heard.push_back("new:" + u); });
        }
    });
    later = Add([&](LogLevel, const std::string& t) { heard.push_back("later:" + t); });
    Log::Info("one");
    Log::Info("two");
    // During "one" the first listener drops the later one and adds a new one, so nobody else hears
    // that line; "two" reaches the first and the new one.
    EXPECT_EQ(heard, (std::vector<std::string>{"a:one", "a:two", "new:two"}));
}

TEST_F(LogListenersTest, AListenerMayWriteLinesOfItsOwn) {
    Add([&](LogLevel level, const std::string& t) {
        heard.push_back(t);
        // The level test ends the recursion: the Info line comes back to this same listener, which
        // then writes nothing more.
        if (level == LogLevel::Warning) Log::Info("because of " + t);
    });
    Add([&](LogLevel, const std::string& t) { heard.push_back("2nd " + t); });
    Log::Warning("w");
    // The inner line goes to both listeners before the outer one moves on, so the second hears
    // "because of w" ahead of "w".
    EXPECT_EQ(heard, (std::vector<std::string>{"w", "because of w", "2nd because of w", "2nd w"}));
}

TEST_F(LogListenersTest, ALongTextIsCutWithItsLengthAndTheFileKeepsItsCap) {
    test::TempDir dir;
    Log::SetFile(dir.File("log.txt"));
    // 1 MB of a three-byte character: the cut falls on a character boundary.
    std::string name;
    for (int i = 0; i < (1 << 20) / 3; ++i) name += "名";
    Add([&](LogLevel, const std::string& t) { heard.push_back(t); });
    for (int i = 0; i < 600; ++i) Log::Info("saved name " + name);
    Log::SetFile("");
    ASSERT_EQ(heard.size(), 600u);
    EXPECT_LT(heard[0].size(), 8300u);
    // The 11 is the length of "saved name " in bytes; the note gives the full size before the cut.
    EXPECT_NE(heard[0].find(" … (cut: " + std::to_string(name.size() + 11) + " bytes in all)"), std::string::npos);
    EXPECT_EQ(heard[0].rfind("saved name 名名", 0), 0u);
    // The marker starts where the kept text ends: 11 bytes plus 3 for each whole character, so the
    // remainder by 3 must be that of 11, which is 2.
    const size_t cut = heard[0].find(" … (cut");
    EXPECT_EQ(cut % 3, 11u % 3) << "no character is split";
    // 600 lines of 8 KB went past the 4 MB cap: the file rotated, and neither part is over it.
    EXPECT_LE(std::filesystem::file_size(dir.File("log.txt")), 4u << 20);
    // file_size throws when the file is missing, so this also proves that a rotation took place.
    EXPECT_LE(std::filesystem::file_size(dir.File("log.txt.1")), 4u << 20);
    Log::Info(std::string(8 << 10, 'x'));
    EXPECT_EQ(heard.back(), std::string(8 << 10, 'x')) << "a text at the limit is whole";
}

// A missing or empty file gives an empty string, which then fails the comparison.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The terminal (stderr, here a file in its place) against log.txt: debug lines reach the file and
// the listeners always, the terminal only when verbose.
TEST(LogLevelsTest, DebugLinesGoToTheFileAndReachTheTerminalOnlyWhenVerbose) {
    const auto dir = std::filesystem::temp_directory_path() / ("nl_loglevels_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    LogCapture capture;
    Log::SetFile((dir / "log.txt").string());
    // Flushed before descriptor 2 is swapped, so text still buffered goes to the real terminal;
    // the second flush keeps this test's lines in terminal.txt.
    std::fflush(stderr);
    const int saved = ::dup(2);
    FILE* term = std::fopen((dir / "terminal.txt").c_str(), "w");
    ASSERT_NE(term, nullptr);
    ::dup2(::fileno(term), 2);
    Log::Info("race ready");
    Log::Debug("Log ► 读取 Player_Data===");
    Log::Warning("a warning");
    Log::SetVerbose(true);
    Log::Debug("shown when verbose");
    Log::SetVerbose(false);
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    std::fclose(term);
    Log::SetFile("");
    EXPECT_EQ(ReadAll(dir / "terminal.txt"), "[info] race ready\n[warning] a warning\n[debug] shown when verbose\n");
    EXPECT_EQ(ReadAll(dir / "log.txt"),
              "[info] race ready\n[debug] Log ► 读取 Player_Data===\n[warning] a warning\n[debug] shown when verbose\n");
    // The capture was made before the first line, so it holds all four, and index 1 is the debug
    // line the terminal did not show.
    ASSERT_EQ(capture.Lines().size(), 4u);
    EXPECT_EQ(capture.Lines()[1].level, LogLevel::Debug);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace nl
