/*
 * Drives the tween engine frame by frame through a headless harness and checks the values it
 * writes and the callbacks it runs. A test that plays tweens builds its Harness before starting
 * them, because active tweens sit in state shared through DOTween rather than in the test.
 * Starting a tween registers it. Play then advances the clock in fixed frames, and the assertions
 * read transforms, counters or logs at chosen moments. Linear easing is used in most places so
 * that expected values follow directly from the elapsed share of the duration.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/headless/Harness.h"
#include "platform/tween/DOTween.h"
#include "platform/tween/TransformTweens.h"

using namespace nl;

namespace {

// The tolerance applies to each axis separately, not to the distance, and absorbs the rounding
// that builds up over many frames.
void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Frames of 0.05 s: times in the tests below land on frame boundaries.
constexpr float kDt = 0.05f;
// Rounds to the nearest frame count, since a quotient just under a whole number would lose a frame
// if truncated. 0.25 s gives 5 frames and 2 s gives 40.
void Play(Harness& h, float seconds) { h.Step(int(std::lround(seconds / kDt)), kDt); }

Transform& MakeObject(const char* name = "box") { return GameObject::Create(name)->transform(); }

TEST(TweenTest, MoveTimingEaseDelayAndCompletion) {
    Harness h;
    Transform& a = MakeObject("a");
    Transform& b = MakeObject("b");
    Transform& c = MakeObject("c");
    int done = 0;
    DOMove(a, {10, 0, 0}, 1)->SetEase(Ease::Linear)->OnComplete([&] { ++done; });
    DOMove(b, {10, 0, 0}, 1);  // default ease: out-quadratic
    DOLocalMoveY(c, 4, 1)->SetDelay(0.5f)->SetEase(Ease::Linear);
    Play(h, 0.25f);
    c.SetPosition({1, 2, 3});  // moved during the delay: the tween starts from here
    Play(h, 0.25f);
    ExpectNear(a.position(), {5, 0, 0});
    // Out-quadratic at half time is 1 - (1 - 0.5)^2 = 0.75, so 7.5 of the 10 units.
    ExpectNear(b.position(), {7.5f, 0, 0});
    // The 0.5 s delay is only just used up, so nothing has been added to y yet.
    ExpectNear(c.position(), {1, 2, 3});
    Play(h, 0.5f);
    ExpectNear(a.position(), {10, 0, 0});
    EXPECT_EQ(done, 1);
    ExpectNear(c.position(), {1, 3, 3});  // halfway from y 2 to 4, x and z untouched
    // Runs past the end of the delayed tween at 1.5 s, and also shows that the finished one does
    // not report completion twice.
    Play(h, 1);
    EXPECT_EQ(done, 1);
    ExpectNear(c.position(), {1, 4, 3});
    // Finished tweens leave the active set by themselves, without a kill.
    EXPECT_EQ(DOTween::TotalActiveTweens(), 0);
}

TEST(TweenTest, EasesKeepTheirEndsAndShapes) {
    // The 1e-3 tolerance leaves room for exponential curves that do not quite reach zero: 2^-10 is
    // about 0.00098. The ease number is printed because a failure inside the loop would not tell
    // which curve broke.
    for (Ease e : {Ease::Linear, Ease::OutQuad, Ease::OutBack, Ease::InExpo, Ease::InOutSine, Ease::OutBounce,
                   Ease::OutElastic, Ease::InOutBack, Ease::InOutCubic}) {
        EXPECT_NEAR(EaseValue(e, 0), 0, 1e-3f) << int(e);
        EXPECT_NEAR(EaseValue(e, 1), 1, 1e-3f) << int(e);
    }
    EXPECT_NEAR(EaseValue(Ease::OutQuad, 0.5f), 0.75f, 1e-6f);
    EXPECT_GT(EaseValue(Ease::OutBack, 0.7f), 1.0f);  // overshoots, then settles
    // The curve is 2^(10(t - 1)), which at t = 0.5 is 2^-5 = 0.03125.
    EXPECT_NEAR(EaseValue(Ease::InExpo, 0.5f), std::pow(2.0f, -5.0f), 1e-6f);
}

TEST(TweenTest, LoopsRestartYoyoIncrementalAndEndless) {
    Harness h;
    // `at` is the time played in seconds, `x` the position expected then, and `steps` how many
    // loops must have reported their end.
    struct Case { const char* what; int loops; LoopType type; float at; float x; int steps; };
    // Linear 0 -> 10 in 1 s.
    std::vector<Case> cases = {
        {"restart, mid second loop", 2, LoopType::Restart, 1.5f, 5, 1},
        {"restart, done", 2, LoopType::Restart, 3, 10, 2},
        {"yoyo, on the way back", 2, LoopType::Yoyo, 1.25f, 7.5f, 1},
        {"yoyo, done back at the start", 2, LoopType::Yoyo, 3, 0, 2},
        {"incremental, third loop", 3, LoopType::Incremental, 2.5f, 25, 2},
        {"incremental, done", 3, LoopType::Incremental, 4, 30, 3},
        {"endless restart", -1, LoopType::Restart, 7.5f, 5, 7},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new object for each case, so that every case starts from x = 0.
        Transform& t = MakeObject();
        int steps = 0;
        // The step callback counts the last loop as well, so a finished two-loop tween gives 2.
        DOLocalMoveX(t, 10, 1)->SetEase(Ease::Linear)->SetLoops(c.loops, c.type)->OnStepComplete([&] { ++steps; });
        Play(h, c.at);
        // Incremental at 2.5 s has two whole loops of 10 plus half of a third, 25. Yoyo at 1.25 s
        // is a quarter of the way back, 10 - 2.5 = 7.5.
        EXPECT_NEAR(t.localPosition().x, c.x, 1e-3f);
        EXPECT_EQ(steps, c.steps);
        // The endless and half-run tweens must go before the next case, since the harness is
        // shared and their callbacks refer to this iteration's `steps`.
        DOTween::KillAll();
    }
}

TEST(TweenTest, KillByIdAndTargetWithOrWithoutCompleting) {
    Harness h;
    Transform& w1 = MakeObject("wheel1");
    Transform& w2 = MakeObject("wheel2");
    Transform& body = MakeObject("body");
    // Incremental loops add each turn to the last one, and both wheels share one id so that a
    // single call can stop them.
    DOLocalRotate(w1, {360, 0, 0}, 1, RotateMode::LocalAxisAdd)->SetEase(Ease::Linear)->SetLoops(-1, LoopType::Incremental)->SetId("WheelRotation");
    DOLocalRotate(w2, {360, 0, 0}, 1, RotateMode::LocalAxisAdd)->SetEase(Ease::Linear)->SetLoops(-1, LoopType::Incremental)->SetId("WheelRotation");
    int completes = 0, kills = 0;
    DOMove(body, {0, 0, 10}, 2)->OnComplete([&] { ++completes; })->OnKill([&] { ++kills; });
    Play(h, 1.25f);
    // A quarter turn past a full one, about the local x axis.
    ExpectNear(w1.forward(), {0, -1, 0});
    EXPECT_TRUE(DOTween::IsTweening("WheelRotation"));
    // The result is the number of tweens killed: both wheels first, then none, since the id no
    // longer matches anything.
    EXPECT_EQ(DOTween::KillById("WheelRotation"), 2);
    EXPECT_EQ(DOTween::KillById("WheelRotation"), 0);
    Vec3 f = w2.forward();
    Play(h, 0.5f);
    ExpectNear(w2.forward(), f);  // stopped where it was
    // The body is at 1.75 s of its 2 s, so only the completing kill can bring it to z = 10. Both
    // OnComplete and OnKill run, once each.
    EXPECT_EQ(DOTween::KillTarget(&body, true), 1);
    ExpectNear(body.position(), {0, 0, 10});  // jumped to the end
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(kills, 1);
    // Killing without completing leaves it where it is and skips OnComplete.
    completes = 0;
    // Starts from z = 10, where the last tween ended, so half of the way to 20 is 15.
    auto t = DOMove(body, {0, 0, 20}, 1)->SetEase(Ease::Linear)->OnComplete([&] { ++completes; });
    Play(h, 0.5f);
    t->Kill();
    Play(h, 1);
    ExpectNear(body.position(), {0, 0, 15});
    EXPECT_EQ(completes, 0);
    // The handle shares ownership, so it can still be asked about its state after the kill.
    EXPECT_FALSE(t->IsActive());
}

TEST(TweenTest, UnscaledTweensRunWhileTimeScaleIsZero) {
    Harness h;
    Transform& scaled = MakeObject("scaled");
    Transform& unscaled = MakeObject("unscaled");
    DOScale(scaled, 2, 1)->SetEase(Ease::Linear);
    // SetUpdate(true) puts this tween on unscaled time, which the time scale does not slow or
    // stop.
    DOScale(unscaled, 2, 1)->SetEase(Ease::Linear)->SetUpdate(true);
    Time::SetTimeScale(0);
    Play(h, 0.5f);
    ExpectNear(scaled.localScale(), {1, 1, 1});
    ExpectNear(unscaled.localScale(), {1.5f, 1.5f, 1.5f});
    Time::SetTimeScale(1);
    Play(h, 0.5f);
    // The scaled tween lost no progress while time stood still: its first half is played only now,
    // as the other one finishes.
    ExpectNear(scaled.localScale(), {1.5f, 1.5f, 1.5f});
    ExpectNear(unscaled.localScale(), {2, 2, 2});
    // Pause and play by id.
    DOTween::Float(0, 1, 1, nullptr)->SetId("f");
    // Pause and Play return how many tweens carry the id.
    EXPECT_EQ(DOTween::Pause("f"), 1);
    EXPECT_EQ(DOTween::Play("f"), 1);
}

TEST(TweenTest, SequencesAppendJoinInsertIntervalsAndCallbacks) {
    Harness h;
    Transform& t = MakeObject();
    std::vector<std::string> log;
    auto seq = DOTween::Sequence();
    seq->Append(DOLocalMoveX(t, 10, 1)->SetEase(Ease::Linear));
    // Join starts together with the tween appended last, so the scale runs from 0 to 1 s beside
    // the move.
    seq->Join(DOScale(t, 3, 1)->SetEase(Ease::Linear));
    seq->AppendInterval(0.5f);
    seq->AppendCallback([&] { log.push_back("pause over"); });
    seq->Append(DOLocalMoveX(t, 0, 1)->SetEase(Ease::Linear));
    // Insert takes a time from the start of the sequence. This one runs from 0.5 to 1 s and so
    // does not lengthen the whole.
    seq->Insert(0.5f, DOLocalMoveY(t, 4, 0.5f)->SetEase(Ease::Linear));
    seq->OnComplete([&] { log.push_back("done"); });
    // 1 s of move, 0.5 s of interval and 1 s back; joined and inserted tweens add nothing.
    EXPECT_NEAR(seq->Duration(), 2.5f, 1e-6f);
    Play(h, 0.5f);
    ExpectNear(t.localPosition(), {5, 0, 0});
    EXPECT_NEAR(t.localScale().x, 2, 1e-3f);
    Play(h, 0.75f);  // 1.25 s: inside the interval
    ExpectNear(t.localPosition(), {10, 4, 0});
    EXPECT_TRUE(log.empty());
    Play(h, 0.75f);  // 2.0 s: half way back
    // The way back must start from 10, the value x has when the sequence gets there. Had it used
    // the 0 from when the tween was created, x would not be 5 here.
    ExpectNear(t.localPosition(), {5, 4, 0});
    Play(h, 1);
    ExpectNear(t.localPosition(), {0, 4, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"pause over", "done"}));
    // Nested tweens are the sequence's: they cannot be killed alone, and killing the sequence by id
    // stops them all.
    auto inner = DOLocalMoveZ(t, 10, 1)->SetEase(Ease::Linear);
    auto loop = DOTween::Sequence();
    loop->Append(inner)->AppendCallback([&] { log.push_back("lap"); });
    loop->SetLoops(-1, LoopType::Yoyo)->SetId("loop");
    // Has no effect on a nested tween, as the movement checked below shows.
    inner->Kill();
    Play(h, 1.5f);
    ExpectNear(t.localPosition(), {0, 4, 5});  // half way back on the yoyo
    EXPECT_EQ(DOTween::Kill("loop"), 1);
    Play(h, 1);
    ExpectNear(t.localPosition(), {0, 4, 5});
}

TEST(TweenTest, RestartingSequenceRewindsItsTweens) {
    Harness h;
    Transform& t = MakeObject();
    int laps = 0;
    auto seq = DOTween::Sequence();
    seq->Append(DOLocalMoveX(t, 10, 1)->SetEase(Ease::Linear))->AppendCallback([&] { ++laps; });
    seq->SetLoops(3, LoopType::Restart);
    // A quarter into the second lap. x is 2.5 because the new lap first puts it back to 0.
    Play(h, 1.25f);
    EXPECT_NEAR(t.localPosition().x, 2.5f, 1e-3f);
    Play(h, 2);
    // No lap follows the third, so the object rests at the end value instead of rewinding.
    EXPECT_NEAR(t.localPosition().x, 10, 1e-3f);
    EXPECT_EQ(laps, 3);
}

TEST(TweenTest, JumpShakeRotateFromAndValueTweens) {
    Harness h;
    // A fixed seed makes the random offsets of the shake the same on every run.
    DOTween::SetSeed(7);
    Transform& jumper = MakeObject("jumper");
    // Two hops of height 2 share the one second, so each lasts 0.5 s and peaks halfway through.
    DOJump(jumper, {10, 0, 0}, 2, 2, 1)->SetEase(Ease::Linear);
    Play(h, 0.25f);
    ExpectNear(jumper.position(), {2.5f, 2, 0});  // top of the first hop
    Play(h, 0.25f);
    ExpectNear(jumper.position(), {5, 0, 0});  // landed between hops
    Play(h, 0.5f);
    ExpectNear(jumper.position(), {10, 0, 0});

    Transform& cam = MakeObject("camera");
    cam.SetLocalPosition({0, 5, 0});
    bool shaking = true;
    DOShakePosition(cam, 0.25f, 0.5f, 20, 90, false, true)->OnComplete([&] { shaking = false; });
    float most = 0;
    // Four frames make 0.2 s, which keeps every sample inside the 0.25 s shake.
    for (int i = 0; i < 4; ++i) {
        h.Step(1, 0.05f);
        float off = glm::distance(cam.localPosition(), Vec3(0, 5, 0));
        most = std::max(most, off);
        // Each axis may be off by the strength of 0.5, so the distance can reach 0.5 times the
        // root of 3, about 0.87.
        EXPECT_LE(off, 0.5f * std::sqrt(3.0f) + 1e-4f);
    }
    // The upper bound alone would also pass for a camera that never moved.
    EXPECT_GT(most, 0.05f);
    h.Step(2, 0.05f);
    EXPECT_FALSE(shaking);
    ExpectNear(cam.localPosition(), {0, 5, 0});

    Transform& spinner = MakeObject("spinner");
    DOLocalRotate(spinner, {0, 360, 0}, 1, RotateMode::FastBeyond360)->SetEase(Ease::Linear);
    Play(h, 0.5f);
    ExpectNear(spinner.forward(), {0, 0, -1});  // half a full turn: the fast way would not move
    Transform& turner = MakeObject("turner");
    DORotate(turner, {0, 90, 0}, 1)->SetEase(Ease::Linear);
    Play(h, 0.5f);
    // 45 degrees at half time, midway between facing z and facing x.
    ExpectNear(turner.forward(), glm::normalize(Vec3(1, 0, 1)));

    Transform& button = MakeObject("button");
    DOScale(button, 0.9f, 0.25f)->From()->SetUpdate(true);  // press squash: from 0.9 back
    // Checked before any frame is played: From applies the start value at once, so the old scale
    // is never drawn.
    ExpectNear(button.localScale(), Vec3(0.9f));
    Play(h, 0.25f);
    ExpectNear(button.localScale(), Vec3(1));

    // Colours tween per component (the UI's fades and colour changes build on this).
    Color tint = Color::White();
    // The getter supplies the start value and the setter receives each new one.
    DOTween::To<Color>([&] { return tint; }, [&](const Color& c) { tint = c; }, Color(1, 0, 0, 0), 0.5f)->SetEase(Ease::Linear);
    float alpha = 1;
    DOTween::To<float>([&] { return alpha; }, [&](const float& v) { alpha = v; }, 0, 0.5f)->SetEase(Ease::Linear);
    std::vector<float> seen;
    DOFloat(0, 100, 0.1f, [&](float v) { seen.push_back(v); })->SetEase(Ease::Linear);
    Play(h, 0.25f);
    EXPECT_NEAR(alpha, 0.5f, 1e-4f);
    EXPECT_NEAR(tint.g, 0.5f, 1e-4f);
    EXPECT_NEAR(tint.a, 0.5f, 1e-4f);
    EXPECT_NEAR(tint.r, 1, 1e-4f);
    // Stops the test here, since back() on an empty vector is undefined.
    ASSERT_FALSE(seen.empty());
    // A tween that ends between checks must still deliver its exact end value.
    EXPECT_NEAR(seen.back(), 100, 1e-4f);
}

// Tweens live in a block pool: a tween that ended gives its memory to the next one of its size,
// which starts from its own settings and callbacks.
TEST(TweenTest, AnEndedTweensMemoryServesTheNextOneAfresh) {
    Harness h;
    Transform& cam = MakeObject("camera");
    cam.SetLocalPosition({0, 5, 0});
    int firstDone = 0, secondDone = 0;
    // Kept as a plain number, so that it can be compared later without holding the tween.
    auto address = [](const TweenPtr& t) { return reinterpret_cast<std::uintptr_t>(t.get()); };
    std::uintptr_t first = 0;
    {
        // The inner scope drops this handle, so the memory can be released as soon as the tween
        // ends.
        TweenPtr t = DOShakePosition(cam, 0.25f, 0.5f, 20, 90, false, true);
        t->OnComplete([&] { ++firstDone; });
        first = address(t);
    }
    h.Step(6, 0.05f);
    ASSERT_EQ(firstDone, 1);
    ExpectNear(cam.localPosition(), {0, 5, 0});

    TweenPtr second = DOShakePosition(cam, 0.25f, 0.5f, 20, 90, false, true);
    second->OnComplete([&] { ++secondDone; });
    // The same address can be expected only when the pool is in use; a general allocator promises
    // nothing of the kind.
    if (BlockPool::Pooled(64)) {
        EXPECT_EQ(address(second), first);  // the same block again
    }
    float most = 0;
    for (int i = 0; i < 4; ++i) {
        h.Step(1, 0.05f);
        most = std::max(most, glm::distance(cam.localPosition(), Vec3(0, 5, 0)));
    }
    EXPECT_GT(most, 0.05f);  // it shakes: its offsets are its own
    h.Step(2, 0.05f);
    EXPECT_EQ(secondDone, 1);
    EXPECT_EQ(firstDone, 1);  // the first one's callback went with it
    ExpectNear(cam.localPosition(), {0, 5, 0});

    // A handle kept to an ended tween keeps its block: the next tween gets another.
    std::weak_ptr<Tween> kept = second;
    const std::uintptr_t secondAt = address(second);
    second.reset();
    TweenPtr third = DOShakePosition(cam, 0.25f, 0.5f, 20, 90, false, true);
    // The object is gone, but the weak handle still holds the block in which object and reference
    // counts live together, so it cannot be handed out again.
    EXPECT_TRUE(kept.expired());
    EXPECT_NE(address(third), secondAt);

    // A long shake has more darts than the tween holds in itself; it ends where it began too.
    Transform& long_ = MakeObject("long");
    long_.SetLocalPosition({1, 0, 0});
    DOShakePosition(long_, 1.0f, 0.3f, 100, 90, false, false);
    for (int i = 0; i < 20; ++i) {
        h.Step(1, 0.05f);
        EXPECT_LE(glm::distance(long_.localPosition(), Vec3(1, 0, 0)), 0.3f * std::sqrt(3.0f) + 1e-4f);
    }
    h.Step(2, 0.05f);
    ExpectNear(long_.localPosition(), {1, 0, 0});
}

TEST(TweenTest, DestroyedTargetEndsTheTweenSilently) {
    Harness h;
    auto* go = GameObject::Create("gone");
    bool completed = false;
    auto t = DOMove(go->transform(), {5, 5, 5}, 1)->OnComplete([&] { completed = true; });
    Play(h, 0.25f);
    // Destroyed at a quarter of the move. The second played next goes beyond its planned end, so a
    // late completion would show.
    Destroy(go);
    Play(h, 1);
    EXPECT_FALSE(t->IsActive());
    EXPECT_FALSE(completed);
    EXPECT_FALSE(DOTween::IsTweening("any"));
    int called = 0;
    // 0.25 s is too early for the call and 0.35 s is past it; it must run once.
    DOTween::DelayedCall(0.3f, [&] { ++called; });
    Play(h, 0.25f);
    EXPECT_EQ(called, 0);
    Play(h, 0.1f);
    EXPECT_EQ(called, 1);
}

TEST(TweenTest, TweensOfAFinishedRunAreDropped) {
    // Shared ownership lets the callbacks keep the value alive for as long as the tween itself
    // exists.
    auto value = std::make_shared<float>(0);
    {
        Harness first;
        // Never stepped: the engine is reset with the tween still pending.
        DOTween::To<float>([value] { return *value; }, [value](const float& v) { *value = v; }, 1, 1);
        EXPECT_EQ(DOTween::TotalActiveTweens(), 1);
    }
    Harness second;
    EXPECT_EQ(DOTween::TotalActiveTweens(), 0);
    // A leftover tween would write through its setter in these frames and move the value off 0.
    second.Step(10);
    EXPECT_EQ(*value, 0);
}

}  // namespace
