/*
 * Starts coroutines on a component and advances a headless harness step by step, comparing
 * counters, flags or a log with what should have run by then. StartCoroutine runs a body at once
 * up to its first wait, and Step or RunFor then resumes it. Results come back through references
 * to test locals, so a routine may be resumed only while the test body is still running.
 * RoutineScheduler::Count shows whether ended routines have really been removed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/headless/Harness.h"

using namespace nl;

namespace {

class Host : public Behaviour {};

// An operation to co_await. It points to the flag instead of copying it, so a change made during
// the wait is seen; the flag must outlive the wait.
struct Op {
    const bool* flag;
    bool IsDone() const { return *flag; }
};

class RoutineTest : public ::testing::Test {
protected:
    // Declared before host because members are initialised in this order: the harness must exist
    // when the object is created.
    Harness h;
    Host* host = GameObject::Create("host")->AddComponent<Host>();
    std::vector<std::string> log;
};

TEST_F(RoutineTest, RunsAtOnceToTheFirstWaitThenOncePerFrame) {
    host->StartCoroutine([](std::vector<std::string>& log) -> Routine {
        log.push_back("begin");
        co_await NextFrame{};
        log.push_back("frame1");
        co_await NextFrame{};
        log.push_back("frame2");
    }(log));
    EXPECT_EQ(log, (std::vector<std::string>{"begin"}));
    h.Step();
    EXPECT_EQ(log.back(), "frame1");
    h.Step();
    EXPECT_EQ(log.back(), "frame2");
}

TEST_F(RoutineTest, ScaledSecondsStandStillAtTimeScaleZeroRealSecondsDoNot) {
    bool scaledDone = false, realDone = false;
    host->StartCoroutine([](bool& done) -> Routine {
        co_await Seconds{0.5f};
        done = true;
    }(scaledDone));
    host->StartCoroutine([](bool& done) -> Routine {
        co_await RealSeconds{0.5f};
        done = true;
    }(realDone));
    Time::SetTimeScale(0);
    h.RunFor(2.0f);
    EXPECT_FALSE(scaledDone);
    EXPECT_TRUE(realDone);
    Time::SetTimeScale(1);
    // 0.45 s falls short of the 0.5 s wait and the next 0.1 s passes it, so the two seconds at
    // scale 0 counted for nothing.
    h.RunFor(0.45f);
    EXPECT_FALSE(scaledDone);
    h.RunFor(0.1f);
    EXPECT_TRUE(scaledDone);
}

TEST_F(RoutineTest, UntilOperationAndNestedRoutine) {
    bool flag = false, opDone = false;
    int childSteps = 0;
    // Coroutine lambdas take what they need as parameters: captures die with the lambda object.
    host->StartCoroutine([](bool& f, bool& done, int& steps) -> Routine {
        co_await Until{[&f] { return f; }};
        co_await [](int& n) -> Routine {
            ++n;
            co_await NextFrame{};
            ++n;
        }(steps);
        // The flag is already true here, yet opDone turns true only on the following Step: a
        // finished operation still costs a frame.
        co_await Op{&f};
        done = true;
    }(flag, opDone, childSteps));
    h.Step(5);
    EXPECT_EQ(childSteps, 0);
    flag = true;
    h.Step();  // Until satisfied: the child starts and runs to its first wait
    EXPECT_EQ(childSteps, 1);
    h.Step();  // the child ends, the parent continues at once into the operation wait
    EXPECT_EQ(childSteps, 2);
    EXPECT_FALSE(opDone);
    h.Step();
    EXPECT_TRUE(opDone);
}

TEST_F(RoutineTest, StopByHandleStopAllAndDeactivation) {
    int ticks = 0;
    // Counts before waiting, so starting it adds one tick and each later resume adds another.
    auto forever = [](int& n) -> Routine {
        for (;;) {
            ++n;
            co_await NextFrame{};
        }
    };
    RoutineHandle a = host->StartCoroutine(forever(ticks));
    EXPECT_TRUE(a.IsRunning());
    host->StopCoroutine(a);
    EXPECT_FALSE(a.IsRunning());
    h.Step(3);
    EXPECT_EQ(ticks, 1);

    host->StartCoroutine(forever(ticks));
    host->StartCoroutine(forever(ticks));
    h.Step();
    // One tick from the stopped routine, two from starting these and two from the step.
    EXPECT_EQ(ticks, 5);
    host->StopAllCoroutines();
    h.Step();
    EXPECT_EQ(ticks, 5);

    RoutineHandle b = host->StartCoroutine(forever(ticks));
    host->gameObject().SetActive(false);
    EXPECT_FALSE(b.IsRunning());
    host->gameObject().SetActive(true);
    h.Step(2);
    EXPECT_EQ(ticks, 6);  // deactivation ended it for good
}

TEST_F(RoutineTest, RoutineThatDestroysItsOwnObjectEndsAtItsNextWait) {
    int after = 0;
    host->StartCoroutine([](Host* self, int& n) -> Routine {
        co_await NextFrame{};
        // Destroy returns normally and the body runs on to its next wait, where it is dropped
        // before reaching ++n.
        Destroy(&self->gameObject());
        co_await NextFrame{};
        ++n;
    }(host, after));
    h.Step(3);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(RoutineScheduler::Count(), 0u);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectFails) {
    host->gameObject().SetActive(false);
    RoutineHandle handle = host->StartCoroutine([]() -> Routine { co_return; }());
    EXPECT_FALSE(handle);
}

TEST_F(RoutineTest, AnErrorInsideARoutineEndsOnlyThatRoutine) {
    int other = 0;
    host->StartCoroutine([]() -> Routine {
        co_await NextFrame{};
        throw std::runtime_error("boom");
    }());
    host->StartCoroutine([](int& n) -> Routine {
        for (;;) {
            co_await NextFrame{};
            ++n;
        }
    }(other));
    h.Step(3);
    // The throw comes in the first of the three steps, so a count of 3 shows the other routine
    // also ran in that frame.
    EXPECT_EQ(other, 3);
    EXPECT_EQ(RoutineScheduler::Count(), 1u);
}

}  // namespace
