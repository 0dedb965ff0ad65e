/*
 * Each Update moves the cursor by the scaled frame time, gathers the events passed in that step
 * and hands them first to the receivers on the object, then to the listeners. Clips are looked up
 * by name in `clips`, and the cursor points into that vector, so it must be restarted when the
 * storage changes. Play and Stop bump a generation counter that Deliver compares after each event.
 */
#include "platform/anim/Animation.h"

#include <algorithm>

#include "platform/anim/AnimationEventReceiver.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace nl {

extern const bool nlUiAnimationBindings;
// Taking this address gives the linker a symbol to resolve, so the object file defining it is
// pulled in from a static library even if nothing else refers to it.
[[gnu::used]] static const bool* const kUiBindingsLinked = &nlUiAnimationBindings;

NL_REGISTER_COMPONENT(Animation, "Animation",
    .Field("clips", &Animation::clips)
    .Field("clip", &Animation::clip)
    .Field("playAutomatically", &Animation::playAutomatically)
    .Field("unscaledTime", &Animation::unscaledTime)
    .Field("speed", &Animation::speed));

const AnimationClip* Animation::GetClip(const std::string& clipName) const {
    for (const auto& c : clips)
        if (c.name == clipName) return &c;
    return nullptr;
}

void Animation::AddClip(AnimationClip added) {
    // The cursor points into `clips`: remember what plays and restart it on the new storage.
    const std::string playingName = current_;
    const float at = cursor_.playTime();
    auto it = std::find_if(clips.begin(), clips.end(), [&added](const AnimationClip& c) { return c.name == added.name; });
    if (it != clips.end()) *it = std::move(added);
    else clips.push_back(std::move(added));
    // `playing_` and `generation_` stay as they are, so a stopped player remains stopped after the
    // cursor is restarted.
    if (const AnimationClip* c = GetClip(playingName); c && cursor_.clip()) {
        cursor_.Start(*c, gameObject());
        std::vector<AnimationEvent> skipped;
        cursor_.Advance(at, skipped);  // back to where it was; its events already fired
    }
}

bool Animation::Play(const std::string& clipName) {
    const AnimationClip* c = GetClip(clipName);
    if (!c) {
        Log::Warning("Animation on \"" + name() + "\": no clip \"" + clipName + "\"");
        return false;
    }
    ++generation_;
    current_ = clipName;
    playing_ = true;
    cursor_.Start(*c, gameObject());
    return true;
}

bool Animation::Play() { return Play(clip); }

void Animation::Stop() {
    ++generation_;
    playing_ = false;
}

bool Animation::isPlaying() const { return playing_; }

bool Animation::IsPlaying(const std::string& clipName) const { return playing_ && current_ == clipName; }

int Animation::AddEventListener(EventListener listener) {
    listeners_.emplace_back(nextListener_, std::move(listener));
    return nextListener_++;
}

void Animation::RemoveEventListener(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

void Animation::OnEnable() {
    if (playAutomatically && !clip.empty()) Play(clip);
}

void Animation::Update() {
    if (!playing_) return;
    const float dt = (unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()) * speed;
    fired_.clear();
    // `playing_` drops before the last events go out, so a receiver already sees the player as
    // finished and can start another clip.
    if (!cursor_.Advance(dt, fired_)) playing_ = false;
    if (!fired_.empty()) Deliver(fired_);
}

void Animation::Deliver(const std::vector<AnimationEvent>& events) {
    const unsigned generation = generation_;
    // Copies: a receiver may play another clip, add listeners or destroy the object.
    const std::vector<AnimationEvent> pending = events;
    for (const AnimationEvent& e : pending) {
        AnimationEventReceiver::Dispatch(gameObject(), e);
        // Copied per event: a listener added during one event is first called for the next.
        auto listeners = listeners_;
        for (auto& [id, fn] : listeners)
            if (fn) fn(e);
        // Tested once per event, so all listeners hear the current one even if the first calls
        // Play. With three events pending, a Play during the first drops the other two.
        if (generation != generation_ || IsDestroyed()) return;
    }
}

}  // namespace nl
