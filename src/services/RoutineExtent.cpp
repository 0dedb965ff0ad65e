/*
 * Each AddTimer overload starts a small coroutine on the given behaviour and returns its handle.
 * The coroutine waits for the delay, then runs the callback once, without end, or a set number of
 * times. An empty callback is skipped, but the waits still take place.
 */
#include "services/RoutineExtent.h"

namespace nl {
namespace {

// The routines take everything by value: they outlive the AddTimer call.
Routine CallOnce(float delayTime, std::function<void()> callback) {
    co_await Seconds{delayTime};
    if (callback) callback();
}

Routine CallForever(float delayTime, float interval, std::function<void()> callback) {
    co_await Seconds{delayTime};
    for (;;) {
        if (callback) callback();
        co_await Seconds{interval};
    }
}

Routine CallTimes(float delayTime, float interval, int excuteTimes, std::function<void()> callback) {
    co_await Seconds{delayTime};
    for (int i = 0; i < excuteTimes; ++i) {
        if (callback) callback();
        // No wait follows the last call, so the routine ends with it: delay 1, interval 2 and 3
        // times calls at about 1, 3 and 5 seconds.
        if (i + 1 < excuteTimes) co_await Seconds{interval};
    }
}

}  // namespace

RoutineHandle RoutineExtent::AddTimer(Behaviour& mono, float delayTime, std::function<void()> callback) {
    return mono.StartCoroutine(CallOnce(delayTime, std::move(callback)));
}

RoutineHandle RoutineExtent::AddTimer(Behaviour& mono, float delayTime, float interval, std::function<void()> callback) {
    return mono.StartCoroutine(CallForever(delayTime, interval, std::move(callback)));
}

RoutineHandle RoutineExtent::AddTimer(Behaviour& mono, float delayTime, float interval, int excuteTimes,
                                      std::function<void()> callback) {
    // Returns before a routine is started, which would otherwise sit out the delay and call
    // nothing.
    if (excuteTimes <= 0) return {};
    return mono.StartCoroutine(CallTimes(delayTime, interval, excuteTimes, std::move(callback)));
}

}  // namespace nl
