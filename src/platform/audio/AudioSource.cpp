#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include <SDL_mixer.h>

#include "platform/audio/AudioDevice.h"
#include "platform/core/Time.h"

namespace nl {

void AudioSource::SetVolume(float v) {
    volume_ = std::clamp(v, 0.0f, 1.0f);
    if (channel_ >= 0 && AudioDevice::isOpen()) Mix_Volume(channel_, int(std::lround(volume_ * MIX_MAX_VOLUME)));
}

void AudioSource::HaltChannel() {
    // The channel may serve another source by now: only halt it while it still plays our clip.
    if (channel_ >= 0 && AudioDevice::isOpen() && clip && Mix_GetChunk(channel_) == clip->chunk()) Mix_HaltChannel(channel_);
    channel_ = -1;
}

void AudioSource::Play() {
    HaltChannel();
    if (!clip) {
        playing_ = false;
        return;
    }
    playing_ = true;
    paused_ = false;
    time_ = 0;
    startFrame_ = Time::frameCount();
    if (Mix_Chunk* chunk = clip->chunk()) {
        channel_ = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (channel_ >= 0) Mix_Volume(channel_, int(std::lround(volume_ * MIX_MAX_VOLUME)));
    }
}

void AudioSource::Pause() {
    if (!playing_ || paused_) return;
    paused_ = true;
    if (channel_ >= 0 && AudioDevice::isOpen()) Mix_Pause(channel_);
}

void AudioSource::UnPause() {
    if (!playing_ || !paused_) return;
    paused_ = false;
    if (channel_ >= 0 && AudioDevice::isOpen()) Mix_Resume(channel_);
}

void AudioSource::Stop() {
    HaltChannel();
    playing_ = false;
    paused_ = false;
    time_ = 0;
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Update() {
    if (!playing_ || paused_ || !clip) return;
    if (startFrame_ == Time::frameCount()) return;  // started during this frame's Update
    time_ += Time::unscaledDeltaTime();
    const float len = clip->length();
    if (len <= 0.0f) {
        Stop();
        return;
    }
    if (loop) {
        time_ = std::fmod(time_, len);
    } else if (time_ >= len) {
        channel_ = -1;
        playing_ = false;
        time_ = 0;
    }
}

}  // namespace nl
