#pragma once
// A fresh engine with the game's canvas and views (the real content, plus test views in a
// temporary content folder), a 540×960 screen, a new player's record and the sound switches on.

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "data/DataMgr.h"
#include "data/ExcelMgr.h"
#include "data/MultMgr.h"
#include "data/Player_Data.h"
#include "platform/content/ContentFixture.h"
#include "platform/content/ContentStore.h"
#include "platform/core/Log.h"
#include "platform/device/DeviceInfo.h"
#include "platform/headless/Harness.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiSystem.h"
#include "services/SoundMgr.h"
#include "ui/UIMgr.h"

namespace nl::test {

class UiFixture : public ::testing::Test {
protected:
    /// Adds test content before the store opens (override and call the base last).
    virtual void AddContent(ContentFixture&) {}

    void SetUp() override {
        Log::SetEcho(false);
        DeviceInfo::SetScreenSize(540, 960);
        const char* src = std::getenv("NL_SOURCE_DIR");
        ASSERT_NE(src, nullptr) << "NL_SOURCE_DIR is set by CTest";
        // The game's content is the root (its built-in resources live there); test views come
        // from a folder of their own.
        std::string error;
        ASSERT_TRUE(ContentStore::Initialize(std::string(src) + "/content", &error)) << error;
        AddContent(content_);
        ASSERT_TRUE(content_.Mount());
#ifdef NL_GENERATED_UI_DIR
        ContentStore::Mount(NL_GENERATED_UI_DIR, &error);
#endif
        SoundMgr::Instance().ResetState();
        // The configuration: sound names, effect presets, the bar's counting time.
        ExcelMgr::soCore.reset();
        bool configured = false;
        ExcelMgr::Initialize([&] { configured = true; });
        ASSERT_TRUE(h.WaitUntil([&] { return configured; }));
        SoundMgr::Instance().SetAudioConfig(ExcelMgr::soCore->audioConfig);
        MultMgr::Instance().SetLanguage("US");  // the labels' texts
        DataMgr::Instance().playerData = std::make_unique<Player_Data>();
        UIMgr::Instance().ResetState();
        ASSERT_TRUE(UIMgr::Instance().ui_canvas) << "the canvas \"ZOZCanvas\" did not load";
        h.Step();  // the first UI pass lays the canvas out
    }
    void TearDown() override {
        DataMgr::Instance().playerData.reset();
        ExcelMgr::soCore.reset();
        ContentStore::Reset();
        DeviceInfo::ResetOverrides();
        Log::SetEcho(true);
    }

    /// Runs frames until `done` (loads finish on the worker thread).
    bool WaitFor(const std::function<bool()>& done) { return h.WaitUntil(done); }

    Harness h;
    ContentFixture content_;
};

}  // namespace nl::test
