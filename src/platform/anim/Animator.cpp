/*
 * Runs a clip state machine on top of one ClipCursor. Update lets a set trigger change the state,
 * advances the cursor, hands out the events it collected and then tries the transitions again with
 * the new play time. Play, OnEnable and TakeTransition all go through Enter, which restarts the
 * cursor and bumps generation_, so Deliver can tell that a receiver changed the state. The two
 * codecs check, read and write states and transitions as JSON.
 */
#include "platform/anim/Animator.h"

#include <algorithm>

#include "platform/anim/AnimationEventReceiver.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace nl {

// Specialised ahead of the registration below, since a specialisation has to be declared before a
// use that would instantiate it.
template <>
struct FieldCodec<Animator::State> {
    static std::string Check(const nlohmann::json& j, std::vector<FieldReference>&) {
        if (!j.is_object() || !j.contains("name") || !j["name"].is_string()) return "a state {\"name\", \"clip\", \"speed\"}";
        if (j.contains("clip") && !j["clip"].is_string()) return "a state whose \"clip\" is a clip name";
        if (j.contains("speed") && !j["speed"].is_number()) return "a state whose \"speed\" is a number";
        return "";
    }
    // Relies on Check having passed: "name" is read without a fallback, while "clip" and "speed"
    // may be absent.
    static void Read(const nlohmann::json& j, Animator::State& v, const ObjectResolver&) {
        v.name = j["name"].get<std::string>();
        v.clip = j.value("clip", std::string());
        v.speed = j.value("speed", 1.0f);
    }
    static nlohmann::json Write(const Animator::State& v) { return {{"name", v.name}, {"clip", v.clip}, {"speed", v.speed}}; }
};

template <>
struct FieldCodec<Animator::Transition> {
    static std::string Check(const nlohmann::json& j, std::vector<FieldReference>&) {
        const char* expected = "a transition {\"from\", \"to\", \"trigger\" and/or \"exitTime\"}";
        if (!j.is_object() || !j.contains("to") || !j["to"].is_string()) return expected;
        if (j.contains("from") && !j["from"].is_string()) return expected;
        if (j.contains("trigger") && !j["trigger"].is_string()) return expected;
        if (j.contains("exitTime") && !j["exitTime"].is_number()) return expected;
        // A transition needs a condition: {"to": "idle"} is refused, {"to": "idle", "exitTime": 1}
        // passes.
        if (j.value("trigger", std::string()).empty() && !j.contains("exitTime")) return expected;
        return "";
    }
    static void Read(const nlohmann::json& j, Animator::Transition& v, const ObjectResolver&) {
        v.from = j.value("from", std::string("Any"));
        v.to = j["to"].get<std::string>();
        v.trigger = j.value("trigger", std::string());
        // A negative exitTime turns the time condition off, because TakeTransition tests it only
        // from 0 up.
        v.exitTime = j.value("exitTime", -1.0f);
    }
    static nlohmann::json Write(const Animator::Transition& v) {
        return {{"from", v.from}, {"to", v.to}, {"trigger", v.trigger}, {"exitTime", v.exitTime}};
    }
};

NL_REGISTER_COMPONENT(Animator, "Animator",
    .Field("clips", &Animator::clips)
    .Field("states", &Animator::states)
    .Field("transitions", &Animator::transitions)
    .Field("defaultState", &Animator::defaultState)
    .Field("unscaledTime", &Animator::unscaledTime)
    .Field("speed", &Animator::speed));

// With duplicate names the first state wins; -1 means not found.
int Animator::FindState(const std::string& name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

// Trigger names exist only through the transitions that use them. A trigger is stored once, so
// setting it twice before it is taken causes one move, not two.
void Animator::SetTrigger(const std::string& name) {
    const bool used = std::any_of(transitions.begin(), transitions.end(), [&name](const Transition& t) { return t.trigger == name; });
    if (!used) {
        Log::Warning("Animator on \"" + this->name() + "\": no trigger \"" + name + "\"");
        return;
    }
    if (!GetTrigger(name)) triggers_.push_back(name);
}

void Animator::ResetTrigger(const std::string& name) { std::erase(triggers_, name); }

bool Animator::GetTrigger(const std::string& name) const {
    return std::find(triggers_.begin(), triggers_.end(), name) != triggers_.end();
}

bool Animator::Play(const std::string& stateName) {
    const int s = FindState(stateName);
    if (s < 0) {
        Log::Warning("Animator on \"" + name() + "\": no state \"" + stateName + "\"");
        return false;
    }
    // Skips the transitions and leaves set triggers as they are, so one of them may move on at the
    // next Update.
    Enter(s);
    return true;
}

const std::string& Animator::GetCurrentStateName() const {
    // Static, so that a reference can be returned when there is no current state.
    static const std::string none;
    return current_ >= 0 && current_ < int(states.size()) ? states[size_t(current_)].name : none;
}

// `state` must be a valid index. The cursor keeps a pointer into `clips`, so that vector must not
// be changed while a state plays.
void Animator::Enter(int state) {
    // Counts entries rather than comparing states, so re-entering the same state is noticed too.
    ++generation_;
    current_ = state;
    const State& s = states[size_t(state)];
    const AnimationClip* clip = nullptr;
    // No break here: among clips of the same name the last one is used.
    for (const auto& c : clips)
        if (c.name == s.clip) clip = &c;
    if (clip) {
        cursor_.Start(*clip, gameObject());
    } else {
        if (!s.clip.empty()) Log::Warning("Animator on \"" + name() + "\": state \"" + s.name + "\" has no clip \"" + s.clip + "\"");
        // Stops the previous state's clip from playing on. Without a clip, transitions with an
        // exitTime are not taken from this state.
        cursor_.Clear();
    }
}

// Restarts the machine on each enable but keeps triggers that are still set. An unknown default
// falls back to the first state.
void Animator::OnEnable() {
    if (states.empty()) return;
    const int s = defaultState.empty() ? 0 : FindState(defaultState);
    if (s < 0) {
        Log::Warning("Animator on \"" + name() + "\": no default state \"" + defaultState + "\"");
        Enter(0);
        return;
    }
    Enter(s);
}

// Takes the first transition in list order whose conditions all hold, so order is priority. "Any"
// also matches the target state itself, which then restarts.
bool Animator::TakeTransition() {
    const std::string& here = GetCurrentStateName();
    for (const Transition& t : transitions) {
        if (t.from != "Any" && t.from != here) continue;
        if (!t.trigger.empty() && !GetTrigger(t.trigger)) continue;
        // Measured in clip lengths: exitTime 0.5 on a 2 s clip is due once the play time reaches 1
        // s.
        if (t.exitTime >= 0 && (!cursor_.clip() || cursor_.normalizedTime() < t.exitTime)) continue;
        const int to = FindState(t.to);
        if (to < 0) {
            Log::Warning("Animator on \"" + name() + "\": transition to unknown state \"" + t.to + "\"");
            // The trigger stays set, so a later transition waiting for it can still take it.
            continue;
        }
        // Taken before entering, so that one trigger gives one move; other set triggers remain.
        if (!t.trigger.empty()) ResetTrigger(t.trigger);
        Enter(to);
        return true;
    }
    return false;
}

void Animator::Update() {
    if (current_ < 0) return;
    // A trigger set since the last frame moves first, so the new state plays this frame.
    if (!triggers_.empty()) TakeTransition();
    // Computed after the trigger move so that the new state's speed counts: a 0.02 s frame at
    // speed 2 and state speed 0.5 advances 0.02 s.
    const float dt = (unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()) * speed *
                     states[size_t(current_)].speed;
    // Advance appends, so last frame's events have to go first.
    fired_.clear();
    cursor_.Advance(dt, fired_);
    if (!fired_.empty()) Deliver(fired_);
    // Receivers have just run and may have destroyed this component.
    if (IsDestroyed() || current_ < 0) return;
    // Exit-time moves: at most a few per frame, so a ring of zero-length states cannot spin.
    for (int i = 0; i < 4 && TakeTransition(); ++i) {}
}

// Stops as soon as a receiver changes the state: the remaining events belong to a clip that no
// longer plays.
void Animator::Deliver(const std::vector<AnimationEvent>& events) {
    const unsigned generation = generation_;
    // Iterates over a copy, so the loop does not depend on fired_ staying unchanged during the
    // callbacks.
    const std::vector<AnimationEvent> pending = events;
    for (const AnimationEvent& e : pending) {
        AnimationEventReceiver::Dispatch(gameObject(), e);
        if (generation != generation_ || IsDestroyed()) return;
    }
}

}  // namespace nl
