#pragma once
// An audio source: plays one clip at a volume, once or looping. Playback time runs on unscaled
// time (sounds go on while the game is paused by time scale 0) and is the truth for isPlaying, so
// a clip "plays" for its length with or without an audio device. Disabling the source stops it.
// A streamed clip (a music track) plays on the device's one music channel (MusicStream), centred:
// the last source to play one takes the channel over.

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace nl {

class AudioSource : public Behaviour {
public:
    /// The clip played.
    std::shared_ptr<AudioClip> clip;
    /// Content address of the clip for authored sources: loaded when the source is first enabled
    /// or played without a clip (a Play asked for meanwhile starts once it arrived).
    std::string clipAddress;
    /// Loops the clip until stopped.
    bool loop = false;
    /// Plays when the source is enabled.
    bool playOnAwake = false;
    /// Volume 0..1 (a change reaches a playing sound by the next frame; SetVolume at once).
    float volume = 1.0f;
    /// Stereo position, -1 (left) .. 0 (centre, both speakers at full) .. 1 (right); a change
    /// reaches a playing sound by the next frame.
    float pan = 0.0f;
    /// The gains of the left and right speaker for `pan` (1 at the centre).
    static void PanGains(float pan, float& left, float& right);
    /// Every enabled source (the mixdown walks them).
    static const std::vector<AudioSource*>& All();

    /// Sets the volume (clamped to 0..1) and applies it at once.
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
    void OnDestroy() override;
    void Update() override;

private:
    void Unlist();
    float appliedPan_ = 0.0f;
    void HaltChannel();
    void LoadClip();
    void ApplyVolume();
    float appliedVolume_ = -1.0f;
    bool loading_ = false;
    bool playWhenLoaded_ = false;
    bool playing_ = false;
    bool paused_ = false;
    float time_ = 0;
    int channel_ = -1;
    int startFrame_ = -1;
};

}  // namespace nl
