/*
 * Steps frames through a headless harness and checks timers, countdown routines and delayed calls
 * against the engine clock. A Time_Meter is created on a game object of its own, then started with
 * a duration and callbacks; from there each frame moves it until it completes, repeats or is
 * destroyed. Countdowns and RoutineExtent calls run instead as coroutines on a host behaviour and
 * end with its object. Tolerances of a few hundredths of a second leave room for events that can
 * only happen on a frame.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/headless/Harness.h"
#include "services/RoutineExtent.h"
#include "services/Time_Meter.h"

namespace nl {
namespace {

// An empty behaviour that gives coroutines an owner, which a test can then deactivate.
struct Host : Behaviour {};

class TimersTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetEcho(false); }
    void TearDown() override { Log::SetEcho(true); }
    Harness h;
};

TEST_F(TimersTest, TimerCompletesOnceAndDestroysItsObject) {
    LogCapture log;
    Time_Meter* timer = Time_Meter::CreateTimer("reviveClock");
    EXPECT_TRUE(log.Contains("开启的计时器===reviveClock"));
    // The reference compares equal to null once the object is destroyed. The plain timer pointer
    // gives no such sign and must not be used after completion.
    ObjRef<GameObject> object = &timer->gameObject();
    EXPECT_EQ(object->name(), "reviveClock");
    int completed = 0;
    timer->StartTimer(1.0f, [&] { ++completed; });
    EXPECT_TRUE(log.Contains("开始计时：1"));

    h.RunFor(0.9f);
    EXPECT_EQ(completed, 0);
    EXPECT_NEAR(timer->GetLeftTime(), 0.1f, 0.02f);
    h.RunFor(0.2f);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(object == nullptr);
}

TEST_F(TimersTest, RepeatingTimerRestartsFromTheCurrentClock) {
    Time_Meter* timer = Time_Meter::CreateTimer("loop");
    std::vector<float> at;
    timer->StartTimer(2.0f, [&] { at.push_back(Time::realtimeSinceStartup()); }, nullptr, true, true, true);
    h.RunFor(6.5f);
    ASSERT_EQ(at.size(), 3u);
    // Completions are due at 2, 4 and 6 s within the 6.5 s run. Each round starts from the clock
    // at the previous completion, so frame lateness can add up, which the 0.06 tolerance allows
    // for.
    for (size_t i = 0; i < at.size(); ++i) EXPECT_NEAR(at[i], 2.0f * float(i + 1), 0.06f) << i;
    EXPECT_FLOAT_EQ(timer->timeStart, at.back());
    EXPECT_FALSE(timer->isEnd);
}

TEST_F(TimersTest, PausedTimeIsLeftOutAndFinishedTimersWarn) {
    Time_Meter* timer = Time_Meter::CreateTimer("pause");
    int completed = 0;
    timer->StartTimer(2.0f, [&] { ++completed; }, nullptr, true, false, false);
    // Counted time is 1.0 + 0.5 = 1.5 s, because the 10 s between pause and continue are left out.
    // Another 0.6 s brings it to 2.1 and past the 2 s target.
    h.RunFor(1.0f);
    timer->PauseTimer();
    h.RunFor(10.0f);
    timer->ConnitueTimer();
    h.RunFor(0.5f);
    EXPECT_EQ(completed, 0);
    EXPECT_NEAR(timer->now, 1.5f, 0.05f);
    h.RunFor(0.6f);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(timer->isEnd);  // not destroyed: isDestory was false

    LogCapture log;
    // On a finished timer both calls only log a warning. Running on for longer than the whole
    // duration proves that neither of them started it again.
    timer->ConnitueTimer();
    timer->PauseTimer();
    EXPECT_TRUE(log.Contains("计时已经结束！请从新计时！"));
    EXPECT_TRUE(log.Contains("计时已经结束！"));
    h.RunFor(3.0f);
    EXPECT_EQ(completed, 1);  // nothing restarted
    EXPECT_FALSE(timer->isTimer);

    log.Clear();
    timer->isLog = false;
    timer->ConnitueTimer();
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(TimersTest, ApplicationPauseStopsTheClock) {
    Time_Meter* timer = Time_Meter::CreateTimer("app");
    timer->StartTimer(3.0f, nullptr, nullptr, true, false, false);
    h.RunFor(1.0f);
    LogCapture log;
    Engine::SetApplicationPause(true);
    EXPECT_TRUE(log.Contains("OnApplicationPause: True"));
    h.RunFor(5.0f);
    Engine::SetApplicationPause(false);
    // The values are read after one frame has run since the resume. The 6 s that passed split into
    // 1 s counted in now and 5 s set aside in offsetTime.
    h.Step();
    EXPECT_NEAR(timer->now, 1.0f, 0.05f);
    EXPECT_NEAR(timer->offsetTime, 5.0f, 0.05f);
}

TEST_F(TimersTest, ProgressReportsOnlyOnEverySixtiethFrame) {
    std::vector<std::pair<int, float>> reports;
    Time_Meter* shortTimer = Time_Meter::CreateTimer("short");
    shortTimer->StartTimer(0.4f, nullptr, [&](float p) { reports.emplace_back(Time::frameCount(), p); });
    // The sixtieth frame is counted on the engine's frame counter, not from the timer's start. A
    // 0.4 s timer lives for about 24 frames and ends before any report is due.
    h.Step(30);  // done well before frame 60
    EXPECT_TRUE(reports.empty());

    Time_Meter* longTimer = Time_Meter::CreateTimer("long");
    longTimer->StartTimer(4.0f, nullptr, [&](float p) { reports.emplace_back(Time::frameCount(), p); });
    h.Step(140);  // frames 31..170
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].first, 60);
    EXPECT_EQ(reports[1].first, 120);
    EXPECT_NEAR(reports[1].second - reports[0].second, 1.0f / 4.0f, 0.01f);  // 60 frames of 4 s
}

TEST_F(TimersTest, ScaledClockChangeAndEarlyEnd) {
    Time_Meter* scaled = Time_Meter::CreateTimer("scaled");
    Time_Meter* real = Time_Meter::CreateTimer("real");
    int scaledDone = 0, realDone = 0;
    // The first switch after the progress callback picks the clock: false follows the time scale,
    // true ignores it. At scale 0 only the real timer can therefore finish.
    scaled->StartTimer(1.0f, [&] { ++scaledDone; }, nullptr, false, false, false);
    real->StartTimer(1.0f, [&] { ++realDone; }, nullptr, true, false, false);
    Time::SetTimeScale(0);
    h.RunFor(2.0f);
    EXPECT_EQ(scaledDone, 0);
    EXPECT_EQ(realDone, 1);
    Time::SetTimeScale(1);

    LogCapture log;
    // ChangeTimer adds to the target instead of replacing it: 1 + 2 = 3 s. The following 2 s of
    // scaled time still fall short, so nothing completes.
    scaled->ChangeTimer(2.0f);
    EXPECT_TRUE(log.Contains("改变时间==2"));
    EXPECT_FLOAT_EQ(scaled->timeTarget, 3.0f);
    h.RunFor(2.0f);
    EXPECT_EQ(scaledDone, 0);
    // The timer was started without destruction, so the flag is set before TimerDestory is called.
    // A frame then runs before the object is checked.
    scaled->isDestory = true;
    ObjRef<GameObject> object = &scaled->gameObject();
    scaled->TimerDestory();
    h.Step();
    EXPECT_TRUE(object == nullptr);
    EXPECT_EQ(scaledDone, 0);  // ended without completion
}

TEST_F(TimersTest, CutDownRoutinesLogOncePerSecond) {
    EXPECT_EQ(Time_Meter::FormatCutDown(3661), "01:01:01");
    // Hours are not carried into days in this form, so they can grow past two digits; the day form
    // splits them off.
    EXPECT_EQ(Time_Meter::FormatCutDown(100 * 3600), "100:00:00");
    EXPECT_EQ(Time_Meter::FormatCutDownDay(2 * 86400 + 3 * 3600 + 4 * 60 + 5), "2天03:04:05");
    EXPECT_EQ(Time_Meter::FormatCutDownDay(59), "0天00:00:59");

    LogCapture log;
    Host* host = GameObject::Create("host")->AddComponent<Host>();
    // The first line is logged inside StartCoroutine, before any frame runs. Zero gets a line of
    // its own, followed by the exit line, so 2 seconds give four lines.
    host->StartCoroutine(Time_Meter::CutDownTimer(2));
    EXPECT_TRUE(log.Contains("00:00:02"));
    h.RunFor(0.9f);
    EXPECT_FALSE(log.Contains("00:00:01"));
    h.RunFor(1.2f);
    EXPECT_TRUE(log.Contains("00:00:00   ====跳出"));
    std::vector<std::string> lines;
    for (const auto& line : log.Lines()) lines.push_back(line.text);
    EXPECT_EQ(lines, (std::vector<std::string>{"00:00:02", "00:00:01", "00:00:00", "00:00:00   ====跳出"}));

    log.Clear();
    host->StartCoroutine(Time_Meter::CutDownTimerDay(86401));
    EXPECT_TRUE(log.Contains("1天00:00:01"));
    h.RunFor(1.05f);
    EXPECT_TRUE(log.Contains("1天00:00:00"));
}

TEST_F(TimersTest, AddTimerThreeForms) {
    Host* host = GameObject::Create("car")->AddComponent<Host>();
    std::vector<float> times, once, forever;
    RoutineExtent::AddTimer(*host, 0.5f, 1.0f, 3, [&] { times.push_back(Time::time()); });
    RoutineExtent::AddTimer(*host, 0.5f, [&] { once.push_back(Time::time()); });
    RoutineHandle endless = RoutineExtent::AddTimer(*host, 0.2f, 0.5f, [&] { forever.push_back(Time::time()); });
    // A count of 0 starts nothing: the returned handle is empty and the callback must not run even
    // once.
    EXPECT_FALSE(RoutineExtent::AddTimer(*host, 0.1f, 0.1f, 0, [&] { ADD_FAILURE(); }));

    h.RunFor(5.0f);
    ASSERT_EQ(times.size(), 3u);
    const float expected[] = {0.5f, 1.5f, 2.5f};
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(times[size_t(i)], expected[i], 0.05f) << i;
    ASSERT_EQ(once.size(), 1u);
    EXPECT_NEAR(once[0], 0.5f, 0.02f);
    // Calls are due at 0.2 + 0.5 × k, so ten fit into 5 s, the last at 4.7. Asking for nine leaves
    // room for accumulated frame delay.
    EXPECT_GE(forever.size(), 9u);  // 0.2, 0.7, ... up to 4.7 (a frame late at most per call)
    EXPECT_TRUE(endless.IsRunning());

    // The calls stop with their object.
    const size_t before = forever.size();
    host->gameObject().SetActive(false);
    h.RunFor(2.0f);
    EXPECT_EQ(forever.size(), before);
    EXPECT_FALSE(endless.IsRunning());
}

TEST_F(TimersTest, AddTimerFollowsScaledTime) {
    Host* host = GameObject::Create("car")->AddComponent<Host>();
    int calls = 0;
    RoutineExtent::AddTimer(*host, 0.5f, [&] { ++calls; });
    // The delay waits on scaled time, so 2 s at scale 0 use up none of it. The call is held back,
    // not lost, and comes 0.5 s after the scale returns.
    Time::SetTimeScale(0);
    h.RunFor(2.0f);
    EXPECT_EQ(calls, 0);
    Time::SetTimeScale(1);
    h.RunFor(0.6f);
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace nl
