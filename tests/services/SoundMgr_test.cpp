// The sound manager against a real content folder: clips load by address on a worker thread and
// arrive on the main thread a few frames later, as in the game.

#include "services/SoundMgr.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/audio/Vibration.h"
#include "platform/content/ContentFixture.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"

namespace nl {
namespace {

std::string Wav(float seconds) {
    std::vector<int16_t> s(size_t(seconds * 8000));
    for (size_t i = 0; i < s.size(); ++i) s[i] = int16_t(6000 * std::sin(double(i) * 0.3));
    return AudioClip::EncodeWav(s, 1, 8000);
}

struct SoundMgrTest : ::testing::Test {
    Harness h;
    test::ContentFixture fx;
    SoundMgr& sm = SoundMgr::Instance();

    SoundMgrTest() {
        sm.ResetState();
        AudioConfig config;
        for (auto [name, seconds] : {std::pair{"000_game_bg", 4.0f}, {"001_upgrade_bg", 4.0f}, {"011_click", 0.1f},
                                     {"016_dududu", 0.5f}, {"007_finish", 0.3f}}) {
            const std::string address = std::string("Assets/QR7740/Sounds/") + name + ".wav";
            fx.Add(address, address, "AudioClip", Wav(seconds));
            config.sounds.push_back({name, address});
        }
        EXPECT_TRUE(fx.Open());
        sm.SetAudioConfig(config);
    }
    ~SoundMgrTest() override {
        sm.ResetState();
        ContentStore::Reset();
    }

    /// Steps frames in real time until `done` (clip loads finish on a worker thread).
    bool Until(const std::function<bool()>& done) { return h.WaitUntil(done, 3000); }

    /// Audio sources that are playing, under "AUDIOS_POOLS".
    std::vector<AudioSource*> Playing() {
        std::vector<AudioSource*> out;
        GameObject* root = GameObject::Find("AUDIOS_POOLS");
        if (root == nullptr) return out;
        for (auto* src : root->GetComponentsInChildren<AudioSource>(true))
            if (src->isPlaying()) out.push_back(src);
        return out;
    }
};

TEST_F(SoundMgrTest, RequestsWhileTheClipLoadsAreDropped) {
    sm.PlaySoundFX("011_click");
    sm.PlaySoundFX("011_click");  // same frame: the clip is still loading
    EXPECT_EQ(sm.loadingClip.count("011_click"), 1u);
    ASSERT_TRUE(Until([&] { return sm.GetAudioClip("011_click") != nullptr; }));
    EXPECT_TRUE(sm.loadingClip.empty());
    EXPECT_EQ(Playing().size(), 1u);
    EXPECT_EQ(Playing()[0]->clip->name(), "011_click");
}

TEST_F(SoundMgrTest, AnEffectPlaysAgainAfterItFinishedAndItsObjectIsReused) {
    int ended = 0;
    bool backInPoolFirst = false;
    sm.PlaySoundFX("007_finish", false, [&] {
        ++ended;
        backInPoolFirst = sm.AudioObjPools.size() == 1 && !sm.AudioObjPools.front()->activeSelf();
    });
    ASSERT_TRUE(Until([&] { return ended == 1; }));
    EXPECT_TRUE(backInPoolFirst) << "the object goes back to the pool before the callback runs";
    EXPECT_TRUE(Playing().empty());

    sm.PlaySoundFX("007_finish", false, [&] { ++ended; });
    EXPECT_EQ(Playing().size(), 1u);  // the clip is loaded: it plays at once
    EXPECT_TRUE(sm.AudioObjPools.empty());  // on the pooled object
    ASSERT_TRUE(Until([&] { return ended == 2; }));
    EXPECT_EQ(sm.AUDIOS_POOLS->transform().childCount(), 1);
}

TEST_F(SoundMgrTest, TheRunningMusicTrackIsNotRestarted) {
    sm.PlayBGMusic("000_game_bg");
    ASSERT_TRUE(Until([&] { return sm.bkMusic && sm.bkMusic->audioSource->isPlaying(); }));
    AudioSource* music = sm.bkMusic->audioSource.get();
    h.RunFor(1.0f);
    const float t = music->time();
    sm.PlayBGMusic("000_game_bg");
    EXPECT_GE(music->time(), t);
    EXPECT_GT(music->time(), 0.9f);

    // Another track plays on the same music item.
    sm.PlayBGMusic("001_upgrade_bg");
    ASSERT_TRUE(Until([&] { return music->clip->name() == "001_upgrade_bg"; }));
    EXPECT_EQ(sm.bkMusic->audioSource.get(), music);
    EXPECT_TRUE(music->loop);
    h.RunFor(5.0f);  // longer than the 4 s clip: it loops
    EXPECT_TRUE(music->isPlaying());

    // Pause and continue resume where it was; a stopped track starts again on request.
    sm.PauseBGMusic();
    const float paused = music->time();
    h.RunFor(1.0f);
    sm.ContinueBGMusic();
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FLOAT_EQ(music->time(), paused);
    sm.StopBGMusic();
    sm.PlayBGMusic("001_upgrade_bg");
    EXPECT_TRUE(music->isPlaying());
}

TEST_F(SoundMgrTest, SwitchedOffRequestsAreIgnoredNotRemembered) {
    SoundMgr::music_on = 0;
    sm.PlayBGMusic("000_game_bg");
    EXPECT_TRUE(sm.loadingClip.empty());
    h.Step(5);
    EXPECT_FALSE(sm.bkMusic);
    SoundMgr::music_on = 1;
    sm.ContinueBGMusic();  // nothing was remembered, and there is no music item yet
    EXPECT_TRUE(Playing().empty());

    // The settings view turns effects off: looping effects go silent, new effects are blocked.
    sm.PlaySoundFX("016_dududu", true);
    ASSERT_TRUE(Until([&] { return sm.audioDataDic.count("016_dududu") == 1; }));
    AudioSource* loop = sm.audioDataDic["016_dududu"].source->audioSource.get();
    SoundMgr::sound_on = 0;
    sm.ChangeSoundVolume(0);
    EXPECT_FLOAT_EQ(loop->volume, 0);
    sm.PlaySoundFX("011_click");
    EXPECT_TRUE(sm.loadingClip.empty());
    SoundMgr::sound_on = 1;
    sm.ChangeSoundVolume(1);
    EXPECT_FLOAT_EQ(loop->volume, 1);
    h.RunFor(2.0f);
    EXPECT_TRUE(loop->isPlaying());

    // The same looping effect again reuses its item; stopping it returns the item to the pool.
    sm.PlaySoundFX("016_dududu", true);
    EXPECT_EQ(sm.audioDataDic["016_dududu"].source->audioSource.get(), loop);
    sm.StopSoundFX("016_dududu");
    EXPECT_FALSE(loop->isPlaying());
    EXPECT_TRUE(sm.audioDataDic.empty());
    EXPECT_EQ(sm.AudioObjPools.size(), 1u);
    sm.StopSoundFX("016_dududu");  // again: nothing registered, nothing happens
    EXPECT_EQ(sm.AudioObjPools.size(), 1u);
}

TEST_F(SoundMgrTest, UnknownNamesWarnAndPlayNothing) {
    LogCapture log;
    sm.PlayBGMusic("nope_bg");
    sm.PlaySoundFX("nope_fx");
    EXPECT_EQ(log.Count("Clip Dictionary No !"), 2);
    EXPECT_TRUE(log.Contains("Clip Dictionary No !===nope_fx"));
    EXPECT_TRUE(sm.loadingClip.empty());
    h.Step(3);
    EXPECT_TRUE(Playing().empty());
}

TEST_F(SoundMgrTest, PoolLivesAcrossScenesAndVibrationFollowsItsSwitch) {
    sm.PlaySoundFX("011_click");
    ASSERT_TRUE(Until([&] { return !Playing().empty(); }));
    EXPECT_EQ(sm.AUDIOS_POOLS->scene(), SceneManager::PersistentScene());

    const int before = Vibration::requestCount();
    struct Case {
        ShockType type;
        const char* kind;
    } cases[] = {{ShockType::Common, "default"}, {ShockType::Pop, "pop"}, {ShockType::Peek, "peek"}, {ShockType::Nope, "nope"}};
    for (const auto& c : cases) {
        sm.PlayVibrate(c.type);
        EXPECT_EQ(Vibration::lastRequest(), c.kind);
    }
    SoundMgr::vibrate_on = 0;
    sm.PlayVibrate(ShockType::Pop);
    EXPECT_EQ(Vibration::requestCount(), before + 4);
}

}  // namespace
}  // namespace nl
