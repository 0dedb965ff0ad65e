/*
 * Drives a countdown from the frame update: StartTimer stores the target and the clock's start,
 * and Update derives the elapsed time, reports progress, and completes, repeats or ends the timer.
 * Pausing stops Update from counting, and resuming adds the gap to offsetTime, which later
 * readings subtract. The static routines are separate from this state and just log a falling
 * number of seconds.
 */
#include "services/Time_Meter.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace nl {
namespace {

std::string SecondsText(float v) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, end);
}

}  // namespace

Time_Meter* Time_Meter::CreateTimer(const std::string& clockNamer) {
    Log::Debug("开启的计时器===" + clockNamer);
    return GameObject::Create(clockNamer)->AddComponent<Time_Meter>();
}

float Time_Meter::Time_Time() const { return isIgnoreTimeScale ? Time::realtimeSinceStartup() : Time::time(); }

void Time_Meter::StartTimer(float timer, CompleteEvent onCompleted_, UpdateEvent updateAction_, bool isIgnoreTimeScale_,
                            bool isLoop, bool isDestory_) {
    Log::Debug("开始计时：" + SecondsText(timer));
    timeTarget = timer;
    // Only a given action replaces the stored one, so a timer started again without actions keeps
    // its earlier ones.
    if (onCompleted_) onCompleted = std::move(onCompleted_);
    if (updateAction_) updateEvent = std::move(updateAction_);
    isIgnoreTimeScale = isIgnoreTimeScale_;
    isRepeate = isLoop;
    isDestory = isDestory_;
    isEnd = false;
    paused_ = false;
    offsetTime = 0;
    timeStart = Time_Time();
    timeNow = timeStart;
    now = 0;
    isTimer = true;
}

void Time_Meter::Update() {
    if (!isTimer) return;
    timeNow = Time_Time() - offsetTime;
    now = timeNow - timeStart;
    // A target of zero or less gets no progress call, which also avoids dividing by zero.
    if (Time::frameCount() % 60 == 0 && updateEvent && timeTarget > 0)
        updateEvent(std::clamp(now / timeTarget, 0.0f, 1.0f));
    if (now > timeTarget) {
        if (onCompleted) onCompleted();
        if (isRepeate) {
            RestartTimer();
        } else {
            isEnd = true;
            isTimer = false;
            if (isDestory) Destroy(&gameObject());
        }
    }
}

void Time_Meter::RestartTimer() {
    Log::Debug("重新开始计时");
    offsetTime = 0;
    timeStart = Time_Time();
}

void Time_Meter::PauseTimer() {
    if (isEnd) {
        if (isLog) Log::Warning("计时已经结束！");
        return;
    }
    if (!isTimer) return;
    isTimer = false;
    paused_ = true;
    _pauseTime = Time_Time();
}

void Time_Meter::ConnitueTimer() {
    if (isEnd) {
        if (isLog) Log::Warning("计时已经结束！请从新计时！");
        return;
    }
    if (!paused_) return;
    // With a start at 10, a pause at 12 and a resume at 20, offsetTime grows by 8, so at clock 25
    // the elapsed time is 7.
    offsetTime += Time_Time() - _pauseTime;
    paused_ = false;
    isTimer = true;
}

void Time_Meter::OnApplicationPause(bool pause) {
    Log::Debug(std::string("Time_Meter OnApplicationPause: ") + (pause ? "True" : "False"));
    if (pause) PauseTimer();
    else ConnitueTimer();
}

void Time_Meter::ChangeTimer(float time) {
    Log::Debug("改变时间==" + SecondsText(time));
    timeTarget += time;
}

// The inner max keeps the upper bound from falling below 0 after ChangeTimer made the target
// negative; std::clamp requires ordered bounds.
float Time_Meter::GetLeftTime() const { return std::clamp(timeTarget - now, 0.0f, std::max(timeTarget, 0.0f)); }

void Time_Meter::TimerDestory() {
    isEnd = true;
    isTimer = false;
    paused_ = false;
    if (isDestory) Destroy(&gameObject());
}

std::string Time_Meter::FormatCutDown(int s) {
    // Hours are not wrapped at a day: 90000 gives "25:00:00".
    s = std::max(s, 0);
    char text[64];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", s / 3600, s / 60 % 60, s % 60);
    return text;
}

std::string Time_Meter::FormatCutDownDay(int s) {
    s = std::max(s, 0);
    char text[64];
    std::snprintf(text, sizeof text, "%d天%02d:%02d:%02d", s / 86400, s % 86400 / 3600, s / 60 % 60, s % 60);
    return text;
}

Routine Time_Meter::CutDownTimer(int s) {
    for (;;) {
        Log::Debug(FormatCutDown(s));
        // The zero line is logged before this exit, so a start of 2 logs 2, 1 and 0 over two
        // waits.
        if (s <= 0) {
            Log::Debug("00:00:00   ====跳出");
            co_return;
        }
        co_await Seconds{1};
        --s;
    }
}

Routine Time_Meter::CutDownTimerDay(int s) {
    for (;;) {
        Log::Debug(FormatCutDownDay(s));
        if (s <= 0) {
            Log::Debug("00:00:00   ====跳出");
            co_return;
        }
        co_await Seconds{1};
        --s;
    }
}

}  // namespace nl
