// Level, game-screen analytics and the frame-rate meter.

#include "platform/core/GameObject.h"
#include "sdk/SdkTestSupport.h"
#include "services/Analysis.h"
#include "services/LG_Game.h"
#include "services/LG_lEVEL.h"
#include "services/SdkMgr.h"

namespace nl {
namespace {

using Nimbo::test::RecordingSdk;

// Supplies fixed level state in place of a running game. levelPlayNum answers 3 just for row + 1,
// here 7, and -1 otherwise, so a report that asks about the wrong level shows "time":-1.
class FakeState : public LG_lEVEL::Source {
public:
    int dz = 4, row = 6, seconds = 83, progress = 50, plays = 3;
    bool cleared = false;
    int level_dz() const override { return dz; }
    int level() const override { return row; }
    int playTime() const override { return seconds; }
    int LevelProgress() const override { return progress; }
    bool isClearance() const override { return cleared; }
    int levelPlayNum(int r) const override { return r == row + 1 ? plays : -1; }
};

class LgTest : public Nimbo::test::SdkFixture {
protected:
    std::shared_ptr<FakeState> state = std::make_shared<FakeState>();
    RecordingSdk* sdk = nullptr;
    void SetUp() override {
        SdkFixture::SetUp();
        LG_lEVEL::SetSource(state);
        // Called for its effect: RecordingSdk::current is read right after it. The assertion then
        // keeps a test body from running with a null sdk.
        Nimbo::NimboSdk::Instance();
        sdk = RecordingSdk::current;
        ASSERT_NE(sdk, nullptr);
    }
    void TearDown() override {
        // The source is a static slot, so without this the next test would still read this
        // fixture's state.
        LG_lEVEL::SetSource(nullptr);
        SdkFixture::TearDown();
    }
    // Text of the newest report, or "" if none was sent. Comparing text checks the key order as
    // well as the values.
    std::string Last() const { return sdk->tracked.empty() ? "" : sdk->tracked.back().items.dump(); }
};

TEST_F(LgTest, EveryStatusForm) {
    struct Case {
        Level_status state;
        const char* expected;
    };
    // Two rows draw on more of the source: end adds level_time from playTime() (83), and process
    // builds "level50" from LevelProgress(). A status outside the table is still reported, with an
    // empty level_node.
    const Case cases[] = {
        {Level_status::start, R"({"id":5,"time":3,"level_node":"start"})"},
        {Level_status::end, R"({"id":5,"level_time":83,"time":3,"level_node":"finish"})"},
        {Level_status::process, R"({"id":5,"time":3,"level_node":"level50"})"},
        {Level_status::Next, R"({"id":5,"time":3,"level_node":"finish_next"})"},
        {Level_status::nos, R"({"id":5,"time":3,"level_node":"nos"})"},
        {Level_status::refresh, R"({"id":5,"time":3,"level_node":"refresh"})"},
        {static_cast<Level_status>(9), R"({"id":5,"time":3,"level_node":""})"},  // outside the table
    };
    for (const Case& c : cases) {
        LG_lEVEL::Report(c.state);
        EXPECT_EQ(sdk->tracked.back().name, "level");
        EXPECT_EQ(Last(), c.expected) << static_cast<int>(c.state);
    }
}

// The action form carries time, the key form does not. Once the source says the game is cleared,
// time also drops out of the status and action forms.
TEST_F(LgTest, ActionAndKeyFormsAndTheClearedTable) {
    LG_lEVEL::Report("death_50");
    EXPECT_EQ(Last(), R"({"id":5,"time":3,"action":"death_50"})");
    LG_lEVEL::Report("upgrade", Nimbo::KVValue(std::string("uspeed")));
    EXPECT_EQ(Last(), R"({"id":5,"upgrade":"uspeed"})");
    state->cleared = true;
    LG_lEVEL::Report(Level_status::start);
    EXPECT_EQ(Last(), R"({"id":5,"level_node":"start"})");
    LG_lEVEL::Report("refresh_25");
    EXPECT_EQ(Last(), R"({"id":5,"action":"refresh_25"})");
}

// The first report has four items and the second two. Without the clearing, level_time and
// level_node from the first would leak into the second.
TEST_F(LgTest, TheBagIsReusedAndClearedPerReport) {
    LG_lEVEL::Report(Level_status::end);
    LG_lEVEL::Report("nos", Nimbo::KVValue(std::string("unos")));
    ASSERT_EQ(sdk->tracked.size(), 2u);
    EXPECT_EQ(sdk->tracked[1].items.dump(), R"({"id":5,"nos":"unos"})");
    EXPECT_EQ(LG_lEVEL::m_KvItems.Size(), 2u);  // the shared bag holds the last report
}

TEST_F(LgTest, GameScreenStates) {
    LG_Game::Report(LG_Game_State::FailView);
    EXPECT_EQ(sdk->tracked.back().name, "game");
    EXPECT_EQ(Last(), R"({"fail_view":0})");
    LG_Game::Report(LG_Game_State::SettlementView_AddCoin);
    EXPECT_EQ(Last(), R"({"gei_coin":0})");
    // This state has no item of its own, yet a report still goes out; otherwise Last() would show
    // gei_coin again.
    LG_Game::Report(LG_Game_State::Win_Continue);
    EXPECT_EQ(Last(), "{}");
}

// 600 frames at one sample per 60 give ten samples, each closing a tenth of the gap to 1/30 s, so
// the value reaches about 0.0217. The 6000 frames after that add a hundred samples; what remains
// of the gap is 0.9^110, about 0.00001 of it, so the rate reads 30.
TEST_F(LgTest, FrameRateMeterSmoothsEverySixtiethFrame) {
    Analysis* meter = GameObject::Create("Frame")->AddComponent<Analysis>();
    EXPECT_EQ(meter->fontSize, 36);
    EXPECT_TRUE(meter->showframe);
    harness.Step(600, 1.0f / 30.0f);
    // Ten samples of 1/30 s from 0: 1/30 × (1 − 0.9^10).
    EXPECT_NEAR(meter->smoothedDeltaTime, (1.0f / 30.0f) * (1 - std::pow(0.9f, 10)), 1e-4);
    harness.Step(6000, 1.0f / 30.0f);
    EXPECT_NEAR(meter->FPS(), 30.0f, 0.1f);
}

}  // namespace
}  // namespace nl
