// The autopilot's hands: a button that is there is pressed like a finger would; one that is
// missing, hidden, disabled or under something else for too long makes the player give up with a
// line that says which and why, instead of waiting for ever.

#include "ScreenPlayer.h"

#include <gtest/gtest.h>

#include "frame/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "ui/UiFixture.h"

namespace nl {
namespace {

RectTransform* Rect(GameObject* go) { return dynamic_cast<RectTransform*>(&go->transform()); }

class ScreenPlayerTest : public test::UiFixture {
protected:
    void SetUp() override {
        test::UiFixture::SetUp();
        Input::Install();
        BuildScreen();
    }
    /// A screen with one button near its bottom (a new one each time, the old one and any cover gone).
    void BuildScreen() {
        for (GameObject* old : {view, cover})
            if (old) Destroy(old);
        cover = nullptr;
        clicks = 0;
        h.Step();
        view = GameObject::CreateWith<RectTransform>("TestView", &UIMgr::Instance().ui_canvas->transform());
        Rect(view)->SetAnchors(Vec2(0), Vec2(1));
        Rect(view)->SetSizeDelta(Vec2(0));
        button = GameObject::CreateWith<RectTransform>("go", &view->transform());
        Rect(button)->SetAnchors(Vec2(0.5f, 0), Vec2(0.5f, 0));
        Rect(button)->SetSizeDelta(Vec2(400, 120));
        Rect(button)->SetAnchoredPosition(Vec2(0, 80));
        button->AddComponent<Image>();
        button->AddComponent<Button>()->onClick.AddListener([this] { ++clicks; });
        h.Step(2);
    }
    /// A strip over the bottom of the screen on a canvas of its own, drawn over the game's.
    void CoverTheBottom() {
        cover = GameObject::CreateWith<RectTransform>("AdvertCanvas");
        cover->AddComponent<Canvas>()->sortingOrder = 30000;
        cover->AddComponent<CanvasScaler>();
        GameObject* strip = GameObject::CreateWith<RectTransform>("Banner", &cover->transform());
        Rect(strip)->SetAnchors(Vec2(0), Vec2(1, 0));
        Rect(strip)->SetSizeDelta(Vec2(0, 150));
        Rect(strip)->SetAnchoredPosition(Vec2(0, 75));
        strip->AddComponent<Image>();
        h.Step(2);
    }
    /// Runs the player frame by frame for `seconds`; stops early when it gives up.
    void Play(ScreenPlayer& player, float seconds) {
        for (int i = 0; i < int(seconds * 60) && player.stuck().empty(); ++i) {
            player.Frame();
            h.Step();
        }
    }

    GameObject* view = nullptr;
    GameObject* button = nullptr;
    GameObject* cover = nullptr;
    int clicks = 0;
};

ScreenStep PressGo() { return {"test: go", "TestView", "go", nullptr, "", 0.1f}; }

TEST_F(ScreenPlayerTest, AButtonInPlainSightIsPressedAndThePlayerGoesOn) {
    ScreenPlayer player({PressGo()});
    player.stallLimit = 1;
    Play(player, 0.5f);
    EXPECT_GE(clicks, 1);
    EXPECT_EQ(player.stuck(), "");
}

TEST_F(ScreenPlayerTest, AButtonItCannotPressForTooLongStopsThePlayerWithTheReason) {
    struct Case {
        const char* what;
        std::function<void()> spoil;
        const char* reason;
    };
    const Case cases[] = {
        {"covered", [this] { CoverTheBottom(); }, "'go' is covered by 'Banner' of 'AdvertCanvas'"},
        {"hidden", [this] { button->SetActive(false); }, "'go' is hidden"},
        {"disabled", [this] { button->GetComponent<Button>()->interactable = false; }, "'go' is disabled"},
        {"missing", [this] { button->SetName("gone"); }, "no button 'go'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BuildScreen();
        c.spoil();
        ScreenPlayer player({PressGo()});
        player.stallLimit = 2;
        Play(player, 1.5f);
        EXPECT_EQ(player.stuck(), "") << "gave up before its time";
        Play(player, 1.0f);
        EXPECT_EQ(player.stuck(), std::string("\"test: go\" waited 2 s on TestView: ") + c.reason);
        EXPECT_EQ(clicks, 0);
    }
}

TEST_F(ScreenPlayerTest, NothingToPressOutsideARaceStopsThePlayerButARaceDoesNot) {
    bool wanted = false;
    ScreenStep step = PressGo();
    step.when = [&] { return wanted; };
    ScreenPlayer player({step});
    player.idleLimit = 3;
    // A race presses nothing for as long as it takes.
    GameManager::Instance()->currentState = IngameState::Ingame_Playing;
    Play(player, 5);
    EXPECT_EQ(player.stuck(), "");
    // Out of the race nothing wants a press: the player gives up, naming the open screen.
    GameManager::Instance()->currentState = IngameState::Ingame_CompletedLevel;
    Play(player, 3.5f);
    EXPECT_EQ(player.stuck(), "nothing to press for 3 s (game state 4, open: TestView)");
    GameManager::Instance()->currentState = IngameState::Ingame_None;
}

TEST_F(ScreenPlayerTest, OnlyLookingNeverGivesUp) {
    CoverTheBottom();
    ScreenPlayer player({PressGo()});
    player.stallLimit = 1;
    player.idleLimit = 1;
    player.pressing = false;
    Play(player, 3);
    EXPECT_EQ(player.stuck(), "");
    EXPECT_EQ(clicks, 0);
}

}  // namespace
}  // namespace nl
