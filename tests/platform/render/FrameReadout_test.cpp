/*
 * Checks the frame-timing readout from its CSV log to its on-screen text. The harness steps frames
 * while a render hook supplies known work and GPU wait, and the test compares those with the
 * logged rows and the averaged figures. The readout and the UI draw list are shared static state,
 * so the tests install, uninstall and clear them explicitly.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/device/DeviceInfo.h"
#include "platform/headless/Harness.h"
#include "platform/render/FrameReadout.h"
#include "platform/render/UiDrawList.h"

namespace nl {
namespace {

// A file that cannot be opened gives an empty list, which the caller's line count then catches.
std::vector<std::string> Lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

// Frames that take 8 ms of work and wait 4 ms for the "GPU": the log holds every frame with those
// parts, and after half a second the overlay's averages say the same.
TEST(FrameReadoutTest, LogsEveryFrameAndAveragesWhereItsTimeGoes) {
    Harness h;
    const std::string path = (std::filesystem::temp_directory_path() / "nl_fps_log_test.csv").string();
    FrameReadout::Install();
    ASSERT_TRUE(FrameReadout::OpenLog(path));
    Engine::AddHook(EnginePhase::Render, [] {
        std::this_thread::sleep_for(std::chrono::milliseconds(8));
        // The wait is reported in seconds and logged in milliseconds: 0.004 becomes 4.0.
        FrameReadout::AddGpuWait(0.004);
    });
    h.Step(70);
    FrameReadout::Uninstall();
    const auto lines = Lines(path);
    // One header and 70 frames.
    ASSERT_EQ(lines.size(), 71u);
    EXPECT_EQ(lines[0], "frame,time_s,frame_ms,main_ms,gpu_wait_ms");
    int frame = -1;
    double t = 0, frameMs = 0, mainMs = 0, gpuMs = 0;
    ASSERT_EQ(std::sscanf(lines[50].c_str(), "%d,%lf,%lf,%lf,%lf", &frame, &t, &frameMs, &mainMs, &gpuMs), 5);
    EXPECT_EQ(frame, 49);
    EXPECT_GT(t, 0.3);
    EXPECT_NEAR(gpuMs, 4.0, 1e-6);
    EXPECT_GE(mainMs, 8.0 - 4.0 - 0.5);  // the sleep minus what was reported as GPU wait
    EXPECT_GE(frameMs, 7.5);
    const FrameFigures& f = FrameReadout::figures();
    EXPECT_GT(f.fps, 1.0);
    // An 8 ms sleep caps the rate at 125 frames per second; the bound leaves a little room.
    EXPECT_LT(f.fps, 130.0);
    EXPECT_NEAR(f.gpuWaitMs, 4.0, 1e-6);
    EXPECT_GE(f.frameMs, 7.5);
    std::filesystem::remove(path);
}

TEST(FrameReadoutTest, OverlayIsOffUntilToggledAndNamesItsFigures) {
    Harness h;
    DeviceInfo::SetScreenSize(540, 960);
    FrameReadout::Install();
    FrameReadout::SetVisible(false);
    // Starts from an empty list, so vertices found after a step come from that step.
    UiDrawList::Clear();
    h.Step(1);
    EXPECT_TRUE(UiDrawList::vertices().empty());
    FrameReadout::Toggle();
    EXPECT_TRUE(FrameReadout::visible());
    h.Step(1);
    EXPECT_FALSE(UiDrawList::vertices().empty());
    FrameReadout::Toggle();
    FrameReadout::Uninstall();
    UiDrawList::Clear();
    DeviceInfo::ResetOverrides();
    FrameFigures f;
    f.fps = 59.6;
    f.frameMs = 16.78;
    f.mainMs = 5.04;
    f.gpuWaitMs = 9.96;
    // Shows the rounding: 59.6 becomes 60, 16.78 becomes 16.8 and 9.96 becomes 10.0.
    EXPECT_EQ(FrameReadout::Text(f), "60 fps  16.8 ms\nmain 5.0 ms  GPU wait 10.0 ms");
}

TEST(FrameReadoutTest, AnUnwritableLogIsRefused) {
    EXPECT_FALSE(FrameReadout::OpenLog("/nonexistent-folder/fps.csv"));
}

}  // namespace
}  // namespace nl
