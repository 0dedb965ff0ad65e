#pragma once
// The clip player: plays clips by name on its object's tree, one at a time, and tells the
// object's AnimationEventReceiver components (and its listeners) when a clip passes an event.
// The clips are authored with the object:
//
//     {"type": "Animation", "fields": {"clip": "SettlementView_in", "playAutomatically": false,
//      "clips": [{...clip, see AnimationClip.h...}]}}

#include <functional>
#include <string>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/ClipCursor.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"

namespace nl {

class Animation : public Behaviour {
public:
    using EventListener = std::function<void(const AnimationEvent&)>;

    /// Plays the clip of that name from its start (replacing the clip playing). False, with a
    /// warning, when there is no such clip.
    bool Play(const std::string& clipName);
    /// Plays the default clip (`clip`).
    bool Play();
    /// Stops at the current pose; no more events.
    void Stop();
    /// A clip is playing (any clip, or the one named).
    bool isPlaying() const;
    bool IsPlaying(const std::string& clipName) const;
    /// The clip of that name, or null.
    const AnimationClip* GetClip(const std::string& clipName) const;
    /// Adds a clip (replacing one of the same name). Not while its events are being delivered.
    void AddClip(AnimationClip clip);
    /// Name of the clip playing or last played ("" before any).
    const std::string& currentClip() const { return current_; }
    /// s into the current clip (wrapped).
    float time() const { return cursor_.clipTime(); }
    /// Hears every event of every clip played here; returns an id for RemoveEventListener.
    int AddEventListener(EventListener listener);
    void RemoveEventListener(int id);

    void OnEnable() override;
    void Update() override;

    /// The clips this player knows.
    std::vector<AnimationClip> clips;
    /// The default clip's name.
    std::string clip;
    /// Play the default clip whenever the object is enabled.
    bool playAutomatically = true;
    /// Runs on unscaled time (menus that play while the game is paused).
    bool unscaledTime = false;
    /// Play-speed factor.
    float speed = 1;

private:
    void Deliver(const std::vector<AnimationEvent>& events);

    ClipCursor cursor_;
    std::string current_;
    bool playing_ = false;
    unsigned generation_ = 0;  // bumps on Play/Stop, so events of a replaced clip stop at once
    int nextListener_ = 1;
    std::vector<std::pair<int, EventListener>> listeners_;
    std::vector<AnimationEvent> fired_;  // reused each frame
};
NL_COMPONENT_ANCHOR(Animation);

}  // namespace nl
