#pragma once
// A countdown timer component: measures elapsed time against a target, reports progress every
// 60th frame, fires a completion action, can repeat, stops the clock while the app is paused,
// and can destroy its own object when done.

#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace nl {

class Time_Meter : public Behaviour {
public:
    /// Completion action.
    using CompleteEvent = std::function<void()>;
    /// Progress action; the argument is elapsed / target, 0..1.
    using UpdateEvent = std::function<void(float)>;

    /// Creates an object named `clockNamer` carrying a new Time_Meter; logs "开启的计时器===" + name.
    static Time_Meter* CreateTimer(const std::string& clockNamer);

    /// Starts counting `timer` seconds from now. An absent action keeps the one set before.
    /// With `isIgnoreTimeScale` the clock is real time since start-up, else scaled game time;
    /// `isLoop` restarts the timer each time it completes; `isDestory` destroys the object when done.
    void StartTimer(float timer, CompleteEvent onCompleted = nullptr, UpdateEvent updateAction = nullptr,
                    bool isIgnoreTimeScale = true, bool isLoop = false, bool isDestory = true);
    /// Stops the clock (warning "计时已经结束！" on a finished timer).
    void PauseTimer();
    /// Runs a paused clock again; the paused time is left out (warning "计时已经结束！请从新计时！"
    /// on a finished timer).
    void ConnitueTimer();
    /// Counts the same target again from now.
    void RestartTimer();
    /// Adds `time` seconds to the target (negative shortens it).
    void ChangeTimer(float time);
    /// Ends the timer now, without completion; destroys the object when `isDestory`.
    void TimerDestory();
    /// Seconds left, 0..timeTarget.
    float GetLeftTime() const;
    /// The clock the timer reads now, seconds.
    float Time_Time() const;

    /// Logs s seconds as "hh:mm:ss" once per second of scaled time while counting down, then
    /// "00:00:00   ====跳出".
    static Routine CutDownTimer(int s);
    /// The same with whole days first: "2天03:04:05".
    static Routine CutDownTimerDay(int s);
    /// The line CutDownTimer logs for s seconds.
    static std::string FormatCutDown(int s);
    /// The line CutDownTimerDay logs for s seconds.
    static std::string FormatCutDownDay(int s);

    void Update() override;
    void OnApplicationPause(bool pause) override;

    /// Present for old callers; the timer calls updateEvent.
    UpdateEvent updateAction;
    /// Warnings on misuse are logged while true.
    bool isLog = true;
    /// Progress action, called on frames whose number is a multiple of 60.
    UpdateEvent updateEvent;
    /// Completion action.
    CompleteEvent onCompleted;
    /// Duration, s.
    float timeTarget = 0;
    /// Clock at start, s.
    float timeStart = 0;
    /// Clock less the paused time, s.
    float timeNow = 0;
    /// Time spent paused since the start, s.
    float offsetTime = 0;
    /// Elapsed time, s.
    float now = 0;
    /// True while counting.
    bool isTimer = false;
    /// Destroy the object when done.
    bool isDestory = true;
    /// True once finished.
    bool isEnd = false;
    /// Count real time since start-up instead of scaled game time.
    bool isIgnoreTimeScale = true;
    /// Restart on completion.
    bool isRepeate = false;

private:
    /// Clock at the pause, s.
    float _pauseTime = 0;
    bool paused_ = false;
};

}  // namespace nl
