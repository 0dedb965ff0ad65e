// The result screen on a generated level: reward, text, badge and colours per place, paid in one
// commit with the level step; the coin bar after the fly-in; the level table's wrap; showNos_ui
// per race; the advert bonus and an advert that does not come.

#include "RaceScreenFixture.h"
#include "platform/ui/Image.h"
#include "services/Util.h"

namespace nl::test {
namespace {

struct SettlementViewTest : RaceScreenFixture {
    /// Ends the race at `place` and waits until the result screen shows its ways on.
    void Finish(int place) {
        if (state() == IngameState::Ingame_None) main()->OnStartEvent(PointerEvent{});
        ASSERT_EQ(state(), IngameState::Ingame_Playing);
        ctrl()->GameEnd();
        GameStateData::rank = place;  // the place the result screen reads when it opens
        ASSERT_TRUE(h.RunUntil([&] { return ctrl()->u_SettlementView->activeSelf(); }, 60));
    }
    bool WaysOnShown() { return Find(settlement(), "closeBtn")->activeSelf() && Find(settlement(), "advBtn")->activeSelf(); }
    /// Waits until the ways on have slid in.
    void WaitForWaysOn() {
        ASSERT_TRUE(h.RunUntil([&] { return WaysOnShown(); }, 600));
        h.RunFor(0.3f);
    }
    std::string CoinBar() { return TextOf(settlement(), "txt"); }
};

TEST_F(SettlementViewTest, EachPlacePaysItsRewardOnceWithTheLevelStep) {
    OpenLevel();
    struct Case {
        int place, reward;
        const char* text;
        int badge;  // index into jbs
    };
    const Case cases[] = {{1, 100, "1<size=36>st</size>", 0}, {2, 90, "2<size=36>nd</size>", 1},
                          {3, 80, "3<size=36>rd</size>", 2},  {4, 70, "4<size=36>th</size>", 2},
                          {5, 70, "5<size=36>th</size>", 2},  {6, 70, "6<size=36>th</size>", 2}};
    int coins = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE("place " + std::to_string(c.place));
        const int level = player().level;
        GameStateData::level_dz = level;  // the race of this record
        GameStateData::rank = c.place;
        ctrl()->u_SettlementView->SetActive(false);
        ctrl()->u_SettlementView->SetActive(true);
        SettlementView* v = settlement();
        // Paid at once, with the level step, in one commit.
        coins += c.reward;
        EXPECT_EQ(v->reward, c.reward);
        EXPECT_EQ(player().coin, coins);
        EXPECT_EQ(player().level, level + 1);
        EXPECT_EQ(TextOf(v, "#rank_txt"), c.text);
        EXPECT_EQ(TextOf(v, "#reward_txt"), std::to_string(c.reward));
        for (int i = 0; i < 3; ++i) EXPECT_EQ(v->jbs[size_t(i)]->activeSelf(), i == c.badge);
        const std::vector<Color>& set = c.place == 1 ? v->color1 : c.place == 2 ? v->color2 : v->color3;
        EXPECT_EQ(v->rank_txt->color, set[2]);
        EXPECT_EQ(v->guang_1->color, set[0]);
        EXPECT_EQ(Reported("res", "dollar_get", c.reward), c.place <= 4 ? 1 : c.place - 3);
        // The bar counts the coins once they have flown in, then the ways on slide in.
        EXPECT_EQ(CoinBar(), std::to_string(coins - c.reward));
        EXPECT_FALSE(WaysOnShown());
        ASSERT_TRUE(h.RunUntil([&] { return WaysOnShown(); }, 600));
        EXPECT_EQ(CoinBar(), std::to_string(coins));
        EXPECT_EQ(state(), IngameState::Ingame_RepairStation);
    }
    EXPECT_EQ(Reported("res", "reason_get", "finish"), 6);

    // Opened again for the same race, it pays nothing more.
    ctrl()->u_SettlementView->SetActive(false);
    ctrl()->u_SettlementView->SetActive(true);
    EXPECT_EQ(player().coin, coins);
    EXPECT_EQ(Reported("res", "reason_get", "finish"), 6);
}

TEST_F(SettlementViewTest, ShowNosUiIsLoweredOncePerRaceOnlyWithBothOfferFlags) {
    OpenLevel();
    struct Case {
        bool lv1, lv2;
        int before, after;
    };
    const Case cases[] = {{true, true, 0, 0}, {true, true, 3, 2}, {true, false, 3, 3}, {false, true, 3, 3}, {false, false, -1, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.before) + (c.lv1 ? " lv1" : "") + (c.lv2 ? " lv2" : ""));
        player().nos_lv1 = c.lv1;
        player().nos_lv2 = c.lv2;
        player().showNos_ui = c.before;
        GameStateData::level_dz = player().level;
        ctrl()->u_SettlementView->SetActive(false);
        ctrl()->u_SettlementView->SetActive(true);
        EXPECT_EQ(player().showNos_ui, c.after);
    }
}

TEST(SettlementLevelStep, StepsOnAndAfterTheLastRowPicksAnotherRowWrappingToTheFirst) {
    Player_Data p;
    p.level_sheet = 2;
    SettlementView::AdvanceLevelSheet(p, 5);
    EXPECT_EQ(p.level_sheet, 3);
    EXPECT_FALSE(p.isClearance);
    // Clearing the last row: a random row other than the last one; a pick of the last row
    // steps past it and wraps to row 0.
    bool wrapped = false;
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        Util::SetRandomSeed(seed);
        const int pick = Util::RandomRange(0, 5);
        Util::SetRandomSeed(seed);
        Player_Data last;
        last.level_sheet = 4;
        SettlementView::AdvanceLevelSheet(last, 5);
        EXPECT_TRUE(last.isClearance);
        EXPECT_NE(last.level_sheet, 4);
        EXPECT_EQ(last.level_sheet, pick == 4 ? 0 : pick);
        wrapped = wrapped || pick == 4;
    }
    EXPECT_TRUE(wrapped) << "no seed picked the last row";
    // A one-row table stays on its row.
    Player_Data one;
    SettlementView::AdvanceLevelSheet(one, 1);
    EXPECT_EQ(one.level_sheet, 0);
    EXPECT_TRUE(one.isClearance);
}

TEST_F(SettlementViewTest, AdvertBonusArrivesAfterThePlaceRewardAndMovesOn) {
    OpenLevel();
    SdkMgr::Instance()->SetAdvert(Ad_Type::TestAd);  // the advert answers yes at once
    Finish(1);
    WaitForWaysOn();
    EXPECT_EQ(player().coin, 100);
    GameStateData::gameType1 = -1;
    Tap(Find(settlement(), "advBtn"));
    EXPECT_TRUE(settlement()->isBtnClick);
    Tap(Find(settlement(), "closeBtn"));  // ignored while the bonus flies in
    ASSERT_TRUE(h.RunUntil([&] { return player().coin == 350; }, 600));
    EXPECT_EQ(Reported("res", "reason_get", "ad"), 1);
    EXPECT_EQ(Reported("res", "dollar_get", 250), 1);
    EXPECT_EQ(Reported("level", "level_node", "finish_next"), 1);
    EXPECT_EQ(GameStateData::gameType1, 1);
    EXPECT_EQ(state(), IngameState::Ingame_RepairStation);
    EXPECT_FALSE(ctrl()->canSort);  // the race scene is being left
}

TEST_F(SettlementViewTest, AdvertThatDoesNotComeLeavesBothWaysOpen) {
    OpenLevel();
    Finish(3);
    WaitForWaysOn();
    Tap(Find(settlement(), "advBtn"));  // the channel has no video
    EXPECT_FALSE(settlement()->isAd_loading);
    EXPECT_FALSE(settlement()->isBtnClick);
    EXPECT_EQ(player().coin, 80);
    GameStateData::gameType1 = -1;
    Tap(Find(settlement(), "closeBtn"));
    EXPECT_TRUE(settlement()->isBtnClick);
    EXPECT_EQ(GameStateData::gameType1, 1);
    EXPECT_EQ(Reported("level", "level_node", "finish_next"), 1);
    EXPECT_EQ(player().coin, 80);
}

}  // namespace
}  // namespace nl::test
