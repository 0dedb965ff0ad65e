// The boot load queue and its commands: order, progress shares, single completion, and what the
// commands post to the loading view.

#include "frame/LoadCommandQueue.h"

#include <gtest/gtest.h>

#include <vector>

#include "frame/LoadCommand.h"
#include "frame/LoadOperationLoadCommand.h"
#include "frame/LoadSplashAtlasComand.h"
#include "frame/LoadSplashComand.h"
#include "frame/MPI.h"
#include "frame/M_Operation.h"
#include "frame/RequestOperationCommand.h"
#include "platform/content/ContentFixture.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "sdk/SdkTestSupport.h"
#include "services/Util.h"
#include "ui/AtlasMgr.h"
#include "ui/SOAtlasSource.h"

namespace nl {
namespace {

// A command that completes when the test says.
class ManualCommand : public LoadCommand {
public:
    int executed = 0;
    // Lets the test body send the completion notice, as often as it likes, which is how a doubled
    // notice is produced below.
    void Finish() { NoticeComplete(); }

protected:
    // Counts the start and does not complete, so the queue stays on this command until Finish() is
    // called.
    void OnExecute() override { ++executed; }
};

// What the commands post to the loading view, with the game time of each post.
struct Posts {
    struct Value {
        float value;
        float time;
    };
    std::vector<Value> values;
    std::vector<std::string> texts;
    // Registers this object's address with the message hub, so a Posts is created before the
    // command runs and removes itself when it leaves scope.
    Posts() {
        MPI::Instance().AddEventListener<float>("progressUpdate_Event", this, &Posts::OnValue);
        MPI::Instance().AddEventListener<std::string>("progressLoadingTxt_Event", this, &Posts::OnText);
    }
    ~Posts() {
        MPI::Instance().RemoveEventListener<float>("progressUpdate_Event", this, &Posts::OnValue);
        MPI::Instance().RemoveEventListener<std::string>("progressLoadingTxt_Event", this, &Posts::OnText);
    }
    // The time is read at the moment of the post, so the gaps between posts can be measured
    // afterwards.
    void OnValue(float v) { values.push_back({v, Time::time()}); }
    void OnText(const std::string& t) { texts.push_back(t); }
};

TEST(LoadCommandQueueTest, ReportsTheShareStartedBeforeEachCommandAndCompletesOnce) {
    struct Case {
        int commands;
        std::vector<float> reported;
    };
    // With three commands the shares are 0/3, 1/3 and 2/3 before each start, then 3/3 once none is
    // left, and a closing 1 on completion: five reports in all.
    const Case cases[] = {
        {0, {0, 1}},                              // an empty queue completes at once
        {3, {0, 1.0f / 3, 2.0f / 3, 1, 1}},       // before each command, then when empty
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commands);
        std::vector<float> reported;
        auto queue = std::make_shared<LoadCommandQueue>([&](float p) { reported.push_back(p); });
        std::vector<std::shared_ptr<ManualCommand>> commands;
        // emplace_back returns the element just stored, so the queue and the test's list share the
        // same command object.
        for (int i = 0; i < c.commands; ++i) queue->Add(commands.emplace_back(std::make_shared<ManualCommand>()));
        int completed = 0;
        // Starts the first command before it returns, so the loop can expect executed to be 1
        // without running any frames. For the empty queue the completion also happens inside this
        // call.
        queue->Execute([&] { ++completed; });
        for (size_t i = 0; i < commands.size(); ++i) {
            // Strictly one after another: the next starts inside the completion of this one.
            EXPECT_EQ(commands[i]->executed, 1);
            if (i + 1 < commands.size()) {
                EXPECT_EQ(commands[i + 1]->executed, 0);
            }
            // Completion may come only from the last Finish(), so it is still 0 just before every
            // one of them.
            EXPECT_EQ(completed, 0);
            commands[i]->Finish();
        }
        EXPECT_EQ(completed, 1);
        ASSERT_EQ(reported.size(), c.reported.size());
        for (size_t i = 0; i < reported.size(); ++i) EXPECT_FLOAT_EQ(reported[i], c.reported[i]) << i;
    }
}

TEST(LoadCommandQueueTest, ACommandNotifyingTwiceAdvancesOnceAndQueuesNest) {
    auto inner = std::make_shared<LoadCommandQueue>();
    auto a = std::make_shared<ManualCommand>();
    auto b = std::make_shared<ManualCommand>();
    inner->Add(a);
    auto outer = std::make_shared<LoadCommandQueue>();
    // A queue is itself a command, so it can be added to another queue and counts as one entry
    // there.
    outer->Add(inner);
    outer->Add(b);
    int completed = 0;
    outer->Execute([&] { ++completed; });
    EXPECT_EQ(a->executed, 1);
    // Finishing a empties the inner queue, which completes it and lets the outer queue start b,
    // all within this one call.
    a->Finish();
    a->Finish();  // dropped: the queue has moved on
    EXPECT_EQ(b->executed, 1);
    EXPECT_EQ(completed, 0);
    b->Finish();
    b->Finish();
    EXPECT_EQ(completed, 1);
}

TEST(LoadSplashComandTest, ScriptedProgressPassesSixTenthsInFiveToThirteenSteps) {
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        SCOPED_TRACE(seed);
        Harness h;
        // The step sizes are random, so each round fixes the seed before the command runs and a
        // failure can be repeated.
        Util::SetRandomSeed(seed);
        Posts posts;
        bool done = false;
        auto command = std::make_shared<LoadSplashComand>();
        command->Execute([&] { done = true; });
        ASSERT_TRUE(h.RunUntil([&] { return done; }, 200));
        ASSERT_EQ(posts.texts, std::vector<std::string>{"Game resources loading ......1"});
        // The first post is the 0, so there is one more value than steps. With steps of 0.15, four
        // reach exactly 0.6 and the fifth passes it; with 0.05, twelve reach 0.6 and the
        // thirteenth passes it. That gives 6 to 14 values.
        ASSERT_GE(posts.values.size(), 6u);
        ASSERT_LE(posts.values.size(), 14u);
        EXPECT_EQ(posts.values.front().value, 0.0f);
        for (size_t i = 1; i < posts.values.size(); ++i) {
            const float step = posts.values[i].value - posts.values[i - 1].value;
            EXPECT_GE(step, 0.05f - 1e-5f);
            EXPECT_LE(step, 0.15f + 1e-5f);
            // Every value except the last must be at or below 0.6, since the command stops at the
            // first one above it.
            if (i + 1 < posts.values.size()) {
                EXPECT_LE(posts.values[i].value, 0.6f);
            }
        }
        EXPECT_GT(posts.values.back().value, 0.6f);
        // The last step starts from 0.6 at most and adds 0.15 at most.
        EXPECT_LE(posts.values.back().value, 0.75f);
        // At a tenth of a second per step, five steps take 0.5 s and thirteen take 1.3 s; the
        // small allowances cover rounding and frame length.
        EXPECT_GE(posts.values.back().time, 0.5f - 1e-3f);
        EXPECT_LE(posts.values.back().time, 1.3f + 0.05f);
    }
}

struct AtlasCommandTest : ::testing::Test {
    Harness h;
    test::ContentFixture fx;
    ~AtlasCommandTest() override {
        // The manager is a singleton that keeps the source after the command has finished, so it
        // is cleared before the content it came from is reset.
        AtlasMgr::Instance().atlasSource = nullptr;
        ContentStore::Reset();
    }
};

TEST_F(AtlasCommandTest, HandsTheAtlasSourceOverAndCompletesAQuarterSecondLater) {
    fx.Add(LoadSplashAtlasComand::kAtlasSourceAddress, "SOAtlasSource.asset", "SOAtlasSource", R"({"atlases": []})");
    ASSERT_TRUE(fx.Open());
    Posts posts;
    // A negative time stands for not finished yet, as game time starts at 0.
    float doneAt = -1;
    auto command = std::make_shared<LoadSplashAtlasComand>();
    command->Execute([&] { doneAt = Time::time(); });
    ASSERT_TRUE(h.WaitUntil([&] { return doneAt >= 0; }));
    EXPECT_EQ(posts.texts, std::vector<std::string>{"Game resources loading ......2"});
    ASSERT_EQ(posts.values.size(), 1u);
    EXPECT_EQ(posts.values[0].value, 1.0f);
    // The pause is measured from the post of 1.0 and not from Execute, so the time the load itself
    // takes does not matter.
    EXPECT_NEAR(doneAt - posts.values[0].time, 0.25f, 0.02f);
    EXPECT_NE(AtlasMgr::Instance().atlasSource, nullptr);
}

TEST_F(AtlasCommandTest, AnAtlasSourceThatCannotLoadIsNamedAndTheQueueGoesOn) {
    struct Case {
        const char* what;
        const char* text;  // nullptr: no such asset
    };
    const Case cases[] = {{"missing", nullptr}, {"not an atlas list", R"({"atlases": [3]})"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::ContentFixture content;
        if (c.text) content.Add(LoadSplashAtlasComand::kAtlasSourceAddress, "SOAtlasSource.asset", "SOAtlasSource", c.text);
        // An unrelated asset gives the content something to hold even in the row where the atlas
        // source is absent.
        content.Add("other", "other.txt", "TextAsset", "x");
        ASSERT_TRUE(content.Open());
        LogCapture log;
        bool done = false;
        auto command = std::make_shared<LoadSplashAtlasComand>();
        command->Execute([&] { done = true; });
        h.StepWithPauses(60);
        EXPECT_TRUE(done) << "the boot goes on without the sprite atlases";
        EXPECT_TRUE(log.Contains("资源加载失败"));
        EXPECT_TRUE(log.Contains(std::string(LoadSplashAtlasComand::kAtlasSourceAddress) + " cannot be loaded ("));
    }
}

class OperationCommandTest : public Nimbo::test::SdkFixture {
protected:
    void SetUp() override {
        SdkFixture::SetUp();
        // Both flags are static and would otherwise keep the values of the test before.
        M_Operation::isOperation = 0;
        M_Operation::yk_loading = false;
    }
};

TEST_F(OperationCommandTest, ReadingGameDataCreepsUntilTheRemoteConfigIsHandled) {
    Posts posts;
    bool done = false;
    auto command = std::make_shared<LoadOperationLoadCommand>();
    command->Execute([&] { done = true; });
    EXPECT_EQ(posts.texts, std::vector<std::string>{"Reading game data"});
    EXPECT_TRUE(M_Operation::yk_loading);
    // One post every tenth of a second makes ten in 1.05 s, with half an interval to spare on
    // either side.
    harness.RunFor(1.05f);
    ASSERT_EQ(posts.values.size(), 10u);
    for (size_t i = 0; i < posts.values.size(); ++i) {
        // The first post is compared with 0, so it has to be a step of 0.01 to 0.02 like the
        // others.
        const float step = posts.values[i].value - (i ? posts.values[i - 1].value : 0.0f);
        EXPECT_GE(step, 0.01f - 1e-5f);
        EXPECT_LE(step, 0.02f + 1e-5f);
    }
    ASSERT_NE(Nimbo::test::RecordingSdk::current, nullptr);
    // The answer only changes state that the command looks at on its next tick, so done is still
    // false straight after the call. Running 0.11 s covers one more tick.
    Nimbo::test::RecordingSdk::current->remoteConfig(R"({"rc_version":"3"})");
    EXPECT_FALSE(done);  // the next post sees it
    harness.RunFor(0.11f);
    EXPECT_TRUE(done);
    EXPECT_EQ(posts.values.back().value, 1.0f);
    // The config carries rc_version as the text "3", and it arrives as a number.
    EXPECT_EQ(M_Operation::Instance().configs.rc_version, 3);
}

TEST_F(OperationCommandTest, RequestOperationPostsSevenTenthsAndCompletesWhenTold) {
    Posts posts;
    int done = 0;
    auto command = std::make_shared<RequestOperationCommand>();
    command->Execute([&] { ++done; });
    EXPECT_EQ(posts.texts, std::vector<std::string>{"Game Operation Initialization..."});
    ASSERT_EQ(posts.values.size(), 1u);
    EXPECT_FLOAT_EQ(posts.values[0].value, 0.7f);
    // Trying the network again must not count as completion.
    command->RetryCheckNetwork();
    EXPECT_EQ(done, 0);
    command->OnRequestRemoteConfigCompleted("{}");
    // Both calls are made before the count is read, and together they may complete the command
    // only once.
    command->Complete();
    EXPECT_EQ(done, 1);
}

}  // namespace
}  // namespace nl
