/*
 * Tests clips, sources and the audio device with a generated sine tone in place of sound files. A
 * clip is encoded to WAV and read back, then damaged copies are tried. The SilentSourceTest cases
 * run with no device open, so playing time follows the harness's frames; the last test opens the
 * mixer on a dummy driver and counts busy channels. The device is shared by the process, so that
 * test closes it again, which the silent cases need if they run later.
 */
#include <cstdlib>

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/headless/Harness.h"

// SDL's audio start-up asks D-Bus about the session, which keeps an allocation for the process
// lifetime (the sanitizer build runs this test too).
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace nl {
namespace {

// 0.5 s at 44100 Hz in stereo is 22050 frames, or 44100 values. The sine runs straight through the
// array, so the two channels differ.
std::shared_ptr<AudioClip> Tone(float seconds, int channels = 1, int rate = 22050) {
    std::vector<int16_t> s(size_t(seconds * float(rate)) * size_t(channels));
    for (size_t i = 0; i < s.size(); ++i) s[i] = int16_t(8000.0 * std::sin(double(i) * 0.05));
    return AudioClip::FromSamples(std::move(s), channels, rate, "tone");
}

TEST(AudioClipTest, WavRoundTripAndBadFiles) {
    const auto tone = Tone(0.5f, 2, 44100);
    const std::string wav = AudioClip::EncodeWav(tone->samples(), 2, 44100);
    const auto back = AudioClip::FromWav(wav, "back");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->channels(), 2);
    EXPECT_EQ(back->frequency(), 44100);
    EXPECT_NEAR(back->length(), 0.5f, 1e-3);
    EXPECT_EQ(back->samples(), tone->samples());

    // The explicit length 12 keeps the zero bytes in the string. Byte 20 of the WAV holds the
    // format code, where 3 means float samples.
    struct Case {
        const char* what;
        std::string bytes;
    } bad[] = {
        {"empty", ""},
        {"not riff", "JUNKJUNKJUNKJUNK"},
        {"no fmt", std::string("RIFF\x04\0\0\0WAVE", 12)},
        {"float samples", [&] { std::string w = wav; w[20] = 3; return w; }()},
    };
    for (const auto& c : bad) {
        std::string error;
        EXPECT_EQ(AudioClip::FromWav(c.bytes, "x", &error), nullptr) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    // A data chunk cut short keeps what is there.
    const auto cut = AudioClip::FromWav(std::string_view(wav).substr(0, 44 + 44100), "cut");
    ASSERT_TRUE(cut);
    EXPECT_NEAR(cut->length(), 0.25f, 1e-3);
}

class SilentSourceTest : public ::testing::Test {
protected:
    Harness h;
    // Declared after h, so the harness exists before this initialiser creates an object.
    AudioSource* src = GameObject::Create("src")->AddComponent<AudioSource>();
};

TEST_F(SilentSourceTest, OneShotPlaysForItsLengthLoopGoesOn) {
    ASSERT_FALSE(AudioDevice::isOpen());
    src->clip = Tone(0.5f);
    src->Play();
    EXPECT_TRUE(src->isPlaying());
    h.RunFor(0.4f);
    EXPECT_TRUE(src->isPlaying());
    h.RunFor(0.15f);
    EXPECT_FALSE(src->isPlaying());

    src->loop = true;
    src->Play();
    h.RunFor(2.0f);
    EXPECT_TRUE(src->isPlaying());
    // Four clip lengths have passed, yet time() stays within one cycle.
    EXPECT_LT(src->time(), 0.5f);
    src->Stop();
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(SilentSourceTest, PauseHoldsTheTimeAndTimeScaleDoesNot) {
    src->clip = Tone(1.0f);
    src->Play();
    h.RunFor(0.5f);
    src->Pause();
    EXPECT_FALSE(src->isPlaying());
    // If the pause counted, the 1 s clip would be over before UnPause.
    h.RunFor(2.0f);
    src->UnPause();
    EXPECT_TRUE(src->isPlaying());
    Time::SetTimeScale(0);  // the game paused: sounds still run out
    // 0.5 s before the pause and 0.6 s now add up to more than the 1 s length.
    h.RunFor(0.6f);
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(SilentSourceTest, NoClipOrDisabledMeansSilence) {
    src->Play();
    EXPECT_FALSE(src->isPlaying());
    src->clip = Tone(5.0f);
    src->Play();
    // Almost 5 s of sound are left, so it is the inactive object that ends it.
    src->gameObject().SetActive(false);
    EXPECT_FALSE(src->isPlaying());
}

// SDL's dummy driver is a real mixer without speakers: the sound reaches a mixer channel.
TEST(AudioDeviceTest, PlaysThroughTheMixerWhenOpen) {
    // Must come before Open, since SDL picks its driver when audio starts.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(AudioDevice::Open());
    {
        Harness h;
        auto* src = GameObject::Create("src")->AddComponent<AudioSource>();
        src->clip = Tone(0.3f);
        src->SetVolume(0.5f);
        src->Play();
        // Channel -1 makes Mix_Playing count all busy channels.
        EXPECT_EQ(Mix_Playing(-1), 1);
        src->Stop();
        EXPECT_EQ(Mix_Playing(-1), 0);
        src->loop = true;
        src->Play();
        h.RunFor(1.0f);
        EXPECT_TRUE(src->isPlaying());
        EXPECT_EQ(Mix_Playing(-1), 1);
    }
    AudioDevice::Close();
    EXPECT_FALSE(AudioDevice::isOpen());
}

}  // namespace
}  // namespace nl
