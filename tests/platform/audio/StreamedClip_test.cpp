// Long clips (music tracks) stream from their file: the clip holds no samples, what it reads
// piece by piece is the file's, the mix of a streamed track is the track's, and on a device it
// plays on the mixer's music channel, not as a decoded chunk.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioMixdown.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/MusicStream.h"
#include "platform/core/GameObject.h"
#include "platform/headless/Harness.h"
#include "support/Artifacts.h"

namespace nl {
namespace {

namespace fs = std::filesystem;

std::vector<int16_t> Melody(size_t frames, int channels) {
    std::vector<int16_t> s(frames * size_t(channels));
    for (size_t i = 0; i < s.size(); ++i) s[i] = int16_t(9000.0 * std::sin(double(i / size_t(channels)) * 0.031) + double(i % 7) * 300);
    return s;
}

// A WAV file with a LIST chunk between "fmt " and "data", as editors write them.
std::string WriteWav(const std::string& name, const std::vector<int16_t>& samples, int channels, int rate) {
    std::string wav = AudioClip::EncodeWav(samples, channels, rate);
    const std::string list = std::string("LIST\x06\0\0\0INFOab", 14);
    wav.insert(36, list);
    const uint32_t riff = uint32_t(wav.size() - 8);
    for (int i = 0; i < 4; ++i) wav[4 + size_t(i)] = char((riff >> (8 * i)) & 0xFF);
    const std::string path = test::ArtifactDir("nl_audio_tests") + "/" + name + ".wav";
    std::ofstream(path, std::ios::binary) << wav;
    return path;
}

TEST(StreamedClipTest, LongClipsStreamFromTheirFileShortOnesAreReadWhole) {
    const int rate = 8000;
    const size_t frames = size_t(AudioClip::kStreamSeconds * rate) + 1234;
    const std::vector<int16_t> stereo = Melody(frames, 2);
    const auto whole = AudioClip::FromSamples(stereo, 2, rate, "whole");
    const auto track = AudioClip::Open(WriteWav("long_track", stereo, 2, rate));
    ASSERT_TRUE(track);
    EXPECT_TRUE(track->streamed());
    EXPECT_TRUE(track->samples().empty());
    EXPECT_EQ(track->name(), "long_track");
    EXPECT_EQ(track->frames(), frames);
    EXPECT_EQ(track->channels(), 2);
    EXPECT_NEAR(track->length(), whole->length(), 1e-4);

    // Pieces anywhere, out of order, cut at the end, nothing past it.
    struct Piece {
        size_t first, count, expect;
    } pieces[] = {{0, 100, 100}, {frames / 2, 4096, 4096}, {17, 3, 3}, {frames - 10, 64, 10}, {frames, 8, 0}};
    for (const Piece& p : pieces) {
        std::vector<int16_t> got(p.count * 2, -1), want(p.count * 2, -1);
        EXPECT_EQ(track->ReadFrames(p.first, p.count, got.data()), p.expect) << p.first;
        EXPECT_EQ(whole->ReadFrames(p.first, p.count, want.data()), p.expect) << p.first;
        EXPECT_EQ(got, want) << "frames from " << p.first;
    }

    // 8-bit samples come out as 16-bit ones.
    std::string bytes8 = AudioClip::EncodeWav(std::vector<int16_t>(frames / 2, 0), 1, rate);  // header for frames 8-bit samples
    bytes8[34] = 8;
    bytes8[32] = 1;
    bytes8.resize(44 + frames);
    for (size_t i = 0; i < frames; ++i) bytes8[44 + i] = char(i % 256);
    const std::string path8 = test::ArtifactDir("nl_audio_tests") + "/long_8bit.wav";
    std::ofstream(path8, std::ios::binary) << bytes8;
    const auto track8 = AudioClip::Open(path8);
    ASSERT_TRUE(track8);
    ASSERT_TRUE(track8->streamed());
    int16_t three[3];
    ASSERT_EQ(track8->ReadFrames(126, 3, three), 3u);
    EXPECT_EQ(three[0], -2 << 8);
    EXPECT_EQ(three[2], 0);

    const auto beep = AudioClip::Open(WriteWav("short_beep", Melody(rate, 1), 1, rate));
    ASSERT_TRUE(beep);
    EXPECT_FALSE(beep->streamed());
    EXPECT_EQ(beep->samples(), Melody(rate, 1));

    std::string error;
    EXPECT_EQ(AudioClip::Open(test::ArtifactDir("nl_audio_tests") + "/no_such.wav", &error), nullptr);
    EXPECT_NE(error.find("no_such.wav"), std::string::npos) << error;
    const std::string junk = test::ArtifactDir("nl_audio_tests") + "/junk.wav";
    std::ofstream(junk, std::ios::binary) << std::string(5000, 'x');
    EXPECT_EQ(AudioClip::Open(junk, &error), nullptr);
    EXPECT_EQ(error, "not a RIFF/WAVE file");
}

// The mixdown reads a streamed track from its file: a looping track mixed across its seam adds
// up to exactly what the same samples held in memory do.
TEST(StreamedClipTest, TheMixOfAStreamedTrackIsTheTrack) {
    const int rate = 8000;
    const size_t frames = size_t(AudioClip::kStreamSeconds * rate);
    const std::vector<int16_t> mono = Melody(frames, 1);
    auto mixOf = [&](std::shared_ptr<AudioClip> clip) {
        Harness h;
        auto* src = GameObject::Create("music")->AddComponent<AudioSource>();
        src->clip = std::move(clip);
        src->loop = true;
        src->volume = 0.5f;
        src->Play();
        AudioMixdown::Start(11025);
        h.RunFor(AudioClip::kStreamSeconds + 1.5f);
        AudioMixdown::Stop();
        return AudioMixdown::samples();
    };
    const auto streamed = AudioClip::Open(WriteWav("loop_track", mono, 1, rate));
    ASSERT_TRUE(streamed && streamed->streamed());
    const std::vector<float> fromFile = mixOf(streamed);
    const std::vector<float> fromMemory = mixOf(AudioClip::FromSamples(mono, 1, rate, "loop_track"));
    ASSERT_GT(fromFile.size(), size_t((AudioClip::kStreamSeconds + 1) * 11025 * 2));
    EXPECT_EQ(fromFile, fromMemory);
    float peak = 0;
    for (float v : fromFile) peak = std::max(peak, std::abs(v));
    EXPECT_NEAR(peak, 0.5f * 11100 / 32768, 0.02f);
}

// On a device (SDL's dummy driver: a real mixer without speakers) a streamed track plays on the
// music channel; the last source to play one takes the channel, pausing and stopping are its own.
TEST(StreamedClipTest, PlaysOnTheMixersMusicChannel) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(AudioDevice::Open());
    {
        Harness h;
        const auto track = AudioClip::Open(WriteWav("device_track", Melody(size_t(AudioClip::kStreamSeconds * 8000) + 10, 2), 2, 8000));
        ASSERT_TRUE(track && track->streamed());
        auto* menu = GameObject::Create("menu")->AddComponent<AudioSource>();
        auto* race = GameObject::Create("race")->AddComponent<AudioSource>();
        menu->clip = race->clip = track;
        menu->loop = true;
        menu->Play();
        EXPECT_EQ(Mix_PlayingMusic(), 1);
        EXPECT_EQ(Mix_Playing(-1), 0) << "a streamed track must not become a decoded chunk";
        EXPECT_EQ(track->chunk(), nullptr);
        EXPECT_TRUE(MusicStream::Plays(menu));
        menu->Pause();
        EXPECT_EQ(Mix_PausedMusic(), 1);
        menu->UnPause();
        EXPECT_EQ(Mix_PausedMusic(), 0);
        h.RunFor(0.5f);
        EXPECT_EQ(Mix_PlayingMusic(), 1);

        race->Play();
        EXPECT_TRUE(MusicStream::Plays(race));
        EXPECT_FALSE(MusicStream::Plays(menu));
        menu->Stop();  // no longer its channel
        EXPECT_EQ(Mix_PlayingMusic(), 1);
        race->gameObject().SetActive(false);
        EXPECT_EQ(Mix_PlayingMusic(), 0);
    }
    AudioDevice::Close();
}

}  // namespace
}  // namespace nl
