/*
 * Keeps a playback clock for each source and drives the matching sound on the mixer. Play starts a
 * mixer channel for a clip in memory or hands a streamed one to MusicStream; the clock runs even
 * if neither makes a sound. Update advances the clock, pushes changed volume or pan, and ends
 * one-shots. OnEnable puts the source in a shared list of raw pointers, so OnDisable and OnDestroy
 * must take it out.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include <SDL_mixer.h>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/MusicStream.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/ContentStore.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace nl {

void AudioSource::SetVolume(float v) {
    volume = std::clamp(v, 0.0f, 1.0f);
    ApplyVolume();
}

namespace {
std::vector<AudioSource*>& Sources() {
    static std::vector<AudioSource*> all;
    return all;
}
}  // namespace

const std::vector<AudioSource*>& AudioSource::All() { return Sources(); }

void AudioSource::PanGains(float pan, float& left, float& right) {
    const float p = std::clamp(pan, -1.0f, 1.0f);
    // Only the far side is turned down: pan 0.5 gives left 0.5 and right 1.
    left = p > 0 ? 1.0f - p : 1.0f;
    right = p < 0 ? 1.0f + p : 1.0f;
}

void AudioSource::ApplyVolume() {
    // Both fields are public, so out-of-range values written to them directly are corrected here.
    volume = std::clamp(volume, 0.0f, 1.0f);
    pan = std::clamp(pan, -1.0f, 1.0f);
    if (clip && clip->streamed()) MusicStream::SetVolume(this, volume);
    if (channel_ >= 0 && AudioDevice::isOpen()) {
        // Volume 0.5 becomes 64 of the mixer's 128; pan 0.5 becomes 128 left and 255 right.
        Mix_Volume(channel_, int(std::lround(volume * MIX_MAX_VOLUME)));
        float l = 1, r = 1;
        PanGains(pan, l, r);
        Mix_SetPanning(channel_, Uint8(std::lround(l * 255)), Uint8(std::lround(r * 255)));
    }
    appliedVolume_ = volume;
    appliedPan_ = pan;
}

void AudioSource::Unlist() {
    auto& all = Sources();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void AudioSource::LoadClip() {
    if (loading_ || clip || clipAddress.empty()) return;
    loading_ = true;
    // The load may finish after the source is gone, so the callback holds an ObjRef and gives up
    // when it no longer resolves.
    ObjRef<AudioSource> self(this);
    const std::string address = clipAddress;
    ContentStore::LoadAssetAsync<AudioClip>(address).Completed([self, address](const ContentHandle& h) {
        AudioSource* src = self.get();
        if (src == nullptr) return;
        src->loading_ = false;
        auto loaded = h.Result<AudioClip>();
        if (!loaded) {
            Log::Warning("AudioSource on \"" + src->name() + "\": no clip at \"" + address + "\": " + h.OperationException());
            return;
        }
        // A clip assigned while the load was running wins over the loaded one.
        if (!src->clip) src->clip = loaded;
        if (src->playWhenLoaded_ && src->receivesCallbacks()) src->Play();
        src->playWhenLoaded_ = false;
    });
}

void AudioSource::HaltChannel() {
    MusicStream::Stop(this);
    // The channel may serve another source by now: only halt it while it still plays our clip.
    if (channel_ >= 0 && AudioDevice::isOpen() && clip && Mix_GetChunk(channel_) == clip->chunk()) Mix_HaltChannel(channel_);
    channel_ = -1;
}

void AudioSource::Play() {
    // The old sound is halted before channel_ is overwritten below; otherwise it would play on
    // with nothing left to stop it.
    HaltChannel();
    if (!clip) {
        playing_ = false;
        playWhenLoaded_ = !clipAddress.empty();
        LoadClip();
        return;
    }
    playing_ = true;
    paused_ = false;
    time_ = 0;
    startFrame_ = Time::frameCount();
    if (clip->streamed()) {
        MusicStream::Play(this, *clip, loop, volume);
        ApplyVolume();
    } else if (Mix_Chunk* chunk = clip->chunk()) {
        // For channels the number counts extra repeats: 0 plays once, -1 repeats forever. With no
        // free channel the result is -1, and the clock runs without sound.
        channel_ = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        ApplyVolume();
    }
}

void AudioSource::Pause() {
    if (!playing_ || paused_) return;
    paused_ = true;
    MusicStream::Pause(this);
    if (channel_ >= 0 && AudioDevice::isOpen()) Mix_Pause(channel_);
}

void AudioSource::UnPause() {
    if (!playing_ || !paused_) return;
    paused_ = false;
    MusicStream::Resume(this);
    if (channel_ >= 0 && AudioDevice::isOpen()) Mix_Resume(channel_);
}

void AudioSource::Stop() {
    HaltChannel();
    playing_ = false;
    paused_ = false;
    time_ = 0;
}

void AudioSource::OnEnable() {
    if (std::find(Sources().begin(), Sources().end(), this) == Sources().end()) Sources().push_back(this);
    if (playOnAwake) Play();
    else LoadClip();
}

void AudioSource::OnDisable() {
    Stop();
    // Without this, a source enabled again before its clip arrived would start on the old request
    // even with playOnAwake off.
    playWhenLoaded_ = false;
    Unlist();
}

void AudioSource::OnDestroy() {
    // The music stream knows its owner by address, so it must let go before this object is freed.
    MusicStream::Stop(this);
    Unlist();
}

void AudioSource::Update() {
    if (!playing_ || paused_ || !clip) return;
    if (volume != appliedVolume_ || pan != appliedPan_) ApplyVolume();
    if (startFrame_ == Time::frameCount()) return;  // started during this frame's Update
    time_ += Time::unscaledDeltaTime();
    const float len = clip->length();
    // A zero length would make the fmod below return NaN.
    if (len <= 0.0f) {
        Stop();
        return;
    }
    if (loop) {
        // The overshoot is kept: 2.3 s into a 2 s loop becomes 0.3.
        time_ = std::fmod(time_, len);
    } else if (time_ >= len) {
        MusicStream::Stop(this);
        // The channel is forgotten, not halted, so a tail the mixer has not reached yet still
        // plays out.
        channel_ = -1;
        playing_ = false;
        time_ = 0;
    }
}

NL_REGISTER_COMPONENT(AudioSource, "AudioSource",
    .Field("clip", &AudioSource::clipAddress)
    .Field("loop", &AudioSource::loop)
    .Field("playOnAwake", &AudioSource::playOnAwake)
    .Field("volume", &AudioSource::volume)
    .Field("pan", &AudioSource::pan));

}  // namespace nl
