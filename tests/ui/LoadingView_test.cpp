// The loading view: the bar follows the loading code's posts, and its own paced progress creeps
// to the template ceiling, waits there, and finishes fast once completion is reported.

#include "ui/LoadingView.h"

#include <gtest/gtest.h>

#include "frame/MPI.h"
#include "platform/core/GameObject.h"
#include "platform/headless/Harness.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "ui/LoadingProgressBar.h"
#include "ui/UIMgr.h"
#include "ui/WaitingView.h"
#include "UiFixture.h"

namespace nl {
namespace {

// Builds a small loading screen by hand instead of loading a prefab, and counts the end events in
// `ends`. The tests drive it through MPI events and read the result from the view's paced value,
// the bar's fill and the active state of the bar's parts.
struct LoadingViewTest : ::testing::Test {
    Harness h;
    LoadingView* view = nullptr;
    LoadingProgressBar* bar = nullptr;
    GameObject* spinner = nullptr;
    GameObject* sliderObject = nullptr;
    Text* status = nullptr;
    int ends = 0;

    LoadingViewTest() {
        GameObject* root = GameObject::CreateWith<RectTransform>("LoadingView");
        // Inactive while the tree is built, so the components first become active with their
        // children and references in place.
        root->SetActive(false);
        GameObject* barObject = GameObject::CreateWith<RectTransform>("LoadingProgressBar", &root->transform());
        sliderObject = GameObject::CreateWith<RectTransform>("sliderBar", &barObject->transform());
        spinner = GameObject::CreateWith<RectTransform>("quan", &barObject->transform());
        GameObject* text = GameObject::CreateWith<RectTransform>("txt", &barObject->transform());
        status = text->AddComponent<Text>();
        bar = barObject->AddComponent<LoadingProgressBar>();
        bar->progress = ObjRef<Slider>(sliderObject->AddComponent<Slider>());
        bar->sliderBar = ObjRef<GameObject>(sliderObject);
        bar->quan = ObjRef<GameObject>(spinner);
        bar->txt1 = ObjRef<Text>(status);
        GameObject::CreateWith<RectTransform>("qidongBtn", &root->transform())->SetActive(false);
        // Added after the bar exists. The fixture never hands the bar to the view; the first test
        // asserts that the view has its reference anyway.
        view = root->AddComponent<LoadingView>();
        root->SetActive(true);
        MPI::Instance().AddEventListener<>("LoadingConnectingFalseComplete_Event", this, &LoadingViewTest::OnEnd);
    }
    ~LoadingViewTest() override {
        // The listener was registered with a pointer to this fixture, so it must be removed before
        // the fixture goes away.
        MPI::Instance().RemoveEventListener<>("LoadingConnectingFalseComplete_Event", this, &LoadingViewTest::OnEnd);
    }
    void OnEnd() { ++ends; }
    // Runs `seconds` and returns the paced values the bar showed, one per step.
    std::vector<float> Steps(float seconds) {
        std::vector<float> seen;
        for (int f = 0; f < int(seconds * 60); ++f) {
            const float before = view->jinduValue;
            h.Step(1);
            // Steps that leave the value unchanged add no entry, so a wait at the ceiling does not
            // lengthen the list.
            if (view->jinduValue != before) seen.push_back(view->jinduValue);
        }
        return seen;
    }
};

TEST_F(LoadingViewTest, ThePostsOfTheLoadingCodeShowOnTheBar) {
    ASSERT_TRUE(view->loadingProgressBar);
    MPI::Instance().DisPatch("progressUpdate_Event", 0.4f);
    MPI::Instance().DisPatch("progressLoadingTxt_Event", std::string("Game resources loading ......1"));
    // Read without a step in between: the posts are handled during the dispatch itself.
    EXPECT_FLOAT_EQ(bar->Fill(), 0.4f);
    EXPECT_EQ(status->text, "Game resources loading ......1");
    MPI::Instance().DisPatch("progressUpdate_Event", 1.7f);  // above 1 shows full
    EXPECT_FLOAT_EQ(bar->Fill(), 1.0f);

    // The bar's states.
    struct Case {
        int state;
        bool bar, spinner, text;
    };
    // State 7 stands for a value outside 0 to 3; it hides all three parts, just as 3 does.
    const Case cases[] = {{0, true, false, false}, {1, false, true, true}, {2, true, true, true}, {3, false, false, false}, {7, false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        MPI::Instance().DisPatch("LoadingStateModel_Event", c.state);
        EXPECT_EQ(sliderObject->activeSelf(), c.bar);
        EXPECT_EQ(spinner->activeSelf(), c.spinner);
        EXPECT_EQ(status->gameObject().activeSelf(), c.text);
    }
}

TEST_F(LoadingViewTest, WithoutCompletionTheBarWaitsAtTheCeilingAndNeverEnds) {
    MPI::Instance().DisPatch("LoadingConnectingFalse_Event");
    const std::vector<float> seen = Steps(12);
    // Keeps the loop below from passing on an empty list. At no more than 0.005 per step, a climb
    // from 0 to 0.9 needs at least 180 of the 720 steps run here.
    ASSERT_GT(seen.size(), 100u);
    for (size_t i = 1; i < seen.size(); ++i) {
        const float step = seen[i] - seen[i - 1];
        EXPECT_GE(step, 0.0f);
        EXPECT_LE(step, 0.005f + 1e-5f) << i;
    }
    EXPECT_FLOAT_EQ(view->jinduValue, 0.9f);  // the template ceiling
    EXPECT_FLOAT_EQ(bar->Fill(), 0.9f);
    EXPECT_EQ(ends, 0);
}

TEST_F(LoadingViewTest, CompletionBeforeTheCeilingFinishesFastAndEndsOnce) {
    MPI::Instance().DisPatch("LoadingConnectingFalse_Event");
    Steps(1);
    const float atCompletion = view->jinduValue;
    // Sixty steps of at most 0.005 give a climb of no more than 0.3, so completion is reported
    // well below the ceiling.
    ASSERT_LT(atCompletion, 0.5f);
    MPI::Instance().DisPatch("progressComplete_Event");
    // A post of the loading code shows until the next paced step overwrites it.
    MPI::Instance().DisPatch("progressUpdate_Event", 0.05f);
    EXPECT_FLOAT_EQ(bar->Fill(), 0.05f);
    // 240 steps are enough: at 0.005 or more per step, even a full climb from 0 to 1 takes at most
    // 200.
    const std::vector<float> seen = Steps(4);
    ASSERT_FALSE(seen.empty());
    EXPECT_GT(bar->Fill(), 0.05f);
    float last = atCompletion;
    for (float v : seen) {
        if (v < 1.0f) {  // the last step stops at 1
            // The slow pace's upper limit is the lower limit here, so after completion the bar
            // never moves slower than before. The step that reaches 1 is exempt because it may be
            // cut short.
            EXPECT_GE(v - last, 0.005f - 1e-5f);
        }
        EXPECT_LE(v - last, 0.02f + 1e-5f);
        last = v;
    }
    EXPECT_FLOAT_EQ(view->jinduValue, 1.0f);
    EXPECT_EQ(ends, 1);
    // A further second at full shows that the end event is not posted again while the view keeps
    // running.
    Steps(1);
    EXPECT_EQ(ends, 1);
}

}  // namespace
}  // namespace nl

namespace nl {
namespace {

struct WaitingViewTest : test::UiFixture {};

TEST_F(WaitingViewTest, HideViewClosesItFiveSecondsLaterAndKeepsIt) {
    WaitingView* view = nullptr;
    UIMgr::Instance().OpenUI<WaitingView>([&](WaitingView* v) { view = v; });
    ASSERT_TRUE(WaitFor([&] { return view != nullptr; }));
    EXPECT_TRUE(view->gameObject().activeInHierarchy());
    view->HideView();
    // 4.9 s and then 5.1 s bracket the five-second delay, leaving a tenth of a second on either
    // side for step rounding.
    h.RunFor(4.9f);
    EXPECT_TRUE(view->gameObject().activeInHierarchy());
    h.RunFor(0.2f);
    EXPECT_FALSE(view->gameObject().activeInHierarchy());
    EXPECT_EQ(UIMgr::Instance().GetUI<WaitingView>(), view);  // kept for the next open
}

}  // namespace
}  // namespace nl
