#pragma once
// One pooled audio object of the sound manager: an audio source and what to do when a one-shot
// sound ends (go back to the pool, then run the caller's callback).

#include <functional>
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/ObjRef.h"

namespace nl {

class AudioItem : public Behaviour {
public:
    /// The engine's audio source on this object (added with the item, not playing).
    ObjRef<AudioSource> audioSource;
    /// True for the item that plays the background music.
    bool isMusic = false;

    /// Plays `clip` at `volume`, looping or once. The music item keeps a running track of the
    /// same name instead of restarting it. A one-shot sound is watched every frame: once it stops
    /// the item goes back to the pool and `callback` runs.
    void Init(std::shared_ptr<AudioClip> clip, float volume, bool loop, std::function<void()> callback = nullptr);
    /// Volume 0..1 of the playing sound.
    void SetVolume(float volume);
    /// Stops the sound.
    void StopAudio();
    /// The one-shot sound ended: back to the pool, then the callback.
    void OnSoundFinished();

    void Awake() override;
    void Update() override;

private:
    std::function<void()> callback_;
    bool watching_ = false;
};

}  // namespace nl
