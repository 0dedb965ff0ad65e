#pragma once
// A state machine of clips: each state plays one clip; transitions move to another state when a
// trigger is set or when the state's clip has run to a given point. Triggers stay set until a
// transition takes them (or ResetTrigger). Events of the clips reach the object's
// AnimationEventReceiver components, as with Animation.
//
//     {"type": "Animator", "fields": {"defaultState": "idle",
//      "clips": [{"name": "idle", "wrapMode": "Loop", ...}, {"name": "celebrate", ...}],
//      "states": [{"name": "idle", "clip": "idle"}, {"name": "celebrate", "clip": "celebrate"}],
//      "transitions": [{"from": "Any", "to": "celebrate", "trigger": "celebrate"},
//                      {"from": "celebrate", "to": "idle", "exitTime": 1}]}}

#include <string>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/ClipCursor.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"

namespace nl {

class Animator : public Behaviour {
public:
    /// A state: the clip it plays and how fast.
    struct State {
        std::string name;
        std::string clip;  ///< name of one of `clips`; "" plays nothing
        float speed = 1;
    };
    /// A way from one state ("Any": from every state) to another. With a trigger it waits for
    /// that trigger; with `exitTime` >= 0 it waits until the state's normalised time reaches it
    /// (1 = the clip's end); with both it waits for both.
    struct Transition {
        std::string from = "Any";
        std::string to;
        std::string trigger;
        float exitTime = -1;
    };

    /// Sets a trigger; a transition that waits for it takes it at the next update. Unknown
    /// names are logged and ignored.
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    /// Whether a trigger is set and not yet taken.
    bool GetTrigger(const std::string& name) const;
    /// Jumps to a state and plays its clip from the start. False (logged) for an unknown state.
    bool Play(const std::string& stateName);
    /// The current state's name ("" before the first update of an animator without states).
    const std::string& GetCurrentStateName() const;
    /// The current state is the one named.
    bool IsInState(const std::string& stateName) const { return GetCurrentStateName() == stateName; }
    /// The current state's play time over its clip's length (past 1 once it has run through).
    float normalizedTime() const { return cursor_.normalizedTime(); }

    void OnEnable() override;
    void Update() override;

    std::vector<AnimationClip> clips;
    std::vector<State> states;
    std::vector<Transition> transitions;
    /// Entered whenever the object is enabled ("" = the first state).
    std::string defaultState;
    /// Runs on unscaled time.
    bool unscaledTime = false;
    /// Play-speed factor for every state.
    float speed = 1;

private:
    int FindState(const std::string& name) const;
    void Enter(int state);
    bool TakeTransition();
    void Deliver(const std::vector<AnimationEvent>& events);

    ClipCursor cursor_;
    int current_ = -1;
    unsigned generation_ = 0;
    std::vector<std::string> triggers_;  // set and not yet taken
    std::vector<AnimationEvent> fired_;
};
NL_COMPONENT_ANCHOR(Animator);

}  // namespace nl
