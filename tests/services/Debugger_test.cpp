/*
 * Checks that each Debugger call reaches the engine log with its own coloured prefix and level,
 * and that the switch silences it.
 */
#include "services/Debugger.h"

#include <gtest/gtest.h>

#include "platform/core/Log.h"

namespace {

TEST(DebuggerTest, PrefixesLevelsAndSwitch) {
    nl::Log::SetEcho(false);
    nl::LogCapture log;
    ZOZ::Debugger::Log("SDK Initializenit==True");
    ZOZ::Debugger::LogWarning("计时已经结束！");
    ZOZ::Debugger::LogError("没有多语言数据!!!");
    // Stops the test here if lines are missing, since the checks below index into them.
    ASSERT_EQ(log.Lines().size(), 3u);
    EXPECT_EQ(log.Lines()[0].text, "<color=#0099bc><b>Log ► </b></color>SDK Initializenit==True");
    EXPECT_EQ(log.Lines()[0].level, nl::LogLevel::Debug);  // a trace line: log.txt, not the terminal
    EXPECT_EQ(log.Lines()[1].text, "<color=#FFFE00><b>Warning ► </b></color>计时已经结束！");
    EXPECT_EQ(log.Lines()[1].level, nl::LogLevel::Warning);
    EXPECT_EQ(log.Lines()[2].text, "<color=red><b>Error ► </b></color>没有多语言数据!!!");
    EXPECT_EQ(log.Lines()[2].level, nl::LogLevel::Error);

    EXPECT_TRUE(ZOZ::Debugger::logEnabled);  // on by default
    ZOZ::Debugger::logEnabled = false;
    ZOZ::Debugger::Log("hidden");
    ZOZ::Debugger::LogError("hidden");
    // The switch is shared by the whole process, so later tests would stay silent without this.
    ZOZ::Debugger::logEnabled = true;
    // Still 3: the switch holds back errors too.
    EXPECT_EQ(log.Lines().size(), 3u);
    nl::Log::SetEcho(true);
}

}  // namespace
