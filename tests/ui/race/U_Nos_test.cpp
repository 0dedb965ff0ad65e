// The nitro offer on a generated level: the free form of a day's first offer, the paid form's
// price at the edge, the advert, and the game's time standing still while it is open.

#include "RaceScreenFixture.h"
#include "platform/ui/Canvas.h"

namespace nl::test {
namespace {

struct U_NosTest : RaceScreenFixture {
    void Offer() {
        nos()->Init();
        ctrl()->ShowNos();
        h.Step(30);  // drawn, so fingers find its buttons
    }
    bool Open() { return nos()->gameObject().activeSelf(); }
    /// A text on the view manager's canvas (a toast) reads `text`.
    bool Shows(const std::string& text) {
        for (Text* t : UIMgr::Instance().ui_canvas->gameObject().GetComponentsInChildren<Text>())
            if (t->text == text) return true;
        return false;
    }
};

TEST_F(U_NosTest, FirstOfferOfTheDayGivesOneFreeChargeAndNothingElse) {
    OpenLevel();
    DataMgr::Instance().firstUpGame = true;
    Offer();
    EXPECT_TRUE(Find(nos(), "btn1")->activeSelf());
    EXPECT_FALSE(Find(nos(), "btn2")->activeSelf());
    EXPECT_FALSE(Find(nos(), "advBtn")->activeSelf());
    EXPECT_FALSE(Find(nos(), "closeBtn")->activeSelf());
    EXPECT_FALSE(DataMgr::Instance().firstUpGame);
    EXPECT_EQ(Reported("level", "nos", "free_unos"), 1);
    Tap(Find(nos(), "btn1"));
    EXPECT_EQ(player().nitrogen, 1);
    EXPECT_FALSE(Open());
    // The next offer that day is the paid form.
    Offer();
    EXPECT_FALSE(Find(nos(), "btn1")->activeSelf());
    EXPECT_TRUE(Find(nos(), "btn2")->activeSelf());
    EXPECT_TRUE(Find(nos(), "advBtn")->activeSelf());
    EXPECT_TRUE(Find(nos(), "closeBtn")->activeSelf());
    EXPECT_EQ(Reported("level", "nos", "unos"), 1);
}

TEST_F(U_NosTest, TwoChargesCostTwoHundredCoins) {
    OpenLevel();
    struct Case {
        int coins;
        bool bought;
    };
    for (const Case c : {Case{199, false}, Case{200, true}}) {
        SCOPED_TRACE(c.coins);
        player().coin = c.coins;
        player().nitrogen = 0;
        Offer();
        Tap(Find(nos(), "btn2"));
        EXPECT_EQ(Open(), !c.bought);
        EXPECT_EQ(player().nitrogen, c.bought ? 2 : 0);
        EXPECT_EQ(player().coin, c.bought ? 0 : c.coins);
        EXPECT_EQ(Reported("res", "dollar_spend", 200), c.bought ? 1 : 0);
        if (!c.bought) {
            h.Step(5);  // the toast's template arrives
            EXPECT_TRUE(Shows("no coin !"));
            Tap(Find(nos(), "closeBtn"));
            EXPECT_FALSE(Open());
        }
    }
    EXPECT_EQ(Reported("level", "nos", "nos_cash"), 1);
    EXPECT_EQ(Reported("level", "nos", "clos"), 1);
}

TEST_F(U_NosTest, TimeStandsStillWhileOpenAndEveryWayOutRestoresIt) {
    OpenLevel();
    SdkMgr::Instance()->SetAdvert(Ad_Type::TestAd);
    for (const char* way : {"closeBtn", "advBtn", "btn2"}) {
        SCOPED_TRACE(way);
        player().coin = 500;
        Offer();
        EXPECT_EQ(Time::timeScale(), 0.0f);
        const float before = Time::time();
        h.Step(10);
        EXPECT_EQ(Time::time(), before);
        Tap(Find(nos(), way));
        EXPECT_FALSE(Open());
        EXPECT_EQ(Time::timeScale(), 1.0f);
        EXPECT_FALSE(ctrl()->UI_3D_Root->activeSelf());
    }
    EXPECT_EQ(player().nitrogen, 4);  // two for the advert, two bought
    EXPECT_EQ(Reported("level", "nos", "nos_ad"), 1);
}

TEST_F(U_NosTest, TheTurningCarComesOnceAndGoesWithTheOffer) {
    OpenLevel();
    Transform* carPos = ctrl()->UI_3D_Root->transform().Find("carPos");
    ASSERT_NE(carPos, nullptr);
    Offer();
    EXPECT_EQ(carPos->childCount(), 1);
    nos()->OnClickClose();
    h.Step(2);
    EXPECT_EQ(carPos->childCount(), 0);
    // Closed before its car arrived (or shown again at once): no car is left behind or doubled.
    nos()->Init();
    ctrl()->ShowNos();
    nos()->OnClickClose();
    nos()->Init();
    ctrl()->ShowNos();
    h.Step(10);
    EXPECT_EQ(carPos->childCount(), 1);
    nos()->OnClickClose();
    h.Step(10);
    EXPECT_EQ(carPos->childCount(), 0);
}

TEST_F(U_NosTest, AdvertThatFailsKeepsTheOfferOpen) {
    OpenLevel();
    Offer();
    Tap(Find(nos(), "advBtn"));  // the channel has no video
    EXPECT_TRUE(Open());
    EXPECT_EQ(player().nitrogen, 0);
}

}  // namespace
}  // namespace nl::test
