#include "platform/anim/AnimationEventReceiver.h"

#include <vector>

#include "platform/core/GameObject.h"

namespace nl {

void AnimationEventReceiver::Dispatch(GameObject& target, const AnimationEvent& event) {
    // A snapshot: a receiver may add or remove components.
    std::vector<AnimationEventReceiver*> receivers;
    for (const auto& c : target.components())
        if (!c->IsDestroyed())
            if (auto* r = dynamic_cast<AnimationEventReceiver*>(c.get())) receivers.push_back(r);
    for (AnimationEventReceiver* r : receivers) r->OnAnimationEvent(event);
}

}  // namespace nl
