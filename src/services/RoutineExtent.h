#pragma once
// Delayed and repeating calls on any behaviour: the calls run as routines of that behaviour and
// stop with its object (deactivated or destroyed) or by the returned handle.

#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace nl {

class RoutineExtent {
public:
    /// Calls `callback` once after `delayTime` seconds of scaled time.
    static RoutineHandle AddTimer(Behaviour& mono, float delayTime, std::function<void()> callback);
    /// Calls `callback` after `delayTime` seconds, then every `interval` seconds, without end.
    static RoutineHandle AddTimer(Behaviour& mono, float delayTime, float interval, std::function<void()> callback);
    /// Calls `callback` `excuteTimes` times: after `delayTime` seconds, then every `interval`
    /// seconds. Nothing (an empty handle) when `excuteTimes` ≤ 0.
    static RoutineHandle AddTimer(Behaviour& mono, float delayTime, float interval, int excuteTimes,
                                  std::function<void()> callback);
};

}  // namespace nl
