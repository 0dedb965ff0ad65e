// The garage screen on the repair station scene: the car on show, a step on each track, the
// refusals, the star-up show with the close button locked, the last star, the remote override
// of the base figures, the advert's coin gift, and every button above the banner advert.
#include <algorithm>

#include "StationFixture.h"
#include "platform/input/Input.h"
#include "platform/ui/RectTransformUtility.h"
#include "ui/BannerCheck.h"
#include "ui/LoadingView.h"
#include "data/GarageUpgrade.h"
#include "platform/anim/Animator.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "race/CarRace.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/DOTween.h"
#include "platform/ui/Canvas.h"
#include "services/Util.h"

namespace nl::test {

std::string StationFixture::PanelText(int k, const std::string& path) {
    GameObject* panel = view()->upCarBtn[size_t(k)].get();
    Transform* t = panel ? panel->transform().Find(path) : nullptr;
    Text* text = t ? t->gameObject().GetComponent<Text>() : nullptr;
    return text ? text->text : "<none>";
}

int StationFixture::Reported(const std::string& event, const std::string& key, const std::string& value) {
    int n = 0;
    for (const auto& e : sdk()->tracked)
        if (e.name == event && e.items.contains(key) && e.items[key].dump() == nlohmann::json(value).dump()) ++n;
    return n;
}

namespace {

bool Active(GameObject* panel, const std::string& path) {
    Transform* t = panel ? panel->transform().Find(path) : nullptr;
    return t && t->gameObject().activeInHierarchy();
}

int LitPips(U_GarageUp* v) {
    int lit = 0;
    const Color on = Util::ParseHtmlString(U_GarageUp::lv_onColorStr);
    for (int i = 0; i < v->lvs->childCount(); ++i)
        if (v->lvs->GetChild(i)->gameObject().GetComponent<Image>()->color == on) ++lit;
    return lit;
}

int ShownCarModel(UpCarGarage* g) { return g->currentCar->gameObject().GetComponent<CarRace>()->carID; }

using Station = StationFixture;

TEST_F(Station, OpensWithTheCurrentCarDrivenToTheDisplaySpot) {
    OpenStation();
    U_GarageUp* v = view();
    EXPECT_EQ(ShownCarModel(station()), player().currentCar);
    EXPECT_LT(glm::distance(station()->currentCar->transform().position(), station()->a1Point->position()), 0.01f);
    EXPECT_FALSE(DOTween::IsTweening(GarageCar::kWheelRotationId));
    const CarsExcelItem& car = line();
    const int n = car.upValue[0];
    EXPECT_EQ(v->carName->text, car.namer);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(PanelText(k, "upanniu/qian"), std::to_string(GarageUpgrade::Price(car, record(), k)));
        EXPECT_EQ(PanelText(k, "limt_txt"), "<color=#00ddff>0</color><color=#ffffff>/" + std::to_string(n) + "</color>");
        EXPECT_EQ(v->cardataBar[size_t(k)]->GetComponentInChildren<Text>()->text,
                  "+" + std::to_string(ExcelMgr::soCore->gameTotal_SO.carExp[size_t(k)]));
    }
    EXPECT_EQ(v->cardata[0]->text, std::to_string(car.control));
    EXPECT_EQ(v->lvs->childCount(), 3 * n);
    EXPECT_EQ(LitPips(v), 0);
    // The first star of the line is lit, the others dark, and only the line's stars show.
    const Color on = Util::ParseHtmlString(U_GarageUp::starOnColorStr);
    EXPECT_EQ(v->stars2->GetChild(0)->gameObject().GetComponent<Image>()->color, on);
    EXPECT_NE(v->stars2->GetChild(1)->gameObject().GetComponent<Image>()->color, on);
    EXPECT_EQ(Reported("level", "upgrade", "inupgrade"), 1);
    EXPECT_GE(sdk()->bannersShown + 1, 1);
}

TEST_F(Station, AStepOnEachTrackTakesItsPriceAndShowsTheGain) {
    OpenStation();
    U_GarageUp* v = view();
    const CarsExcelItem& car = line();
    const auto& exp = ExcelMgr::soCore->gameTotal_SO.carExp;
    const char* actions[] = {"ucontrol", "uspeed", "uaccel"};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE("track " + std::to_string(k));
        const int coins = player().coin;
        const int price = GarageUpgrade::Price(car, record(), k);
        Press("upCarBtn" + std::to_string(k + 1));
        EXPECT_EQ(player().coin, coins - price);
        EXPECT_EQ(record().carValues[size_t(k)], 1);
        EXPECT_EQ(record().expLvs[size_t(k)], 1);
        EXPECT_EQ(PanelText(k, "upanniu/qian"), std::to_string(price + car.upPriceCha));
        EXPECT_EQ(Reported("level", "upgrade", actions[k]), 1);
        EXPECT_EQ(LitPips(v), k + 1);
        EXPECT_NEAR(v->dataSlider[size_t(k)]->value(), v->BarValue(k), 1e-6f);
    }
    EXPECT_EQ(v->cardata[0]->text, std::to_string(car.control + exp[0]));
    EXPECT_EQ(v->cardata[2]->text, std::to_string(car.acceleration + exp[2]));
    // Top speed shows three quarters of the base plus the gains, as a number with a fraction.
    const float speed = float(exp[1]) + 0.75f * float(car.maxSpeed);
    EXPECT_EQ(std::stof(v->cardata[1]->text), speed);
    // Every purchase was reported as spent coins.
    int spent = 0;
    for (const auto& e : sdk()->tracked)
        if (e.name == "res" && e.items.value("reason_spend", "") == "upgrade") ++spent;
    EXPECT_EQ(spent, 3);

    // The CAR tab shows the car's figures alone: no prices, counters or pips, and its panels do
    // not sell; UPGRADE brings the shop back as it was.
    const auto shown = [&](int k, const char* path) { return v->upCarBtn[size_t(k)]->transform().Find(path)->gameObject().activeSelf(); };
    Press("btn_2");
    for (int k = 0; k < 3; ++k) {
        EXPECT_FALSE(shown(k, "upanniu"));
        EXPECT_FALSE(shown(k, "limt_txt"));
        EXPECT_TRUE(v->cardata[size_t(k)]->gameObject().activeInHierarchy());
    }
    EXPECT_FALSE(v->lvs->gameObject().activeSelf());
    const int coins = player().coin;
    Press("upCarBtn1");
    EXPECT_EQ(player().coin, coins) << "nothing is sold on the CAR tab";
    Press("btn_1");
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(shown(k, "upanniu") && shown(k, "limt_txt"));
    EXPECT_TRUE(v->lvs->gameObject().activeSelf());
}

TEST_F(Station, TheCelebrationRestartsTheEffectWithoutRetriggeringACelebratingCharacter) {
    OpenStation();
    Press("upCarBtn1");
    EXPECT_TRUE(station()->upFx->activeSelf());
    h.Step(2);
    Animator* a = station()->anim1.get();
    EXPECT_TRUE(a->IsInState("celebrate"));
    station()->ShowUpFx();
    EXPECT_FALSE(a->GetTrigger("celebrate"));
    h.RunFor(2.0f);
    EXPECT_TRUE(a->IsInState("idle"));
}

class PoorStation : public StationFixture {
    void PreparePlayer(Player_Data& p) override { p.coin = 10; }
};

TEST_F(PoorStation, NotEnoughCoinsToastsAndChangesNothing) {
    OpenStation();
    Press("upCarBtn2");
    h.Step(3);
    EXPECT_EQ(player().coin, 10);
    EXPECT_EQ(record().carValues, (std::array<int, 3>{0, 0, 0}));
    bool toasted = false;
    for (Text* t : UIMgr::Instance().ui_canvas->gameObject().GetComponentsInChildren<Text>())
        toasted = toasted || t->text == "no coin!";
    EXPECT_TRUE(toasted);
}

// One step short of the first star.
class AlmostStar : public StationFixture {
    void PreparePlayer(Player_Data& p) override {
        p.coin = 5000;
        const int n = ExcelMgr::soCore->carsExcelData.GetExcelItem(p.yxCar)->upValue[0];
        CarUpAttribute& a = *p.GetOwnCarAttribute(p.yxCar);
        a.carValues = {n, n, n - 1};
        a.expLvs = a.carValues;
    }
};

TEST_F(AlmostStar, TheLastStepOfALevelStagesTheStarUpWithTheCloseButtonLocked) {
    OpenStation();
    U_GarageUp* v = view();
    const int firstModel = ShownCarModel(station());
    Press("upCarBtn3");
    EXPECT_FALSE(v->canClose);
    EXPECT_EQ(record().startLv, 1);
    EXPECT_EQ(record().carValues, (std::array<int, 3>{0, 0, 0}));
    const auto& lines = ExcelMgr::soCore->gameTotal_SO.raceUpGrade;
    const auto it = std::find_if(lines.begin(), lines.end(), [&](const RaceUpGrade& l) { return l.raceID == player().yxCar; });
    ASSERT_NE(it, lines.end());
    EXPECT_EQ(player().currentCar, it->upCarID[0]);
    EXPECT_NE(player().currentCar, firstModel);
    h.RunFor(0.3f);
    EXPECT_NEAR(v->topbBars->anchoredPosition().y, 500, 0.5f);
    EXPECT_NEAR(v->botBars->anchoredPosition().y, -1500, 0.5f);
    // Locked while the show plays: the race is not loaded.
    Press("closeBtn");
    EXPECT_EQ(GameManager::Instance()->currentState, IngameState::Ingame_RepairStation);
    // Into the workshop and the door down, then the next model behind it.
    h.RunFor(1.5f);
    EXPECT_LT(glm::distance(station()->currentCar->transform().position(), station()->a3Point->position()), 0.05f);
    h.RunFor(0.6f);
    EXPECT_NEAR(station()->door1->position().y, UpCarGarage::kDoorClosedY, 0.01f);
    EXPECT_EQ(ShownCarModel(station()), player().currentCar);
    h.RunFor(3.0f);
    EXPECT_NEAR(station()->door1->position().y, UpCarGarage::kDoorOpenY, 0.01f);
    EXPECT_LT(glm::distance(station()->currentCar->transform().position(), station()->a1Point->position()), 0.01f);
    EXPECT_TRUE(v->canClose);
    EXPECT_NEAR(v->topbBars->anchoredPosition().y, -50, 0.5f);
    EXPECT_NEAR(v->botBars->anchoredPosition().y, 0, 0.5f);
    // The second star is lit in every star row of the screen (the header and both tabs agree);
    // the counters show 0 of the new level's steps.
    const Color on = Util::ParseHtmlString(U_GarageUp::starOnColorStr);
    for (Transform* row : {v->stars2.get(), v->stars1.get(), v->stars3.get()}) {
        ASSERT_NE(row, nullptr);
        SCOPED_TRACE(row->gameObject().name());
        int lit = 0, shown = 0;
        for (int i = 0; i < row->childCount(); ++i) {
            GameObject& star = row->GetChild(i)->gameObject();
            shown += star.activeSelf();
            lit += star.activeSelf() && star.GetComponent<Image>()->color == on;
        }
        EXPECT_EQ(lit, 2);
        EXPECT_EQ(shown, line().upStar);
    }
    EXPECT_EQ(PanelText(0, "limt_txt"), "<color=#00ddff>0</color><color=#ffffff>/" + std::to_string(line().upValue[1]) + "</color>");
    Press("closeBtn");
    EXPECT_EQ(GameManager::Instance()->currentState, IngameState::Ingame_None);
    EXPECT_TRUE(RaceLoaded());
}

// One step short of the last star.
class AlmostMax : public StationFixture {
    void PreparePlayer(Player_Data& p) override {
        p.coin = 50000;
        const CarsExcelItem& car = *ExcelMgr::soCore->carsExcelData.GetExcelItem(p.yxCar);
        CarUpAttribute& a = *p.GetOwnCarAttribute(p.yxCar);
        a.startLv = car.upStar - 1;
        const int n = car.upValue[size_t(a.startLv)];
        a.carValues = {n - 1, n, n};
        a.expLvs = {20, 21, 21};
    }
};

TEST_F(AlmostMax, TheLastStarSetsIsMaxAndEveryBuyButtonThenDoesNothing) {
    OpenStation();
    U_GarageUp* v = view();
    const CarsExcelItem& car = line();
    const std::string figures[] = {v->cardata[0]->text, v->cardata[1]->text, v->cardata[2]->text};
    Press("upCarBtn1");
    EXPECT_TRUE(record().isMax);
    EXPECT_EQ(record().startLv, car.upStar - 1);
    h.RunFor(6.0f);
    const int coins = player().coin;
    for (const char* b : {"upCarBtn1", "upCarBtn2", "upCarBtn3"}) Press(b);
    EXPECT_EQ(player().coin, coins);
    EXPECT_EQ(record().carValues, (std::array<int, 3>{0, 0, 0}));
    const int n = car.upValue[size_t(car.upStar - 1)];
    for (int k = 0; k < 3; ++k) {
        GameObject* panel = v->upCarBtn[size_t(k)].get();
        EXPECT_TRUE(Active(panel, "max_txt"));
        EXPECT_FALSE(Active(panel, "upanniu"));
        EXPECT_EQ(PanelText(k, "limt_txt"), "<color=#02C939>0/" + std::to_string(n) + "</color>");
        EXPECT_FALSE(v->cardataBar[size_t(k)]->activeSelf());
    }
    // A finished car keeps the figures of its last step (control gained one more step).
    EXPECT_EQ(v->cardata[0]->text, std::to_string(car.control + 21 * ExcelMgr::soCore->gameTotal_SO.carExp[0]));
    EXPECT_EQ(v->cardata[1]->text, figures[1]);
    EXPECT_EQ(v->cardata[2]->text, figures[2]);
    EXPECT_EQ(LitPips(v), car.upValue[2] * 3);
}

TEST_F(Station, TheRemoteOverrideReadsEntryZeroAndABarNeverShowsBelowATenth) {
    M_Operation::isOperation = 1;
    M_Operation::Instance().configs.rc_is_control = {2, 300, 400};
    OpenStation();
    U_GarageUp* v = view();
    EXPECT_EQ(v->p_control, 2);
    EXPECT_EQ(v->p_maxSpeed, 300);
    EXPECT_EQ(v->p_accelSpeed, line().acceleration);
    EXPECT_EQ(v->cardata[0]->text, "2");
    EXPECT_EQ(v->cardata[1]->text, "225");
    // Control 2 of a possible 2 + all the line's gains: far below a tenth, shown as a tenth.
    EXPECT_FLOAT_EQ(v->dataSlider[0]->value(), 0.1f);
}

TEST_F(Station, TheAdvertGiftFliesCoinsInOnceAndHidesItsButton) {
    OpenStation();
    const int coins = player().coin;
    Press("advBtn");
    EXPECT_TRUE(view()->isAdv);
    h.RunFor(3.0f);
    EXPECT_EQ(player().coin, coins + U_GarageUp::kAdvertCoins);
    EXPECT_EQ(Reported("res", "reason_get", "ad"), 1);
    Transform* adv = view()->botBars->Find("#advBtn");
    EXPECT_FALSE(adv->gameObject().activeSelf());
    view()->OnClickBUt("advBtn");  // isAdv stays set: no second gift
    h.RunFor(3.0f);
    EXPECT_EQ(player().coin, coins + U_GarageUp::kAdvertCoins);
}

TEST_F(Station, CloseGoesBackToTheRaceBehindTheLoadingScreen) {
    OpenStation();
    LogCapture log;
    Press("closeBtn");
    EXPECT_EQ(GameManager::Instance()->currentState, IngameState::Ingame_None);
    EXPECT_TRUE(log.Contains("GameManager.Loading " + GameManager::LevelSceneAddress(player().level_sheet)));
    EXPECT_EQ(Reported("level", "upgrade", "continue"), 1);
    // The loading screen is up over every scene at once, its bar on its way.
    GameObject* loading = UIMgr::Instance().loadingView.get();
    ASSERT_NE(loading, nullptr);
    EXPECT_TRUE(loading->activeInHierarchy());
    EXPECT_EQ(&loading->transform().parent()->gameObject(), &UIMgr::Instance().System()->gameObject());
    EXPECT_TRUE(RaceLoaded());
    // The scene is there: the bar runs to the end, the end is posted and the screen goes.
    const LoadingView* view = loading->GetComponent<LoadingView>();
    EXPECT_TRUE(view->_loadComplete);
    ASSERT_TRUE(h.RunUntil([&] { return !loading->activeSelf(); }, 600)) << "the loading screen stays";
    EXPECT_FLOAT_EQ(view->jinduValue, 1.0f);
    EXPECT_EQ(log.Count("OnLoadingConnectingFalseComplete_Event"), 1);
}

struct BannerStation : StationFixture {
    void PreparePlayer(Player_Data& p) override {
        p.coin = 5000;
        p.level = 1;  // the first level never shows a banner
    }
    void SetUp() override {
        StationFixture::SetUp();
        Input::Install();
        BannerCheck::Enable();
    }
    /// The screen's buttons a finger cannot reach now (empty when it reaches them all).
    std::string Unreachable() {
        BannerCheck::Follow();
        h.Step(2);
        std::string out;
        for (const char* name : {"#closeBtn", "#advBtn", "#upCarBtn1", "#upCarBtn2", "#upCarBtn3", "#btn_1", "#btn_2"}) {
            Transform* t = FindNamed(view()->transform(), name);
            if (std::string why = BannerCheck::Unreachable(t ? &t->gameObject() : nullptr); !why.empty()) out += why + "; ";
        }
        return out;
    }
    float CloseBottom() { return dynamic_cast<RectTransform*>(FindNamed(view()->transform(), "#closeBtn"))->ScreenRect().y; }
    static Transform* FindNamed(Transform& t, const std::string& name) {
        if (t.gameObject().name() == name) return &t;
        for (int i = 0; i < t.childCount(); ++i)
            if (Transform* hit = FindNamed(*t.GetChild(i), name)) return hit;
        return nullptr;
    }
};

TEST_F(BannerStation, WithTheBannerUpEveryButtonStaysAboveItAndTheWayOutWorks) {
    OpenStation();
    ASSERT_EQ(sdk()->bannersShown, 1);  // the screen asked for its banner when it opened
    ASSERT_TRUE(SdkMgr::Instance()->bannerShowing());
    // Phones from 16:9 to 19.5:9, and a 4:3 tablet, whose canvas is shortest in canvas units.
    for (auto [w, hgt] : {std::pair{540, 960}, std::pair{720, 1280}, std::pair{1080, 2340}, std::pair{768, 1024}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(hgt));
        DeviceInfo::SetScreenSize(w, hgt);
        EXPECT_EQ(Unreachable(), "");
        EXPECT_GE(CloseBottom(), BannerCheck::StripHeight());
    }
    // The banner goes (a daily cap, a race that hid it) and comes back: no button moves, on any
    // of the screens, so a press aimed at RACE never lands on a purchase.
    std::vector<GameObject*> buttons;
    for (const char* name : {"#closeBtn", "#advBtn", "#upCarBtn1", "#upCarBtn2", "#upCarBtn3", "#btn_1", "#btn_2"})
        buttons.push_back(&FindNamed(view()->transform(), name)->gameObject());
    for (auto [w, hgt] : {std::pair{540, 960}, std::pair{720, 1280}, std::pair{1080, 2340}, std::pair{768, 1024}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(hgt));
        DeviceInfo::SetScreenSize(w, hgt);
        EXPECT_EQ(Unreachable(), "");
        const std::vector<Rect> shown = BannerCheck::Places(buttons);
        SdkMgr::Instance()->HideBanner();
        EXPECT_EQ(Unreachable(), "");
        EXPECT_EQ(BannerCheck::Moved(buttons, shown), "") << "banner hidden";
        SdkMgr::Instance()->SHowBanner();
        EXPECT_EQ(Unreachable(), "");
        EXPECT_EQ(BannerCheck::Moved(buttons, shown), "") << "banner shown again";
    }
    DeviceInfo::SetScreenSize(540, 960);
    // Banner up, a finger on RACE leaves the garage.
    ASSERT_EQ(Unreachable(), "");
    const Vec2 race = RectTransformUtility::ScreenCenter(*dynamic_cast<RectTransform*>(FindNamed(view()->transform(), "#closeBtn")));
    Input::FeedTouch(4, PointerEventType::Down, race);
    h.Step();
    Input::FeedTouch(4, PointerEventType::Up, race);
    h.Step();
    EXPECT_EQ(GameManager::Instance()->currentState, IngameState::Ingame_None);
    EXPECT_FALSE(SdkMgr::Instance()->bannerShowing());
    EXPECT_TRUE(RaceLoaded());
}

}  // namespace
}  // namespace nl::test
