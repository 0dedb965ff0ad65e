/*
 * Plays one sound on a pooled object and hands the object back when a one-shot ends. Awake secures
 * the source that Init needs; Init arms the watch, and Update polls until OnSoundFinished returns
 * the item. Loops are not watched, so nothing here returns them to the pool.
 */
#include "services/AudioItem.h"

#include "platform/core/GameObject.h"
#include "services/SoundMgr.h"

namespace nl {

void AudioItem::Awake() {
    AudioSource* src = GetComponent<AudioSource>();
    if (src == nullptr) src = gameObject().AddComponent<AudioSource>();
    src->playOnAwake = false;
    audioSource = ObjRef<AudioSource>(src);
}

void AudioItem::Init(std::shared_ptr<AudioClip> clip, float volume, bool loop, std::function<void()> callback) {
    AudioSource* src = audioSource.get();
    if (src == nullptr) return;
    // The music item does not restart the track it is already playing (or holding paused).
    if (isMusic && src->clip && clip && src->clip->name() == clip->name() && (src->isPlaying() || src->isPaused())) return;
    src->clip = std::move(clip);
    src->SetVolume(volume);
    src->loop = loop;
    src->Play();
    watching_ = !loop;
    callback_ = loop ? nullptr : std::move(callback);
}

void AudioItem::SetVolume(float volume) {
    if (AudioSource* src = audioSource.get()) src->SetVolume(volume);
}

// Leaves the watch armed, so a stopped one-shot still finishes, callback included, at the next
// Update.
void AudioItem::StopAudio() {
    if (AudioSource* src = audioSource.get()) src->Stop();
}

void AudioItem::OnSoundFinished() {
    watching_ = false;
    // Taken out before the item is pooled, so reuse of the item cannot replace the callback that
    // is about to run.
    auto cb = std::move(callback_);
    callback_ = nullptr;
    SoundMgr::Instance().ReturnObject(&gameObject());
    if (cb) cb();
}

void AudioItem::Update() {
    if (!watching_) return;
    AudioSource* src = audioSource.get();
    // A paused source is still unfinished, while a lost one counts as ended.
    if (src == nullptr || (!src->isPlaying() && !src->isPaused())) OnSoundFinished();
}

}  // namespace nl
