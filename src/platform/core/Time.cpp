/*
 * Reads and sets the one clock record that TimeState keeps in a function-local static, built at
 * the first call; the getters advance nothing themselves.
 */
#include "platform/core/Time.h"

namespace nl {

namespace detail {
TimeData& TimeState() {
    static TimeData data;
    return data;
}
}  // namespace detail

using detail::TimeState;

// Inside a fixed step this is the physics time, else the frame's. Both are kept as doubles and
// narrowed to float only here.
float Time::time() { return float(TimeState().inFixed ? TimeState().fixedTime : TimeState().time); }
double Time::timeAsDouble() { return TimeState().time; }
float Time::unscaledTime() { return float(TimeState().unscaledTime); }
float Time::realtimeSinceStartup() { return float(TimeState().realtime); }
double Time::realtimeAsDouble() { return TimeState().realtime; }
float Time::deltaTime() { return TimeState().inFixed ? TimeState().fixedDelta : TimeState().deltaTime; }
float Time::unscaledDeltaTime() { return TimeState().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return TimeState().fixedDelta; }
float Time::fixedTime() { return float(TimeState().fixedTime); }
float Time::fixedInterpolation() { return TimeState().fixedAlpha; }
float Time::timeScale() { return TimeState().timeScale; }
// A negative scale is stored as 0: -2 gives 0, 0.5 stays 0.5.
void Time::SetTimeScale(float scale) { TimeState().timeScale = scale < 0 ? 0 : scale; }
int Time::frameCount() { return TimeState().frameCount; }
float Time::maximumDeltaTime() { return TimeState().maximumDeltaTime; }
void Time::SetMaximumDeltaTime(float seconds) { TimeState().maximumDeltaTime = seconds; }
bool Time::inFixedTimeStep() { return TimeState().inFixed; }

}  // namespace nl
