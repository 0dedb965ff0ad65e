#pragma once
// An audio source: plays one clip at a volume, once or looping. Playback time runs on unscaled
// time (sounds go on while the game is paused by time scale 0) and is the truth for isPlaying, so
// a clip "plays" for its length with or without an audio device. Disabling the source stops it.

#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace nl {

class AudioSource : public Behaviour {
public:
    /// The clip played.
    std::shared_ptr<AudioClip> clip;
    /// Loops the clip until stopped.
    bool loop = false;
    /// Plays when the source is enabled.
    bool playOnAwake = false;

    /// Volume 0..1 (applies at once to a playing sound).
    float volume() const { return volume_; }
    void SetVolume(float v);

    /// Plays the clip from the start (restarts a playing one). Nothing without a clip.
    void Play();
    /// Pauses; Play restarts, UnPause resumes.
    void Pause();
    void UnPause();
    /// Stops and rewinds.
    void Stop();
    /// True from Play until the clip ended (never for a loop) or Stop; also while paused is false.
    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    /// Playback position, s.
    float time() const { return time_; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void HaltChannel();
    float volume_ = 1.0f;
    bool playing_ = false;
    bool paused_ = false;
    float time_ = 0;
    int channel_ = -1;
    int startFrame_ = -1;
};

}  // namespace nl
