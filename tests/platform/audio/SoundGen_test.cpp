// The clips the sound generator wrote into the build tree: one per sound name, audible, of a
// sensible length, and the loops join without a jump at the seam.

#include <algorithm>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "platform/audio/AudioClip.h"

namespace nl {
namespace {

TEST(SoundGenTest, EveryGameSoundIsAnAudibleClip) {
    struct Case {
        const char* name;
        bool loop;
    } cases[] = {
        {"000_game_bg", true},   {"001_upgrade_bg", true}, {"engine_player", true},   {"engine_opponent", true},
        {"005_crash_death", false}, {"007_finish", false}, {"008_win", false},        {"009_inupgrade", false},
        {"010_upgrade", false},  {"011_click", false},     {"012_buy", false},        {"016_dududu", true},
        {"017_nos", false},      {"PopupOpen", false},     {"PopupCloseButton", false}, {"Button", false},
    };
    for (const auto& c : cases) {
        const auto clip = AudioClip::Load(std::string(NL_SOUND_DIR) + "/" + c.name + ".wav");
        ASSERT_TRUE(clip) << c.name;
        EXPECT_EQ(clip->name(), c.name);
        EXPECT_GT(clip->length(), 0.03f) << c.name;
        EXPECT_LT(clip->length(), c.loop ? 12.0f : 2.5f) << c.name;
        const auto& s = clip->samples();
        int peak = 0;
        for (int16_t v : s) peak = std::max(peak, std::abs(int(v)));
        EXPECT_GT(peak, 16000) << c.name << " is too quiet";
        if (c.loop) {
            // The seam: the last sample leads into the first like any neighbouring pair.
            EXPECT_LT(std::abs(int(s.back()) - int(s.front())), 4000) << c.name << " clicks when it loops";
        } else {
            EXPECT_LT(std::abs(int(s.back())), 2000) << c.name << " ends abruptly";
        }
    }
}

}  // namespace
}  // namespace nl
