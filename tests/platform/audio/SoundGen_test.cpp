// The clips the sound generator wrote into the build tree: one per sound name, audible, of a
// sensible length, and the loops join without a jump at the seam.

#include <algorithm>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "platform/audio/AudioClip.h"

namespace nl {
namespace {

// Every clip at the level its part of the mix takes (of full scale), so the race's sounds add up
// under full scale; every theme's music a minute or more before it repeats.
TEST(SoundGenTest, EveryGameSoundIsAnAudibleClip) {
    struct Case {
        const char* name;
        bool loop;
        float peak;
        float minSeconds = 0.03f;
    } cases[] = {
        {"000_game_bg", true, 0.24f, 60},        {"000_game_bg_canyon", true, 0.24f, 60},
        {"000_game_bg_dusk", true, 0.24f, 60},   {"000_game_bg_neon", true, 0.24f, 60},
        {"001_upgrade_bg", true, 0.3f, 60},      {"engine_player", true, 0.16f},
        {"engine_low", true, 0.16f},             {"engine_mid", true, 0.16f},
        {"engine_high", true, 0.16f},            {"engine_opponent", true, 0.1f},
        {"005_crash_death", false, 0.26f},       {"007_finish", false, 0.24f},
        {"008_win", false, 0.3f},                {"009_inupgrade", false, 0.24f},
        {"010_upgrade", false, 0.28f},           {"011_click", false, 0.22f},
        {"012_buy", false, 0.26f},               {"016_dududu", true, 0.16f},
        {"017_nos", false, 0.2f},                {"PopupOpen", false, 0.22f},
        {"PopupCloseButton", false, 0.22f},      {"Button", false, 0.22f},
    };
    for (const auto& c : cases) {
        const auto clip = AudioClip::Load(std::string(NL_SOUND_DIR) + "/" + c.name + ".wav");
        ASSERT_TRUE(clip) << c.name;
        EXPECT_EQ(clip->name(), c.name);
        EXPECT_GT(clip->length(), c.minSeconds) << c.name;
        EXPECT_LT(clip->length(), c.loop ? 90.0f : 2.5f) << c.name;
        const auto& s = clip->samples();
        int peak = 0;
        for (int16_t v : s) peak = std::max(peak, std::abs(int(v)));
        EXPECT_NEAR(peak / 32767.0f, c.peak, 0.01f) << c.name << " is not at its level in the mix";
        if (c.loop) {
            // The seam: the last sample leads into the first like any neighbouring pair.
            int step = 0;
            for (size_t i = 1; i < s.size(); ++i) step = std::max(step, std::abs(int(s[i]) - int(s[i - 1])));
            EXPECT_LE(std::abs(int(s.back()) - int(s.front())), step * 11 / 10 + 8) << c.name << " clicks when it loops";
        } else {
            EXPECT_LT(std::abs(int(s.back())), int(c.peak * 2500)) << c.name << " ends abruptly";
        }
    }
}

}  // namespace
}  // namespace nl
