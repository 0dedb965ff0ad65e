/*
 * Gives the desktop host tests a shared setting: SetUp empties a temporary folder, points the
 * analytics file and the SDK at it, installs the host and then selects the channel, and TearDown
 * takes this down again. Tests act through Sdk(), follow adverts through Screen(), and check
 * results in the folder's files or the captured warnings.
 */
#pragma once
// A fresh engine with the Google channel bound over the real desktop host, in a temporary data
// folder. Frames advance on the manual clock, so the adverts' seconds pass in a few milliseconds.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/core/Log.h"
#include "platform/headless/Harness.h"
#include "sdk/AnalyticsFile.h"
#include "sdk/AppConfig.h"
#include "sdk/NimboSdk.h"
#include "sdk/desktop/DesktopAdScreen.h"
#include "sdk/desktop/DesktopHost.h"

namespace Nimbo::test {

class DesktopHostFixture : public ::testing::Test {
protected:
    nl::Harness harness;
    // The process id and the test name keep test processes running side by side out of one
    // another's folders.
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("nl_desktop_host_" + std::to_string(::getpid()) + "_" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::vector<std::string> warnings;
    int listener = 0;

    void SetUp() override {
        nl::Log::SetEcho(false);
        // The lambda holds this, so TearDown has to remove the listener before the fixture is
        // destroyed.
        listener = nl::Log::AddListener([this](nl::LogLevel level, const std::string& t) {
            if ((level == nl::LogLevel::Warning || level == nl::LogLevel::Error)) warnings.push_back(t);
        });
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        NimboSdk::SetInstanceNull();
        AnalyticsFile::SetDataDir(dir.string());
        NimboSdk::SetPersistentDataPath(dir.string());
        Install(true);
        AppConfigAsset asset;
        asset.CHANNEL = AppChannel::QLMGoogle;
        AppConfig::SetAsset(asset);
    }
    void TearDown() override {
        nl::Log::RemoveListener(listener);
        NimboSdk::SetInstanceNull();
        DesktopHost::Uninstall();
        AnalyticsFile::SetDataDir("");
        NimboSdk::SetPersistentDataPath("");
        AppConfig::Reload();
        std::filesystem::remove_all(dir);
    }
    // Tests call this again after SetUp to change how adverts end: by themselves with true, or by
    // PressClose() with false.
    void Install(bool autoClose) {
        DesktopHostOptions o;
        o.dataDir = dir.string();
        o.packsDir = (dir / "packs").string();
        o.adverts.draw = false;
        o.adverts.autoClose = autoClose;
        DesktopHost::Install(o);
    }

    NimboSdk* Sdk() { return NimboSdk::Instance(); }
    DesktopAdScreen* Screen() { return DesktopAdScreen::InstanceIfAny(); }
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // the host looks for it.
    void Put(const std::string& name, const std::string& text) { std::ofstream(dir / name, std::ios::binary) << text; }
    // A missing file reads as an empty string.
    std::string Get(const std::filesystem::path& p) const {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    /// The lines of analytics.jsonl.
    std::vector<nlohmann::json> Analytics() const {
        std::vector<nlohmann::json> out;
        std::ifstream in(dir / "analytics.jsonl");
        // A line that is not valid JSON throws here and fails the test.
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }
};

}  // namespace Nimbo::test
