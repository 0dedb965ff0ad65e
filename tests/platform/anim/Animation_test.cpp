/*
 * Plays animation clips frame by frame in a headless harness and checks poses, events and states
 * at chosen times. Clips are written as JSON text, parsed by Clip(), and played by an Animation or
 * Animator on the tree view/root/fx that the fixture builds anew for each test. Results are read
 * back from the transforms, the active flag and a Tint component, which the colour track reaches
 * through a binding registered during static initialisation. Events come back through receiver
 * components on the same object or through a listener callback. Time moves in the steps the test
 * asks for, so expected values can be worked out by hand.
 */
#include "platform/anim/Animation.h"

#include <gtest/gtest.h>

#include "platform/anim/AnimationBindings.h"
#include "platform/anim/AnimationEventReceiver.h"
#include "platform/anim/Animator.h"
#include "platform/content/PrefabAsset.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/headless/Harness.h"

namespace nl {
namespace {

// A view that hears its intro clip end.
struct IntroListener : Component, AnimationEventReceiver {
    std::vector<std::pair<std::string, float>> heard;  // function, time of the frame it arrived
    void OnAnimationEvent(const AnimationEvent& e) override { heard.emplace_back(e.functionName, Time::time()); }
};

// A tinted panel: stands in for a UI graphic so the colour track has something to write.
struct Tint : Component {
    Color color = Color::White();
};
// The flag exists to run the registration before a test body parses a clip with a "color" track.
// The callback returns false when the object has no Tint to write to.
const bool kTintBinding = [] {
    AnimationBindings::Register("color", 4, [](GameObject& go, const Vec4& v) {
        Tint* t = go.GetComponent<Tint>();
        if (!t) return false;
        t->color = Color(v.x, v.y, v.z, v.w);
        return true;
    });
    return true;
}();

// The check is non-fatal: a clip that FromJson rejects is reported with the parser's text, and the
// test goes on with whatever was left in it. Text that is not JSON throws from parse before that.
AnimationClip Clip(const char* json) {
    AnimationClip clip;
    std::string error;
    EXPECT_TRUE(AnimationClip::FromJson(nlohmann::json::parse(json), clip, error)) << error;
    return clip;
}

class AnimationTest : public ::testing::Test {
protected:
    // Track paths start below the object that carries the component, so "root/fx" leaves out the
    // view's own name. fx starts inactive, so finding it active later shows that the track
    // switched it on.
    void SetUp() override {
        view = GameObject::Create("SettlementView");
        root = GameObject::Create("root", &view->transform());
        fx = GameObject::Create("fx", &root->transform());
        fx->SetActive(false);
        root->AddComponent<Tint>();
    }
    // Built before SetUp creates the objects. The pointers below are borrowed; the fixture deletes
    // none of them.
    Harness h;
    GameObject* view = nullptr;
    GameObject* root = nullptr;
    GameObject* fx = nullptr;
};

TEST_F(AnimationTest, IntroClipPosesTheTreeAndEndsWithItsEvent) {
    auto* listener = view->AddComponent<IntroListener>();
    auto* anim = view->AddComponent<Animation>();
    // Keeps the explicit Play below as the one thing that starts the clip.
    anim->playAutomatically = false;
    anim->clips.push_back(Clip(R"({"name": "SettlementView_in", "length": 0.5,
        "tracks": [{"path": "root", "property": "scale", "keys": [{"t": 0, "v": [0, 0, 1]}, {"t": 0.25, "v": [1, 1, 1]}]},
                   {"path": "root", "property": "position", "keys": [{"t": 0, "v": [0, -960, 0]}, {"t": 0.5, "v": [0, 0, 0]}]},
                   {"path": "root", "property": "color", "keys": [{"t": 0, "v": "#FF000000"}, {"t": 0.5, "v": "#FF0000"}]},
                   {"path": "root/fx", "property": "active", "keys": [{"t": 0, "v": false}, {"t": 0.3, "v": true}]}],
        "events": [{"time": 0.5, "function": "OnViewAnimatoinComplete_Event"}]})"));

    ASSERT_TRUE(anim->Play("SettlementView_in"));
    EXPECT_EQ(root->transform().localScale(), Vec3(0, 0, 1));  // first pose at once
    EXPECT_TRUE(anim->IsPlaying("SettlementView_in"));

    h.Step(6, 0.025f);  // 0.15 s
    // Keys are joined linearly. Scale takes 0.25 s, so 0.15 s is 0.6 of the way; position and
    // colour take 0.5 s, so they are 0.3 done: y is 70% of -960, or -672, and alpha is 0.3.
    EXPECT_NEAR(root->transform().localScale().x, 0.6f, 1e-4f);
    EXPECT_NEAR(root->transform().localPosition().y, -960 * 0.7f, 1e-2f);
    EXPECT_NEAR(root->GetComponent<Tint>()->color.a, 0.3f, 1e-4f);
    EXPECT_FALSE(fx->activeSelf());
    EXPECT_TRUE(listener->heard.empty());

    // This is past the last scale key at 0.25 s, so the scale holds its final value, and past the
    // active key at 0.3 s. The event at 0.5 s is still ahead.
    h.Step(8, 0.025f);  // 0.35 s
    EXPECT_EQ(root->transform().localScale(), Vec3(1, 1, 1));
    EXPECT_TRUE(fx->activeSelf());
    EXPECT_TRUE(listener->heard.empty());

    // The event sits exactly at the clip's length, so the frame that ends the clip must deliver it
    // too.
    h.Step(6, 0.025f);  // 0.5 s: the end, once
    ASSERT_EQ(listener->heard.size(), 1u);
    EXPECT_EQ(listener->heard[0].first, "OnViewAnimatoinComplete_Event");
    EXPECT_NEAR(listener->heard[0].second, 0.5f, 1e-4f);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_EQ(root->transform().localPosition(), Vec3(0, 0, 0));
    // Another 0.5 s, as long as the clip itself: a finished clip neither repeats nor sends its
    // event again.
    h.Step(20, 0.025f);
    EXPECT_EQ(listener->heard.size(), 1u);
}

TEST_F(AnimationTest, LoopingClipFiresItsEventsEveryCycleAndReplayRestarts) {
    auto* anim = view->AddComponent<Animation>();
    // The track has no path, so it turns the object that carries the Animation.
    anim->clips.push_back(Clip(R"({"name": "pulse", "wrapMode": "Loop", "length": 0.2,
        "tracks": [{"property": "rotation", "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 0.2, "v": [0, 0, 360]}]}],
        "events": [{"time": 0, "function": "beat", "int": 7}]})"));
    std::vector<int> beats;
    anim->AddEventListener([&beats](const AnimationEvent& e) { beats.push_back(e.intParameter); });
    anim->clip = "pulse";
    anim->Play();
    h.Step(10, 0.05f);  // 0.5 s: beats at 0, 0.2, 0.4
    EXPECT_EQ(beats, (std::vector<int>{7, 7, 7}));
    // 0.5 s is two whole cycles of 0.2 s plus 0.1 s, so time() wraps to 0.1 and z is halfway to
    // 360. The event at time 0 counts for the first start as well as for each wrap.
    EXPECT_NEAR(anim->time(), 0.1f, 1e-4f);
    EXPECT_NEAR(view->transform().localEulerAngles().z, 180, 0.05f);

    // A frame longer than a whole cycle still delivers every beat it passed.
    h.Step(1, 0.45f);  // 0.5 -> 0.95: beats at 0.6 and 0.8
    EXPECT_EQ(beats.size(), 5u);

    // An unknown name returns false and leaves the running clip alone.
    EXPECT_FALSE(anim->Play("missing"));
    EXPECT_TRUE(anim->IsPlaying("pulse"));
    // The 0.5 s that follow would bring more beats if the clip still ran.
    anim->Stop();
    h.Step(10, 0.05f);
    EXPECT_EQ(beats.size(), 5u);
}

TEST_F(AnimationTest, UnscaledClipRunsWhileTheGameIsPausedAndAReceiverMayReplay) {
    // Calls Play from inside the clip's own end event, so a restart must work while events are
    // being delivered. At the third end the counter reaches 3, the condition fails and the chain
    // stops.
    struct Replayer : Component, AnimationEventReceiver {
        int ends = 0;
        void OnAnimationEvent(const AnimationEvent& e) override {
            if (e.functionName == "end" && ++ends < 3) GetComponent<Animation>()->Play("pop");
        }
    };
    auto* anim = view->AddComponent<Animation>();
    anim->unscaledTime = true;
    anim->clips.push_back(Clip(R"({"name": "pop", "tracks": [{"path": "root", "property": "scale", "curve": "OutBack",
        "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 0.25, "v": [1, 1, 1]}]}], "events": [{"time": 0.25, "function": "end"}]})"));
    auto* replay = view->AddComponent<Replayer>();
    // With game time standing still, movement can only come from unscaledTime. The scale is static
    // state, so the test sets it back to 1 at its end.
    Time::SetTimeScale(0);
    anim->Play("pop");
    // 0.15 s is 60% of the way. A straight line would give 0.6 there, so a value above 0.9 has to
    // come from the curve.
    h.Step(3, 0.05f);
    // OutBack overshoots past 1 on its way.
    EXPECT_GT(root->transform().localScale().x, 0.9f);
    // 1.5 s leaves room for three runs of 0.25 s and for a fourth to show itself if one were
    // started.
    h.Step(30, 0.05f);
    EXPECT_EQ(replay->ends, 3);
    EXPECT_FALSE(anim->isPlaying());
    Time::SetTimeScale(1);
}

TEST_F(AnimationTest, ClipsAreReadFromContentAndBadClipsNameTheirFault) {
    std::string error;
    // The prefab sets both the clip and playAutomatically, so the instance is expected to be
    // playing without a Play call.
    auto asset = PrefabAsset::Parse(R"({"name": "Hint", "components": [{"type": "Animation", "fields": {
        "clip": "blink", "playAutomatically": true, "clips": [{"name": "blink", "wrapMode": "PingPong",
        "tracks": [{"property": "scale", "keys": [{"t": 0, "v": [1, 1, 1]}, {"t": 1, "v": [2, 2, 2]}]}]}]}}]})",
                                    "Hint.prefab", error);
    ASSERT_TRUE(asset) << error;
    GameObject* hint = asset->Instantiate(nullptr);
    auto* anim = hint->GetComponent<Animation>();
    ASSERT_NE(anim, nullptr);
    EXPECT_TRUE(anim->IsPlaying("blink"));
    // Clip time is folded back to 0.5, where a scale going from 1 to 2 is 1.5. A clip played once
    // would have stayed at 2.
    h.Step(15, 0.1f);  // 1.5 s of a 1 s ping-pong: on the way back, at 0.5
    EXPECT_NEAR(hint->transform().localScale().x, 1.5f, 1e-3f);

    struct Case {
        const char* clip;
        const char* fault;
    };
    // Each clip breaks one rule: a known property, the right count of numbers, key times that do
    // not go back, a known wrap mode, an event with its function, a clip with a name. The fault is
    // just a part of the expected message.
    const Case cases[] = {
        {R"({"name": "a", "tracks": [{"property": "wobble", "keys": [{"t": 0, "v": 1}]}]})", "unknown property \"wobble\""},
        {R"({"name": "a", "tracks": [{"property": "scale", "keys": [{"t": 0, "v": [1, 1]}]}]})", "expects 3 numbers"},
        {R"({"name": "a", "tracks": [{"property": "scale", "keys": [{"t": 1, "v": [1, 1, 1]}, {"t": 0.5, "v": [1, 1, 1]}]}]})",
         "must not go back"},
        {R"({"name": "a", "wrapMode": "Bounce"})", "wrapMode"},
        {R"({"name": "a", "events": [{"time": 1}]})", "an event"},
        {R"({"tracks": []})", "a clip with a \"name\""},
    };
    for (const Case& c : cases) {
        // The clip is spliced into a whole prefab, so a fault deep in a field must fail the entire
        // Parse and still reach the caller's error text.
        auto bad = PrefabAsset::Parse(std::string(R"({"name": "Bad", "components": [{"type": "Animation", "fields": {"clips": [)") +
                                          c.clip + "]}}]}",
                                      "Bad.prefab", error);
        EXPECT_FALSE(bad) << c.clip;
        EXPECT_NE(error.find(c.fault), std::string::npos) << error;
    }
}

TEST_F(AnimationTest, AnimatorFollowsTriggersAndExitTimes) {
    struct Steps : Component, AnimationEventReceiver {
        int claps = 0;
        // The comparison adds 1 for a clap and 0 for other events.
        void OnAnimationEvent(const AnimationEvent& e) override { claps += e.functionName == "clap"; }
    };
    auto* steps = view->AddComponent<Steps>();
    auto* animator = view->AddComponent<Animator>();
    animator->clips = {Clip(R"({"name": "idle", "wrapMode": "Loop", "length": 1,
                                "tracks": [{"path": "root", "property": "position", "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 1, "v": [0, 1, 0]}]}]})"),
                       Clip(R"({"name": "celebrate", "length": 0.4, "events": [{"time": 0.2, "function": "clap"}],
                                "tracks": [{"path": "root", "property": "rotation", "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 0.4, "v": [0, 90, 0]}]}]})")};
    animator->states = {{"idle", "idle", 1}, {"celebrate", "celebrate", 2}};
    // The first transition leaves whatever state is current as soon as its trigger is set. The
    // second has no trigger and waits for exit time 1, when celebrate has run its full length.
    animator->transitions = {{"Any", "celebrate", "celebrate", -1}, {"celebrate", "idle", "", 1}};
    // The states were filled in after AddComponent, so the object is switched off and on to start
    // the animator with them in place.
    view->SetActive(false);
    view->SetActive(true);  // enters the default (first) state
    EXPECT_TRUE(animator->IsInState("idle"));

    h.Step(5, 0.1f);
    EXPECT_NEAR(root->transform().localPosition().y, 0.5f, 1e-4f);
    {
        LogCapture log;
        // An unknown trigger is reported in the log and changes nothing else here.
        animator->SetTrigger("dance");
        EXPECT_TRUE(log.Contains("no trigger \"dance\""));
    }
    animator->SetTrigger("celebrate");
    // A trigger stays set until a frame takes its transition, which clears it.
    EXPECT_TRUE(animator->GetTrigger("celebrate"));
    h.Step(1, 0.05f);  // taken at once; celebrate runs at speed 2
    EXPECT_TRUE(animator->IsInState("celebrate"));
    EXPECT_FALSE(animator->GetTrigger("celebrate"));
    // 0.05 s at speed 2 is 0.1 s of clip time, a quarter of 0.4 s, so y is a quarter of 90. The
    // next such step reaches the clap at 0.2 s.
    EXPECT_NEAR(root->transform().localEulerAngles().y, 22.5f, 0.05f);
    h.Step(1, 0.05f);
    EXPECT_EQ(steps->claps, 1);
    h.Step(2, 0.05f);  // 0.2 s at speed 2: the clip ends, back to idle
    EXPECT_TRUE(animator->IsInState("idle"));
    EXPECT_EQ(steps->claps, 1);

    // The garage's rule: a character already celebrating is not sent again.
    animator->SetTrigger("celebrate");
    h.Step();
    EXPECT_TRUE(animator->IsInState("celebrate"));
    // The guard is false here, so no trigger is left waiting to start a second celebration.
    if (!animator->IsInState("celebrate")) animator->SetTrigger("celebrate");
    EXPECT_FALSE(animator->GetTrigger("celebrate"));
    // Play goes to a state by name, without a trigger; a name with no state returns false.
    EXPECT_TRUE(animator->Play("idle"));
    EXPECT_FALSE(animator->Play("sleep"));
}

}  // namespace
}  // namespace nl
