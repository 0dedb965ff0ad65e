// The main view on a generated level: the start press and the nitro-offer decision, fingers on
// buttons over the touch surface, the race display following speed and progress, the nitro
// button.

#include <functional>
#include <set>

#include "RaceScreenFixture.h"
#include "platform/input/Input.h"
#include "platform/ui/Slider.h"
#include "race/CarMover.h"
#include "race/CarRace.h"
#include "race/InputControl.h"
#include "ui/SettingView.h"
#include "ui/race/NewBehaviourScript3.h"

namespace nl::test {
namespace {

using MainViewTest = RaceScreenFixture;

// Runs nine cases on one loaded level. OnStartEvent is called directly, so no frame passes between
// the press and the checks, and the decision must be complete when the call returns.
TEST_F(MainViewTest, StartPressDecidesTheNitroOffer) {
    OpenLevel();
    // The left half of a case is written into the configuration and the record before the press,
    // the "After" half is what the press must leave there. An untouched field is listed again with
    // its old value, so an unwanted write fails too.
    struct Case {
        const char* what;
        std::vector<int> rc_is_nos;
        int level;  // 0-based races completed
        bool lv1, lv2;
        int ui;     // showNos_ui before
        bool offer;  // the press opens the offer instead of starting
        bool lv1After, lv2After;
        std::set<int> uiAfter;
    };
    // How rc_is_nos is read here: entry 0 switches offers on, entries 1 and 2 are the forced
    // levels counted from 1, entries 3 and 4 are the two values showNos_ui may be drawn from. With
    // {1, 2, 3, 2, 3} and level 1, the press is for level 2, which equals entry 1, so the offer
    // opens and nos_lv1 is set. Once both forced levels are passed, showNos_ui decides: -1 draws 2
    // or 3 without an offer, 3 stays 3, and 0 offers and draws again.
    const Case cases[] = {
        {"offer switched off", {0, 2, 3, 2, 3}, 1, false, false, -1, false, false, false, {-1}},
        {"first forced level", {1, 2, 3, 2, 3}, 1, false, false, -1, true, true, false, {-1}},
        {"forced level 1", {1, 1, 2, 5, 7}, 0, false, false, -1, true, true, false, {-1}},
        {"second forced level", {1, 2, 3, 2, 3}, 2, true, false, -1, true, true, true, {-1}},
        {"no forced level here", {1, 2, 3, 2, 3}, 0, false, false, -1, false, false, false, {-1}},
        {"first forced level already passed", {1, 2, 3, 2, 3}, 1, true, false, -1, false, true, false, {-1}},
        {"both passed, not drawn yet", {1, 2, 3, 2, 3}, 5, true, true, -1, false, true, true, {2, 3}},
        {"both passed, races left", {1, 2, 3, 2, 3}, 5, true, true, 3, false, true, true, {3}},
        {"both passed, none left", {1, 2, 3, 5, 7}, 5, true, true, 0, true, true, true, {5, 7}},
    };
    // The scene and the record are shared, so each pass rewrites what the previous press may have
    // changed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        M_Operation::Instance().configs.rc_is_nos = c.rc_is_nos;
        Player_Data& p = player();
        p.level = c.level;
        p.nos_lv1 = c.lv1;
        p.nos_lv2 = c.lv2;
        p.showNos_ui = c.ui;
        p.showNos_btn = false;
        main()->showNosType = 0;
        // A case without an offer leaves the state at Ingame_Playing. Without this reset the next
        // case would begin inside a race, and its check for a started race could pass on the old
        // state.
        GameManager::Instance()->currentState = IngameState::Ingame_None;
        main()->OnStartEvent(PointerEvent{});
        EXPECT_EQ(ctrl()->u_Nos->activeSelf(), c.offer);
        EXPECT_EQ(state() == IngameState::Ingame_Playing, !c.offer);
        EXPECT_EQ(main()->showNosType, c.offer ? 2 : 0);
        EXPECT_EQ(p.showNos_btn, c.offer);
        EXPECT_EQ(p.nos_lv1, c.lv1After);
        EXPECT_EQ(p.nos_lv2, c.lv2After);
        // The draw is random, so a set is accepted. It holds just the two ends: for 5 and 7 a
        // result of 6 fails.
        EXPECT_TRUE(c.uiAfter.count(p.showNos_ui)) << "showNos_ui " << p.showNos_ui;
        // Closing puts the popup away for the next case, whose first check reads the same active
        // flag.
        if (c.offer) nos()->OnClickClose();
        EXPECT_FALSE(ctrl()->u_Nos->activeSelf());
    }
}

// Follows one forced offer from the menu into the race: the first press opens it, the free nitro
// is taken, the second press starts, and the nitro is spent.
TEST_F(MainViewTest, OfferedLevelStartsOnTheSecondPressWithTheNitroButton) {
    player().level = 1;  // the second level: the first forced offer (rc_is_nos 1|2|3|2|3)
    // The fixture leaves this flag false, and the picture test, which opens the same level that
    // way, gets the paid form. Here the free form is wanted, with btn1 alone.
    DataMgr::Instance().firstUpGame = true;
    OpenLevel();
    Tap();
    EXPECT_TRUE(nos()->gameObject().activeSelf());
    EXPECT_TRUE(ctrl()->UI_3D_Root->activeSelf());
    // The offer stops game time, so what follows counts frames with Step instead of game seconds.
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(state(), IngameState::Ingame_None);
    h.Step(30);  // the popup is drawn; the free form only
    EXPECT_TRUE(Find(nos(), "btn1")->activeSelf());
    EXPECT_FALSE(Find(nos(), "btn2")->activeSelf());
    EXPECT_FALSE(Find(nos(), "closeBtn")->activeSelf());
    Tap(Find(nos(), "btn1"));
    EXPECT_FALSE(nos()->gameObject().activeSelf());
    EXPECT_FALSE(ctrl()->UI_3D_Root->activeSelf());
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(player().nitrogen, 1);
    EXPECT_EQ(TextOf(main(), "#nitrogen_txt"), "1");
    EXPECT_EQ(Reported("level", "nos", "free_get"), 1);

    // Same level, but the first press has set nos_lv1, so the forced offer is used up and this
    // press starts the race.
    Tap();
    ASSERT_EQ(state(), IngameState::Ingame_Playing);
    GameObject* button = Find(main(), "nitrogenBtn");
    // The button is visible because opening the offer set showNos_btn. A record that never had an
    // offer keeps it hidden in the race.
    ASSERT_TRUE(button->activeInHierarchy());
    h.RunFor(2.0f);
    Tap(button);
    EXPECT_EQ(player().nitrogen, 0);
    EXPECT_TRUE(ctrl()->player->carMover->isNitrogen);
    EXPECT_EQ(TextOf(main(), "#nitrogen_txt"), "0");

    // With the stock spent the button opens the offer (after the boost) and takes nothing.
    h.RunUntil([&] { return !ctrl()->player->carMover->isNitrogen; }, 900);
    Tap(button);
    EXPECT_TRUE(nos()->gameObject().activeSelf());
    EXPECT_EQ(player().nitrogen, 0);
    EXPECT_EQ(Time::timeScale(), 0.0f);
}

// Three inputs must end in the same spending of one nitro: the stock goes 3, 2, 1, 0 and the text
// follows each time. A new record is at level 0, where no offer is forced, so a single tap starts
// the race.
TEST_F(MainViewTest, TheNitroCountFollowsTheKeyTheControllerAndTheButton) {
    player().nitrogen = 3;
    player().showNos_btn = true;  // the HUD button revealed
    OpenLevel();
    Tap();
    ASSERT_EQ(state(), IngameState::Ingame_Playing);
    h.RunFor(1.0f);
    Input::FeedGamepadConnected(4, true);
    GameObject* button = Find(main(), "nitrogenBtn");
    ASSERT_NE(button, nullptr);
    struct Way {
        const char* name;
        std::function<void()> fire;
    };
    const Way ways[] = {
        {"N key", [] { Input::FeedKey(KeyCode::N, true); }},
        {"controller X", [] { Input::FeedGamepadButton(4, GamepadButton::X, true); }},
        {"HUD button", [&] { Tap(button); }},
    };
    // Must equal the stock set above and cover one unit for each way, since a press with no stock
    // opens the offer instead of boosting.
    int left = 3;
    for (const auto& way : ways) {
        ASSERT_TRUE(button->activeInHierarchy()) << way.name;
        ASSERT_TRUE(ctrl()->IsSetUpPlayerNos()) << way.name;
        way.fire();
        h.Step(2);
        // Both inputs are released whichever way fired, so nothing is still held when the next way
        // presses.
        Input::FeedKey(KeyCode::N, false);
        Input::FeedGamepadButton(4, GamepadButton::X, false);
        --left;
        EXPECT_EQ(player().nitrogen, left) << way.name;
        EXPECT_EQ(TextOf(main(), "#nitrogen_txt"), std::to_string(left)) << way.name;
        EXPECT_TRUE(ctrl()->player->carMover->isNitrogen) << way.name;
        // Waiting matters for the next pass: while a boost still runs, isNitrogen is already true
        // and would prove nothing about the new press.
        h.RunUntil([&] { return !ctrl()->player->carMover->isNitrogen; }, 900);  // the boost ends
    }
    // The fixture's TearDown does not disconnect the pad, so the test does it.
    Input::FeedGamepadConnected(4, false);
}

// Down and Up are fed separately instead of through Tap, because the throttle has to be looked at
// while the finger is still held.
TEST_F(MainViewTest, ButtonsOverTheTouchSurfaceKeepTheirPresses) {
    OpenLevel();
    InputControl* input = InputControl::Instance();
    GameObject* settings = Find(main(), "settingBtn");
    ASSERT_NE(settings, nullptr);
    auto* rect = dynamic_cast<RectTransform*>(&settings->transform());
    const Vec2 at = RectTransformUtility::ScreenCenter(*rect);
    Input::FeedTouch(3, PointerEventType::Down, at);
    h.Step();
    EXPECT_FALSE(input->isAccelerating);  // the button's press is not a throttle
    Input::FeedTouch(3, PointerEventType::Up, at);
    h.Step();
    EXPECT_EQ(state(), IngameState::Ingame_None);
    // The settings open instead.
    ASSERT_TRUE(h.WaitUntil([] { return UIMgr::Instance().GetUI<SettingView>() != nullptr; }, 120));
    // The view must be gone before the next touch, which is meant for the road beneath it. Opening
    // and closing both take frames, hence the two waits.
    UIMgr::Instance().CloseUI<SettingView>(true);
    ASSERT_TRUE(h.WaitUntil([] { return UIMgr::Instance().GetUI<SettingView>() == nullptr; }, 120));
    h.Step(2);

    // A finger on the open road starts the race and holds the throttle until it lifts.
    Input::FeedTouch(3, PointerEventType::Down, Vec2(270, 480));
    h.Step();
    EXPECT_EQ(state(), IngameState::Ingame_Playing);
    EXPECT_TRUE(input->isAccelerating);
    Input::FeedTouch(3, PointerEventType::Up, Vec2(270, 480));
    h.Step();
    EXPECT_FALSE(input->isAccelerating);
}

// Posts the speed and progress events before, during and after a race. No frame is stepped between
// a post and its check, so the display has to update inside DisPatch.
TEST_F(MainViewTest, RaceDisplayFollowsSpeedAndProgressOnlyWhileRacing) {
    OpenLevel();
    EXPECT_EQ(TextOf(main(), "#leveltxt"), "LEVEL 1");
    EXPECT_TRUE(Find(main(), "menu")->activeSelf());
    EXPECT_FALSE(Find(main(), "race")->activeSelf());
    MPI::Instance().DisPatch("KMH_Event", 123);
    MPI::Instance().DisPatch("LevelProgress_Event", 0.7f, 1);
    EXPECT_NE(TextOf(main(), "#kmtxt"), "123");

    main()->OnStartEvent(PointerEvent{});
    ASSERT_EQ(state(), IngameState::Ingame_Playing);
    EXPECT_FALSE(Find(main(), "menu")->activeSelf());
    EXPECT_TRUE(Find(main(), "race")->activeSelf());
    EXPECT_EQ(TextOf(main(), "#postxt"), "<size=120>6</size>th");
    EXPECT_FALSE(Find(main(), "nitrogenBtn")->activeSelf());  // not revealed yet
    ctrl()->canSort = false;  // the test posts the progress itself
    MPI::Instance().DisPatch("KMH_Event", 187);
    EXPECT_EQ(TextOf(main(), "#kmtxt"), "187");
    // Index 0 is a filler so that the place itself is the index: place 2 gives
    // "<size=120>2</size>nd" and a slider value of 0.2.
    const char* places[] = {"", "st", "nd", "rd", "th", "th", "th"};
    for (int place = 1; place <= 6; ++place) {
        MPI::Instance().DisPatch("LevelProgress_Event", 0.1f * float(place), place);
        EXPECT_EQ(TextOf(main(), "#postxt"), "<size=120>" + std::to_string(place) + "</size>" + places[place]);
        EXPECT_FLOAT_EQ(main()->levelSlider->value(), 0.1f * float(place));
    }
    // After the race the display stays as it was.
    ctrl()->GameEnd();
    MPI::Instance().DisPatch("KMH_Event", 5);
    EXPECT_EQ(TextOf(main(), "#kmtxt"), "187");
}

struct UnlockedGarage : RaceScreenFixture {
    // The unlock flag lives in the common data, not in the player record. This hook runs after the
    // fixture has created both and before the level opens.
    void PreparePlayer(Player_Data&) override { DataMgr::Instance().commonData->unlock_3 = true; }
};

TEST_F(UnlockedGarage, GarageButtonLeadsToTheRepairStationOnce) {
    OpenLevel();
    GameObject* garage = Find(main(), "garageBtn");
    ASSERT_TRUE(garage->activeInHierarchy());
    EXPECT_FALSE(Find(main(), "suo")->activeSelf());
    EXPECT_EQ(garage->transform().Find("Text")->gameObject().GetComponent<Text>()->text, "GARAGE");
    // A value other than the expected -1, so the check below proves that the tap wrote it.
    GameStateData::gameType1 = 1;
    Tap(garage);
    EXPECT_EQ(state(), IngameState::Ingame_RepairStation);
    EXPECT_EQ(GameStateData::gameType1, -1);
    EXPECT_FALSE(ctrl()->canSort);
}

// LOG_MODE is static and outlives the test. It is set before the level opens and cleared in
// TearDown, otherwise later tests in the process would see the test controls.
struct LogSwitchOn : RaceScreenFixture {
    void PreparePlayer(Player_Data&) override { Nimbo::NimboSdk::LOG_MODE = true; }
    void TearDown() override {
        Nimbo::NimboSdk::LOG_MODE = false;
        RaceScreenFixture::TearDown();
    }
};

TEST_F(LogSwitchOn, TestControlsFinishTheRaceAddCoinsAndTuneTheControl) {
    OpenLevel();
    for (const char* c : {"tongguan", "addCoin", "noAd", "hideBtn", "kongzhi", "jumpLvBtn"})
        EXPECT_TRUE(Find(main(), c)->activeSelf()) << c;
    Tap(Find(main(), "addCoin"));
    EXPECT_EQ(player().coin, 1000);
    Tap(Find(main(), "tongguan"));  // only a race can be finished
    EXPECT_EQ(state(), IngameState::Ingame_None);
    main()->OnStartEvent(PointerEvent{});
    h.Step(2);
    Tap(Find(main(), "tongguan"));
    EXPECT_EQ(state(), IngameState::Ingame_CompletedLevel);

    // The control field hands a typed number to the car; other text changes nothing.
    auto* field = Find(main(), "kongzhi")->GetComponent<NewBehaviourScript3>();
    ASSERT_NE(field, nullptr);
    // A borrowed pointer: the player keeps ownership of the mover, and the level stays loaded
    // until the test ends.
    CarMover* car = ctrl()->player->carMover.get();
    field->OnEndEdit("40");
    const float at40 = car->sensitivity;
    field->OnEndEdit("80");
    const float at80 = car->sensitivity;
    // Only the direction is fixed, a larger number gives a higher sensitivity; the formula is free
    // to change.
    EXPECT_GT(at80, at40);
    // "nan" is text that standard number parsing accepts. If it reached the car, the comparison
    // would fail, as NaN equals nothing.
    for (const char* bad : {"", "fast", "80x", "nan"}) {
        field->OnEndEdit(bad);
        EXPECT_EQ(car->sensitivity, at80) << bad;
    }
    // The switch hides the other test controls.
    Tap(Find(main(), "hideBtn"));
    Tap(Find(main(), "hideBtn"));
    EXPECT_FALSE(Find(main(), "tongguan")->activeSelf());
    EXPECT_TRUE(Find(main(), "hideBtn")->activeSelf());
}

// The controls exist in the scene either way, and Find returns inactive objects too, so the check
// is on their active flag and not on their absence.
TEST_F(MainViewTest, TestControlsStayHiddenWithoutTheLogSwitch) {
    OpenLevel();
    for (const char* c : {"tongguan", "addCoin", "noAd", "hideBtn", "kongzhi", "jumpLvBtn"})
        EXPECT_FALSE(Find(main(), c)->activeSelf()) << c;
}

// The counterpart of UnlockedGarage: the common data stays as newly created, with unlock_3
// untouched.
TEST_F(MainViewTest, LockedGarageIsHidden) {
    OpenLevel();
    EXPECT_FALSE(Find(main(), "garageBtn")->activeSelf());
}

}  // namespace
}  // namespace nl::test
