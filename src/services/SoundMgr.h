#pragma once
// Plays the background music and the sound effects by sound name, and asks for vibration.
// Clips are loaded by address on first use (the sound table of the configuration says which
// address a name plays) and kept for the run; while a clip loads, further requests for it are
// dropped. Each playing sound uses a pooled object under "AUDIOS_POOLS", which survives scene
// loads. The switches `music_on`, `sound_on`, `vibrate_on` (1 on, 0 off; not saved) gate every
// request: a request made while its switch is off is ignored, not remembered.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "data/AudioConfig.h"
#include "frame/SingtonMgr.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjRef.h"
#include "services/AudioData.h"
#include "services/AudioItem.h"
#include "services/ShockType.h"

namespace nl {

class SoundMgr : public SingtonMgr<SoundMgr> {
public:
    /// Music on (1) or off (0).
    static inline int music_on = 1;
    /// Sound effects on (1) or off (0).
    static inline int sound_on = 1;
    /// Vibration on (1) or off (0).
    static inline int vibrate_on = 1;

    /// Loaded clips by sound name (kept for the run).
    std::map<std::string, std::shared_ptr<AudioClip>> clipDic;
    /// Sound names whose clip is loading.
    std::set<std::string> loadingClip;
    /// Looping effects by sound name.
    std::map<std::string, AudioData> audioDataDic;
    /// The item that plays music (taken from the pool on first use and kept).
    ObjRef<AudioItem> bkMusic;
    /// Music volume 0..1.
    float bkValue = 1.0f;
    /// Effect volume 0..1.
    float soundValue = 1.0f;
    /// Idle audio objects, oldest first.
    std::deque<ObjRef<GameObject>> AudioObjPools;
    /// Parent of every audio object (kept across scene loads).
    ObjRef<GameObject> AUDIOS_POOLS;

    /// Uses `config` to map sound names to clip addresses (the boot sets it from the configuration).
    void SetAudioConfig(const AudioConfig& config) { audioConfig_ = config; }
    const AudioConfig& audioConfig() const { return audioConfig_; }

    /// Plays `name` as the background music (looping); the running track is not restarted.
    void PlayBGMusic(const std::string& name);
    /// Plays the music item again (resumes a paused track) when music is on.
    void ContinueBGMusic();
    void PauseBGMusic();
    void StopBGMusic();
    /// Music volume (0..1), applied at once.
    void ChangeBGValueVolume(float v);
    /// Plays an effect once (`cb` runs when it ended) or looping (kept by name until StopSoundFX).
    void PlaySoundFX(const std::string& name, bool loop = false, std::function<void()> cb = nullptr);
    /// Stops the looping effect `clipName` and gives its object back to the pool.
    void StopSoundFX(const std::string& clipName);
    /// Effect volume (0..1): every looping effect takes it at once; playing one-shots keep theirs.
    void ChangeSoundVolume(float v);
    /// The loaded clip of a sound name, or nullptr when it was not loaded yet.
    std::shared_ptr<AudioClip> GetAudioClip(const std::string& name) const;
    /// Vibrates (when vibration is on).
    void PlayVibrate(ShockType type);

    /// The oldest idle audio object (or a new one), activated.
    GameObject* GetObject();
    /// Deactivates an audio object and queues it as idle (once).
    void ReturnObject(GameObject* obj);
    /// A new audio object "_audioItem" under "AUDIOS_POOLS" with an AudioItem.
    GameObject* CreatePoolObj();

    /// Forgets clips, loads, items and volumes, and sets the switches on (tests; after an engine reset).
    void ResetState();

private:
    friend class SingtonMgr<SoundMgr>;
    SoundMgr();
    // Loads the clip of `name` and runs `play(clip)` on arrival; false when the request is dropped.
    void LoadClip(const std::string& name, const std::string& missingWarning, std::function<void(std::shared_ptr<AudioClip>)> play);
    void PlayMusicClip(const std::shared_ptr<AudioClip>& clip);
    void PlayEffectClip(const std::string& name, const std::shared_ptr<AudioClip>& clip, bool loop, std::function<void()> cb);
    Transform* PoolRoot();
    AudioConfig audioConfig_;
};

}  // namespace nl
