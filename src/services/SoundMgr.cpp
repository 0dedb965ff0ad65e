/*
 * Plays music and sound effects by name and passes vibration requests on. A cached clip plays at
 * once; otherwise LoadClip finds its config entry, loads it asynchronously, caches it in clipDic
 * and then plays it. Sounds run on AudioItem objects taken from a pool: music keeps one item in
 * bkMusic, looping effects are tracked by name in audioDataDic, and one-shot effects are not
 * tracked here. The music, sound and vibration switches are tested where a request comes in.
 */
#include "services/SoundMgr.h"

#include <algorithm>

#include "content/AALoadMgr.h"
#include "platform/audio/Vibration.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"

namespace nl {

SoundMgr::SoundMgr() {
    PoolRoot();
    Vibration::Init();
}

// Uses the remembered root first, then one found by name, and creates one only if both fail. A new
// root is kept across scene loads, so the pooled items under it survive a scene change. If the
// root is destroyed, the reference reads null and the next call finds or makes another.
Transform* SoundMgr::PoolRoot() {
    GameObject* root = AUDIOS_POOLS.get();
    if (root == nullptr) {
        root = GameObject::Find("AUDIOS_POOLS");
        if (root == nullptr) {
            root = GameObject::Create("AUDIOS_POOLS");
            DontDestroyOnLoad(root);
        }
        AUDIOS_POOLS = ObjRef<GameObject>(root);
    }
    return &root->transform();
}

void SoundMgr::LoadClip(const std::string& name, const std::string& missingWarning,
                        std::function<void(std::shared_ptr<AudioClip>)> play) {
    const AudioDataConfig* entry = audioConfig_.Find(name);
    if (entry == nullptr) {
        Log::Warning(missingWarning);
        return;
    }
    if (loadingClip.count(name) != 0) return;  // dropped: the clip is on its way
    loadingClip.insert(name);
    // Copied because the load callback can run after this call has returned; `entry` is not kept
    // for it.
    const std::string audioName = entry->audioName;
    AALoadMgr::Instance().LoadAssetAsync<AudioClip>(entry->abName, std::function<void(std::shared_ptr<AudioClip>)>(
        [this, audioName, play](std::shared_ptr<AudioClip> clip) {
            clipDic[audioName] = clip;
            loadingClip.erase(audioName);
            play(clip);
        }));
}

void SoundMgr::PlayMusicClip(const std::shared_ptr<AudioClip>& clip) {
    // A load that yields no clip ends here and leaves the current music as it is.
    if (!clip) return;
    // The item is taken from the pool once and kept, so a new track replaces the old one on the
    // same source instead of playing over it.
    if (!bkMusic) {
        GameObject* go = GetObject();
        AudioItem* item = go->GetComponent<AudioItem>();
        item->isMusic = true;
        bkMusic = ObjRef<AudioItem>(item);
    }
    bkMusic->Init(clip, bkValue, true);
}

void SoundMgr::PlayBGMusic(const std::string& name) {
    if (music_on == 0) return;
    if (auto it = clipDic.find(name); it != clipDic.end()) {
        PlayMusicClip(it->second);
        return;
    }
    LoadClip(name, "Clip Dictionary No !", [this](std::shared_ptr<AudioClip> clip) { PlayMusicClip(clip); });
}

void SoundMgr::ContinueBGMusic() {
    if (music_on == 0 || !bkMusic) return;
    AudioSource* src = bkMusic->audioSource.get();
    if (src == nullptr) return;
    // Paused music goes on from where it stopped, stopped music is started with Play, and music
    // already playing is left alone so that it does not restart.
    if (src->isPaused()) src->UnPause();
    else if (!src->isPlaying()) src->Play();
}

void SoundMgr::PauseBGMusic() {
    if (bkMusic)
        if (AudioSource* src = bkMusic->audioSource.get()) src->Pause();
}

void SoundMgr::StopBGMusic() {
    if (bkMusic) bkMusic->StopAudio();
}

void SoundMgr::ChangeBGValueVolume(float v) {
    // Kept even when no music exists yet, because PlayMusicClip passes it to Init for the next
    // track.
    bkValue = v;
    if (bkMusic) bkMusic->SetVolume(v);
}

void SoundMgr::PlayEffectClip(const std::string& name, const std::shared_ptr<AudioClip>& clip, bool loop, std::function<void()> cb) {
    if (!clip) return;
    AudioItem* item = nullptr;
    if (loop) {
        auto it = audioDataDic.find(name);
        // A loop started again under the same name reuses its item, so it does not stack and
        // StopSoundFX can still reach it. If that item was destroyed, a new one takes over the
        // entry.
        if (it != audioDataDic.end() && it->second.source) {
            item = it->second.source.get();
        } else {
            item = GetObject()->GetComponent<AudioItem>();
            audioDataDic[name] = AudioData{ObjRef<AudioItem>(item), name, false, true};
        }
    } else {
        // Each one-shot takes an item of its own, so the same effect can overlap itself.
        item = GetObject()->GetComponent<AudioItem>();
    }
    item->Init(clip, soundValue, loop, std::move(cb));
}

void SoundMgr::PlaySoundFX(const std::string& name, bool loop, std::function<void()> cb) {
    if (sound_on == 0) return;
    if (auto it = clipDic.find(name); it != clipDic.end()) {
        PlayEffectClip(name, it->second, loop, std::move(cb));
        return;
    }
    LoadClip(name, "Clip Dictionary No !===" + name,
             [this, name, loop, cb](std::shared_ptr<AudioClip> clip) { PlayEffectClip(name, clip, loop, cb); });
}

// Stops a looping effect and returns its item to the pool. One-shots have no entry in
// audioDataDic, so their names do nothing here.
void SoundMgr::StopSoundFX(const std::string& clipName) {
    auto it = audioDataDic.find(clipName);
    if (it == audioDataDic.end() || it->second.isMusic) return;
    if (AudioItem* item = it->second.source.get()) {
        item->StopAudio();
        ReturnObject(&item->gameObject());
    }
    // The item may now be given to another sound, so the name must no longer lead to it.
    audioDataDic.erase(it);
}

void SoundMgr::ChangeSoundVolume(float v) {
    soundValue = v;
    // Looping effects change at once; effects started later get the new value through Init.
    for (auto& [name, data] : audioDataDic)
        if (AudioItem* item = data.source.get()) item->SetVolume(v);
}

std::shared_ptr<AudioClip> SoundMgr::GetAudioClip(const std::string& name) const {
    auto it = clipDic.find(name);
    return it == clipDic.end() ? nullptr : it->second;
}

void SoundMgr::PlayVibrate(ShockType type) {
    if (vibrate_on == 0) return;
    switch (type) {
    case ShockType::Common: Vibration::Vibrate(); break;
    case ShockType::Pop: Vibration::VibratePop(); break;
    case ShockType::Peek: Vibration::VibratePeek(); break;
    case ShockType::Nope: Vibration::VibrateNope(); break;
    }
}

GameObject* SoundMgr::GetObject() {
    // Entries whose object has been destroyed read as null and are dropped until a live one turns
    // up; an empty queue leads to a new object.
    while (!AudioObjPools.empty()) {
        GameObject* go = AudioObjPools.front().get();
        AudioObjPools.pop_front();
        if (go != nullptr) {
            go->SetActive(true);
            return go;
        }
    }
    GameObject* go = CreatePoolObj();
    go->SetActive(true);
    return go;
}

void SoundMgr::ReturnObject(GameObject* obj) {
    if (obj == nullptr) return;
    obj->SetActive(false);
    // Queued twice, one object would be handed to two sounds, and the second would take over the
    // first one's source.
    const bool queued = std::any_of(AudioObjPools.begin(), AudioObjPools.end(), [obj](const ObjRef<GameObject>& r) { return r.get() == obj; });
    if (!queued) AudioObjPools.emplace_back(obj);
}

GameObject* SoundMgr::CreatePoolObj() {
    GameObject* go = GameObject::Create("_audioItem", PoolRoot());
    // The play methods use this component without a null check, so each object put in the pool
    // must have one.
    go->AddComponent<AudioItem>();
    return go;
}

// Forgets clips, pending loads, items and the pool root, and puts volumes and switches back to 1.
// It only drops references and destroys no objects itself, so PoolRoot can find an existing root
// again by name.
void SoundMgr::ResetState() {
    clipDic.clear();
    loadingClip.clear();
    audioDataDic.clear();
    bkMusic.reset();
    AudioObjPools.clear();
    AUDIOS_POOLS.reset();
    bkValue = soundValue = 1.0f;
    music_on = sound_on = vibrate_on = 1;
}

}  // namespace nl
