/*
 * Checks how rich-text tags in log lines are removed by Strip or turned into terminal escape codes
 * by ToAnsi. The last test follows lines through Log itself, where the file gets the stripped text
 * and listeners get the tags. It changes Log's global echo and file settings, so it sets them back
 * before it ends.
 */
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/LogTags.h"

namespace nl {
namespace {

TEST(LogTagsTest, StripLeavesTheTextAsItStands) {
    struct Case {
        const char* in;
        const char* out;
    };
    // A known name is not enough for a tag to be taken out: <b=1> has a value it may not have,
    // <color> lacks the one it needs, and the last <color= is never closed. All of them stay as
    // text.
    const Case cases[] = {
        {"<color=#0099bc><b>Log ► </b></color>OutsideInitCompleted", "Log ► OutsideInitCompleted"},
        {"<color=red><b>Error ► </b></color>没有多语言数据!!!", "Error ► 没有多语言数据!!!"},
        {"<color=#0099bc><b>Log ► </b></color><color=green>读取 Player_Data===</color>", "Log ► 读取 Player_Data==="},
        {"<size=30>big</size> <i>slanted</i> <color=\"#FF0000\">q</color>", "big slanted q"},
        // Not our tags: text.
        {"a < b and c > d", "a < b and c > d"},
        {"<unknown> <br> <b=1> <color> </color=red> <color=", "<unknown> <br> <b=1> <color> </color=red> <color="},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(LogTags::Strip(c.in), c.out) << c.in;
}

// Each tag writes the whole style in force: a reset (0), then 1 if bold, then the colour. A
// closing tag writes the style that remains, so </b> inside #0099bc gives 0;38;2;0;153;188. Text
// that produced any escape code ends with one more reset.
TEST(LogTagsTest, AnsiShowsColoursAndGoesBackAtEachClosingTag) {
    EXPECT_EQ(LogTags::ToAnsi("<color=#0099bc><b>Log ► </b></color>text"),
              "\x1b[0;38;2;0;153;188m\x1b[0;1;38;2;0;153;188mLog ► \x1b[0;38;2;0;153;188m\x1b[0mtext\x1b[0m");
    // Nested colours: the outer one comes back.
    EXPECT_EQ(LogTags::ToAnsi("<color=red>a<color=#0F0>b</color>c</color>"),
              "\x1b[0;38;2;255;0;0ma\x1b[0;38;2;0;255;0mb\x1b[0;38;2;255;0;0mc\x1b[0m\x1b[0m");
    // 256 colours for terminals without 24-bit colour: pure red is 196, the log blue near 31.
    EXPECT_EQ(LogTags::ToAnsi("<color=red>a</color>", false), "\x1b[0;38;5;196ma\x1b[0m\x1b[0m");
    // In the 6x6x6 colour cube, FF and FE both round to level 5 and 00 to level 0, so the index is
    // 16 + 36*5 + 6*5 + 0 = 226.
    EXPECT_EQ(LogTags::ToAnsi("<color=#FFFE00>w</color>", false), "\x1b[0;38;5;226mw\x1b[0m\x1b[0m");
    // Colour names in any case.
    EXPECT_EQ(LogTags::ToAnsi("<color=Red>a</color>", false), "\x1b[0;38;5;196ma\x1b[0m\x1b[0m");
    EXPECT_EQ(LogTags::ToAnsi("<color=YELLOW>a</color>", false), LogTags::ToAnsi("<color=yellow>a</color>", false));
    // A colour we cannot read keeps the one in force; sizes are dropped; plain text is untouched.
    EXPECT_EQ(LogTags::ToAnsi("<color=red>a<color=nope>b</color></color>"),
              "\x1b[0;38;2;255;0;0ma\x1b[0;38;2;255;0;0mb\x1b[0;38;2;255;0;0m\x1b[0m\x1b[0m");
    // A dropped tag writes no code, so there is no closing reset either.
    EXPECT_EQ(LogTags::ToAnsi("<size=40>x</size>"), "x");
    EXPECT_EQ(LogTags::ToAnsi("no tags, 1 < 2"), "no tags, 1 < 2");
    // Unbalanced closing tags do no harm.
    EXPECT_EQ(LogTags::ToAnsi("</color></b>x"), "\x1b[0m\x1b[0mx\x1b[0m");
}

TEST(LogTagsTest, LogFileHoldsTheTextsWithoutTagsAndListenersGetThemAsWritten) {
    // The process id keeps test runs going on at the same time out of each other's file.
    const auto file = std::filesystem::temp_directory_path() / ("nl_logtags_" + std::to_string(::getpid()) + ".txt");
    std::filesystem::remove(file);
    // Has to exist before the first line is logged, as it is compared with both lines below.
    LogCapture capture;
    Log::SetEcho(false);
    Log::SetFile(file.string());
    Log::Info("<color=#0099bc><b>Log ► </b></color><color=green>读取 Common_Data===</color>");
    Log::Warning("<color=#FFFE00><b>Warning ► </b></color>a <b>bold</b> claim");
    Log::SetFile("");
    Log::SetEcho(true);
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "[info] Log ► 读取 Common_Data===\n[warning] Warning ► a bold claim\n");
    ASSERT_EQ(capture.Lines().size(), 2u);
    EXPECT_EQ(capture.Lines()[0].text, "<color=#0099bc><b>Log ► </b></color><color=green>读取 Common_Data===</color>");
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace nl
