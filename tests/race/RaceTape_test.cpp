// Race tapes on disk: what is written reads back exactly, and a damaged or foreign file is refused
// with the line that is wrong. (A whole race recorded by hand and replayed in racesim:
// tests/nitroloop/HandDriving_test.cpp.)

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "platform/headless/Harness.h"
#include "race/RaceTape.h"
#include "race/RaceTapeDeck.h"

namespace nl {
namespace {

namespace fs = std::filesystem;

// Saves a hand-built race tape, loads it back and compares it, then feeds the loader damaged
// variants and checks the message each one gets. The fixture gives every test a scratch directory,
// made before the test and deleted after it. SampleTape supplies the values for the round trip and
// also the valid header that the damaged variants are cut from. The last test records through the
// static RaceTapeDeck while a Harness steps frames, then reads the result with the same loader.
class RaceTapeFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's files.
        // Tests within one process share the path, so each relies on TearDown having emptied it.
        dir_ = fs::temp_directory_path() / ("nl_race_tape_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path Write(const std::string& name, const std::string& text) {
        const fs::path p = dir_ / name;
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before a caller loads it. Opening truncates, which lets the cases reuse one file name.
        std::ofstream(p) << text;
        return p;
    }
    fs::path dir_;
};

RaceTape SampleTape() {
    RaceTape t;
    t.level = 3;
    // The fifth value lies about three double steps below 1/60, so a writer that rounds to fewer
    // digits would be caught.
    t.clock = {1.0166666666666666, 1.0166666666666666, 2.5, 1.0, 1.0 / 60 - 1e-17, 61};
    t.random = "12345 67890";
    t.player = R"({"level":2,"level_sheet":2,"nitrogen":1})";
    t.common = R"({"gameCount":4})";
    RaceTape::Frame start;
    start.commands = "S";
    RaceTape::Frame drive;
    // One character per throttle read, 1 or 0.
    drive.accelerating = "10";
    drive.shifts = {-0.1f, std::bit_cast<float>(0x00000001u), 3.4e38f};  // a denormal and a huge one read back exactly
    drive.commands = "NR";
    RaceTape::Frame paused;
    paused.timeScale = 0;
    t.frames = {start, drive, paused};
    t.finishFrame = 2;
    t.place = 4;
    return t;
}

TEST_F(RaceTapeFile, WhatIsWrittenReadsBackBitForBit) {
    const RaceTape t = SampleTape();
    std::string error;
    ASSERT_TRUE(t.Save((dir_ / "a.tape").string(), error)) << error;
    const std::optional<RaceTape> back = RaceTape::Load((dir_ / "a.tape").string(), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->level, 3);
    // Compared as bit patterns because == would take -0.0 for 0.0.
    EXPECT_EQ(std::bit_cast<uint64_t>(back->clock.time), std::bit_cast<uint64_t>(t.clock.time));
    EXPECT_EQ(std::bit_cast<uint64_t>(back->clock.accumulator), std::bit_cast<uint64_t>(t.clock.accumulator));
    EXPECT_EQ(back->clock.frameCount, 61);
    EXPECT_EQ(back->random, t.random);
    EXPECT_EQ(back->player, t.player);
    // Must stop the test on a mismatch, since the lines below index the frames.
    ASSERT_EQ(back->frames.size(), 3u);
    EXPECT_EQ(back->frames[0].commands, "S");
    EXPECT_EQ(back->frames[1].accelerating, "10");
    ASSERT_EQ(back->frames[1].shifts.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(std::bit_cast<uint32_t>(back->frames[1].shifts[i]), std::bit_cast<uint32_t>(t.frames[1].shifts[i]));
    EXPECT_EQ(back->frames[1].commands, "NR");
    EXPECT_EQ(back->frames[2].timeScale, 0.0f);
    EXPECT_EQ(back->finishFrame, 2);
    EXPECT_EQ(back->place, 4);
}

TEST_F(RaceTapeFile, DamagedOrForeignFilesAreRefusedWithTheLine) {
    std::string error;
    ASSERT_TRUE(SampleTape().Save((dir_ / "good.tape").string(), error));
    std::stringstream good;
    good << std::ifstream(dir_ / "good.tape").rdbuf();
    const std::string header = good.str().substr(0, good.str().find('\n') + 1);
    // Works on a copy, leaving the header intact for the next case. The text sought must be
    // present: otherwise find gives npos and replace throws.
    auto replaceIn = [](std::string s, const std::string& from, const std::string& to) {
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    struct Case {
        const char* what;
        std::string text;
        const char* says;
    };
    // The last four cases also hold fewer frames than the header's 3, yet expect the message about
    // the bad line, so that has to be reported before the count is checked.
    const Case cases[] = {
        {"an empty file", "", ":0: empty file"},
        {"another JSON file", "{\"level\": 1}\n", ":1: not a race tape"},
        {"a later version", replaceIn(header, "\"nitroloop_race_tape\":1", "\"nitroloop_race_tape\":9"), ":1: race tape version 9"},
        {"a clock that is not hexadecimal", replaceIn(header, "\"realtime\":\"0x1.4p+1\"", "\"realtime\":\"soon\""), ":1: the clock"},
        {"cut short: fewer frames than the header", header + "{\"c\":\"S\"}\n", "holds 1 frames, its header says 3"},
        {"a frame that is not JSON", header + "{\"c\":\"S\"}\nnot json\n", ":3: a frame is not a JSON object"},
        {"an unknown command", header + "{\"c\":\"X\"}\n", ":2: bad commands"},
        {"a lane read that is no number", header + "{\"s\":[\"left\"]}\n", ":2: bad lane read"},
        {"a throttle read that is no bit", header + "{\"a\":\"12\"}\n", ":2: bad throttle reads"},
    };
    for (const Case& c : cases) {
        const fs::path p = Write("bad.tape", c.text);
        // Cleared so that a message left by the previous case cannot satisfy the search below.
        error.clear();
        EXPECT_FALSE(RaceTape::Load(p.string(), error)) << c.what;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
    }
    EXPECT_FALSE(RaceTape::Load((dir_ / "missing.tape").string(), error));
    EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
}

TEST_F(RaceTapeFile, ARaceQuitBeforeItsFinishLeavesTheTapeSoFar) {
    Harness h;
    const std::string path = (dir_ / "quit.tape").string();
    RaceTapeDeck::Record(path);
    RaceTapeDeck::WriteUnfinished();  // no race began: nothing to write
    EXPECT_FALSE(fs::exists(path));
    RaceTapeDeck::SceneArrived(2);
    h.Step(3);  // frames 0..2 after the arrival
    // Three steps complete frames 0, 1 and 2, which leaves frame 3 under way.
    EXPECT_EQ(RaceTapeDeck::frame(), 3);
    RaceTapeDeck::WriteUnfinished();
    std::string error;
    const std::optional<RaceTape> t = RaceTape::Load(path, error);
    // Comes before the assertion, which returns on failure and would leave the shared deck running
    // for later tests.
    RaceTapeDeck::Stop();
    ASSERT_TRUE(t) << error;
    EXPECT_EQ(t->level, 2);
    EXPECT_EQ(t->finishFrame, -1);
    EXPECT_EQ(t->place, 0);
    EXPECT_EQ(t->frames.size(), 4u);  // the frame under way when the game quit included
}

}  // namespace
}  // namespace nl
