#pragma once
// Components that hear the events of the clips played on their object derive from this too
// (a view's "intro finished" hook, a character's footstep sound).

#include "platform/anim/AnimationClip.h"

namespace nl {

class GameObject;

class AnimationEventReceiver {
public:
    virtual ~AnimationEventReceiver() = default;
    /// Tells every receiver component of `target` about `event` (in component order).
    static void Dispatch(GameObject& target, const AnimationEvent& event);
    /// A clip played on this object passed `event.time`; `event.functionName` says what to do.
    virtual void OnAnimationEvent(const AnimationEvent& event) = 0;
};

}  // namespace nl
