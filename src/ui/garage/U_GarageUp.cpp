/*
 * Runs the garage screen, from finding its widgets to selling upgrade steps and paying out the
 * advert's coins. Awake looks the widgets up by name, and Start calls OpenUI, which copies the
 * car's table row and the player's record into carItem and carUpAttribute. The drawing methods
 * read those copies, so a purchase changes the copy, writes it back to the player's record and
 * then redraws. Visibility is settled last, in ShowTab, because the drawing steps before it switch
 * parts on without looking at the chosen tab. A purchase that fills the level leads on to
 * CheckUpStar, which keeps the screen from closing until the bars are shown again.
 */
#include "ui/garage/U_GarageUp.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "content/AALoadMgr.h"
#include "data/DataMgr.h"
#include "data/ExcelMgr.h"
#include "data/GarageUpgrade.h"
#include "data/Player_Data.h"
#include "frame/GameManager.h"
#include "frame/M_Operation.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "race/UpCarGarage.h"
#include "services/KVPairItems.h"
#include "services/LG_lEVEL.h"
#include "services/SdkMgr.h"
#include "services/SoundMgr.h"
#include "services/Util.h"
#include "ui/FlyInAsset.h"
#include "ui/UIMgr.h"

namespace nl {

NL_REGISTER_COMPONENT(U_GarageUp, "U_GarageUp", NL_VIEW_BASE_FIELDS(U_GarageUp));

namespace {

/// The platform's general number format: whole values without decimals, others as short as
/// they read back.
std::string Number(double v) {
    // The limit keeps the cast to long long well inside its range; 150.0 prints as "150".
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15) return std::to_string(static_cast<long long>(v));
    char buf[32];
    // The cast to float matters: a float such as 0.1 widened to double would otherwise print its
    // long tail of digits instead of "0.1".
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, float(v));
    return ec == std::errc() ? std::string(buf, end) : std::to_string(v);
}

Color Html(const char* text) { return Util::ParseHtmlString(text); }

/// Depth-first search of a descendant named `name` (the object itself included).
Transform* FindNamed(Transform& t, const std::string& name) {
    // The name is compared as a whole, leading "#" included. With duplicates the first in
    // depth-first order wins, so a match inside an earlier child hides one in a later child.
    if (t.gameObject().name() == name) return &t;
    for (int i = 0; i < t.childCount(); ++i)
        if (Transform* hit = FindNamed(*t.GetChild(i), name)) return hit;
    return nullptr;
}

void SetActive(GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

void Paint(Transform* row, int index, const Color& c) {
    // A missing row or an index past its children is skipped, so callers need not match their
    // counts to the images in the scene.
    if (!row || index >= row->childCount()) return;
    if (auto* img = row->GetChild(index)->gameObject().GetComponent<Image>()) img->color = c;
}

void ReportRes(const char* amountKey, int amount, const char* reasonKey, const char* reason) {
    KVPairItems kv;
    kv.Set(amountKey, amount);
    kv.Set(reasonKey, reason);
    SdkMgr::Instance()->Report("res", &kv);
}

void ReportUpgrade(const char* action) { LG_lEVEL::Report("upgrade", Nimbo::KVValue(std::string(action))); }

const GameTotal_SO& Total() {
    // The defaults stand in while the tables are not loaded, so the gain figures can be asked for
    // at any time.
    static const GameTotal_SO defaults;
    return ExcelMgr::soCore ? ExcelMgr::soCore->gameTotal_SO : defaults;
}

}  // namespace

void U_GarageUp::Awake() {
    ViewBase::Awake();
    btn_1 = dynamic_cast<RectTransform*>(FindNamed(transform(), "#btn_1"));
    btn_2 = dynamic_cast<RectTransform*>(FindNamed(transform(), "#btn_2"));
    carName = GetUIComponent<Text>("carName");
    // Tracks count from 0 in code and from 1 in the widget names: track 0 is "cardata_1",
    // "dataSlider_1", "#cardataBar_1" and "#upCarBtn1".
    for (int k = 0; k < 3; ++k) {
        const std::string n = std::to_string(k + 1);
        cardata[size_t(k)] = GetUIComponent<Text>("cardata_" + n);
        dataSlider[size_t(k)] = GetUIComponent<Slider>("dataSlider_" + n);
        if (Transform* bar = FindNamed(transform(), "#cardataBar_" + n)) cardataBar[size_t(k)] = &bar->gameObject();
        if (Transform* panel = FindNamed(transform(), "#upCarBtn" + n)) upCarBtn[size_t(k)] = &panel->gameObject();
    }
    stars1 = FindNamed(transform(), "stars1");
    stars2 = FindNamed(transform(), "stars2");
    stars3 = FindNamed(transform(), "stars3");
    lvs = FindNamed(transform(), "lvs");
    if (lvs) lvs_glg = lvs->gameObject().GetComponent<GridLayoutGroup>();
    topbBars = dynamic_cast<RectTransform*>(FindNamed(transform(), "topbBars"));
    botBars = dynamic_cast<RectTransform*>(FindNamed(transform(), "botBars"));
    // The gem and coin bars ride on the upper bar (they are the coins' fly-in target).
    if (Transform* holder = FindNamed(transform(), "statusBar"); holder && holder->childCount() == 0)
        AALoadMgr::Instance().Instantiate("StatusBars", holder);
}

void U_GarageUp::Start() { OpenUI({}); }

void U_GarageUp::OpenUI(const std::vector<std::any>& args) {
    (void)args;
    ViewBase::OpenUI({});
    SdkMgr::Instance()->SHowBanner();
    Player_Data* player = DataMgr::Instance().playerData.get();
    // The row stays null if the player data, the tables or the car's line is missing.
    const CarsExcelItem* row = player && ExcelMgr::soCore ? ExcelMgr::soCore->carsExcelData.GetExcelItem(player->yxCar) : nullptr;
    if (row) {
        carItem = *row;
        p_control = row->control;
        p_maxSpeed = row->maxSpeed;
        p_accelSpeed = row->acceleration;
    } else {
        // The screen still opens in this case. With no record set below, UpdateCar returns at once
        // and the car's widgets keep what they had.
        Log::Error("U_GarageUp: the car line " + std::to_string(player ? player->yxCar : -1) + " is not in the car table");
    }
    if (M_Operation::isOperation == 1) {
        // Every test reads entry 0: it says how many of the three bases are overridden.
        const std::vector<int>& c = M_Operation::Instance().configs.rc_is_control;
        const int n = c.empty() ? 0 : c[0];
        if (n > 0) p_control = c[0];
        if (n > 1 && c.size() > 1) p_maxSpeed = c[1];
        if (n > 2 && c.size() > 2) p_accelSpeed = c[2];
    }
    // Cleared first, so that a failed lookup cannot leave the record of an earlier opening in
    // place.
    carUpAttribute.reset();
    if (player && row)
        if (const CarUpAttribute* own = player->GetOwnCarAttribute(player->yxCar)) carUpAttribute = *own;
    // Must follow the base figures and the record above, since everything it draws is worked out
    // from them.
    UpdateCar();
    for (int k = 0; k < 3; ++k)
        if (GameObject* bar = cardataBar[size_t(k)].get())
            if (Text* t = bar->GetComponentInChildren<Text>(true))
                t->text = "+" + std::to_string(GarageUpgrade::Gain(Total(), k));
    SoundMgr::Instance().PlayBGMusic("001_upgrade_bg");
    SoundMgr::Instance().PlaySoundFX("009_inupgrade");
    ReportUpgrade("inupgrade");
}

// Zero also makes a track count as full in UpdateTrack, because 0 bought steps already reach it.
int U_GarageUp::Steps() const {
    return carItem && carUpAttribute ? GarageUpgrade::Steps(*carItem, *carUpAttribute) : 0;
}

float U_GarageUp::Figure(int k) const {
    if (!carUpAttribute) return 0;
    // The gain comes from expLvs, while the step counter and the fill on the panel use carValues.
    // The two must not be swapped.
    const int gained = carUpAttribute->expLvs[size_t(k)] * GarageUpgrade::Gain(Total(), k);
    // Only three quarters of the base top speed are shown. A base of 201 with 3 steps of 5 gives
    // 15 + 150.75 = 165.75, which is why the texts go through Number.
    if (k == 1) return float(gained) + 0.75f * float(p_maxSpeed);
    return float((k == 0 ? p_control : p_accelSpeed) + gained);
}

float U_GarageUp::BarValue(int k) const {
    if (!carItem) return 0.1f;
    int s = 0;
    // Adds up the gains of the steps of every star level. For control with a base of 100, upValue
    // {3, 4, 5} and a gain of 2, the top is 100 + 24 = 124, so a figure of 106 fills about 0.85 of
    // the bar.
    for (int u : carItem->upValue) s += u * GarageUpgrade::Gain(Total(), k);
    const int base = k == 0 ? p_control : k == 1 ? p_maxSpeed : p_accelSpeed;
    const float top = float(base + s);
    // The bar does not drop below a tenth, which also covers a top of zero, where the division is
    // left out.
    return std::max(top > 0 ? Figure(k) / top : 0.0f, 0.1f);
}

GameObject* U_GarageUp::Descendant(GameObject* panel, const std::string& path) const {
    // Gives null for a missing panel or path, which SetActive accepts and the other callers test
    // for.
    if (!panel) return nullptr;
    Transform* t = panel->transform().Find(path);
    return t ? &t->gameObject() : nullptr;
}

// Redraws the whole car. It needs both copies and does nothing if either is missing.
void U_GarageUp::UpdateCar() {
    if (!carUpAttribute || !carItem) return;
    const CarUpAttribute& a = *carUpAttribute;
    const int n = Steps();
    if (carName) carName->text = carItem->namer;
    if (Transform* row = lvs.get(); row && row->childCount() > 0) {
        // The row's first child is the template for the others, so a row without children stays
        // empty.
        GameObject* pip = &row->GetChild(0)->gameObject();
        // One pip for each step of each track: 4 steps need 12. The loop only adds pips, and it
        // ends if a copy cannot be made, as the count would then stop growing.
        while (row->childCount() < 3 * n)
            if (!AALoadMgr::Instance().Instantiate(pip, row)) break;
        const int count = row->childCount();
        // More than six pips are narrowed to share the fixed row width: 12 pips get 400 / 12,
        // about 33.3 each. Up to six leave the cell size untouched.
        if (count > 6 && lvs_glg)
            lvs_glg->cellSize = Vec2((lvsWidth - float(count - 1) * lvsSpacing) / float(count), 40.0f);
    }
    // A finished car has nothing left to buy, so its panels are drawn here and not by UpdateTrack,
    // which would look for prices.
    if (a.isMax) {
        const Color green = Html(maxColorStr);
        for (int k = 0; k < 3; ++k) {
            GameObject* panel = upCarBtn[size_t(k)].get();
            if (GameObject* t = Descendant(panel, "limt_txt"))
                if (Text* txt = t->GetComponent<Text>())
                    txt->text = std::string("<color=") + maxColorStr + ">" + std::to_string(a.carValues[size_t(k)]) + "/" +
                                std::to_string(n) + "</color>";
            if (GameObject* f = Descendant(panel, "jindu/jindu_fill"))
                if (Image* fill = f->GetComponent<Image>()) {
                    fill->fillAmount = 1;
                    fill->color = green;
                }
            SetActive(Descendant(panel, "max_txt"), true);
            SetActive(Descendant(panel, "upanniu"), false);
            // The figures of a finished car stay what they were at its last step.
            if (Text* t = cardata[size_t(k)].get()) t->text = Number(Figure(k));
            SetActive(cardataBar[size_t(k)].get(), false);
        }
    } else {
        UpdateControl();
        UpdateMaxSpeed();
        UpdateAcceleration();
    }
    UPdateStar();
    UpdateLvs();
    // Has to come last: the steps above switch on labels and buttons that the CAR tab hides.
    ShowTab();
}

// Redraws one track panel from the record. Buy calls it for the track that was bought, and
// UpdateCar reaches it for all three through the named wrappers.
void U_GarageUp::UpdateTrack(int k) {
    if (!carUpAttribute || !carItem) return;
    const CarUpAttribute& a = *carUpAttribute;
    const int cur = a.carValues[size_t(k)];
    const int n = Steps();
    GameObject* panel = upCarBtn[size_t(k)].get();
    SetActive(Descendant(panel, "max_txt"), false);
    SetActive(Descendant(panel, "upanniu"), true);
    Image* fill = nullptr;
    if (GameObject* f = Descendant(panel, "jindu/jindu_fill")) fill = f->GetComponent<Image>();
    // A full track shows its maximum state although the other two may still be on sale; it stays
    // so until a star-up restarts the counters.
    if (cur >= n) {
        SetActive(Descendant(panel, "max_txt"), true);
        SetActive(Descendant(panel, "upanniu"), false);
        if (fill) {
            fill->fillAmount = 1;
            fill->color = Html(maxColorStr);
        }
        SetActive(cardataBar[size_t(k)].get(), false);
    } else {
        if (fill) {
            fill->color = Html(no_maxColorStr);
            // One step of four fills 0.25.
            fill->fillAmount = n > 0 ? float(cur) / float(n) : 0.0f;
        }
        if (GameObject* q = Descendant(panel, "upanniu/qian"))
            if (Text* price = q->GetComponent<Text>()) price->text = std::to_string(GarageUpgrade::Price(*carItem, a, k));
        SetActive(cardataBar[size_t(k)].get(), true);
    }
    if (GameObject* t = Descendant(panel, "limt_txt"))
        if (Text* txt = t->GetComponent<Text>())
            txt->text = std::string("<color=") + no_maxColorStr + ">" + std::to_string(cur) + "</color><color=#ffffff>/" +
                        std::to_string(n) + "</color>";
    if (Text* t = cardata[size_t(k)].get()) t->text = Number(Figure(k));
    // Sets the bar without telling the slider's change listeners, as this is a redraw and not the
    // player's input.
    if (Slider* s = dataSlider[size_t(k)].get()) s->SetValueWithoutNotify(BarValue(k));
    // The switches above ignore the chosen tab, so it is applied again here.
    ShowTab();
    if (k == 0) ZOZ::Debugger::Log("curExp_1==" + std::to_string(a.expLvs[0]) + "==" + std::to_string(p_control));
}

void U_GarageUp::UPdateStar() {
    if (!carItem || !carUpAttribute || !stars2) return;
    const int upStar = carItem->upStar;
    // stars2 serves as the measure for all rows: if it has fewer images than the car line has
    // stars, no row is painted.
    if (stars2->childCount() < upStar) {
        ZOZ::Debugger::LogWarning(std::to_string(upStar) + "大于" + std::to_string(stars2->childCount()) + "，草");
        return;
    }
    // Every star row of the screen (the header's and the two tabs') shows the same star level: a
    // row that stayed at one lit star beside a header of two told the player two things at once.
    for (Transform* row : {stars2.get(), stars1.get(), stars3.get()}) {
        if (!row) continue;
        // startLv counts from 0, so one star is always lit: startLv 1 lights the first two. A row
        // shorter than upStar paints as many as it has.
        for (int i = 1; i <= std::min(upStar, row->childCount()); ++i)
            Paint(row, i - 1, Html(i <= carUpAttribute->startLv + 1 ? starOnColorStr : starOffColorStr));
        // A car line with fewer stars than the row has images shows only its own.
        for (int i = 0; i < row->childCount(); ++i) row->GetChild(i)->gameObject().SetActive(i < upStar);
    }
}

void U_GarageUp::UpdateLvs() {
    if (!carUpAttribute || !carItem || !lvs) return;
    const CarUpAttribute& a = *carUpAttribute;
    const int last = carItem->upValue.size() > 2 ? carItem->upValue[2] : 0;
    // Pips light from the left by the total bought, not by track: 2 + 1 + 0 lights three. A
    // finished car counts three full tracks of the third star level instead, so 5 steps there
    // light 15.
    const int count = a.isMax ? last * 3 : a.carValues[0] + a.carValues[1] + a.carValues[2];
    for (int i = 0; i < lvs->childCount(); ++i) Paint(lvs.get(), i, Html(i < count ? lv_onColorStr : lv_offColorStr));
}

void U_GarageUp::OnClickBUt(const std::string& btnName) {
    if (btnName == "upCarBtn1") {
        Buy(0);
    } else if (btnName == "upCarBtn2") {
        Buy(1);
    } else if (btnName == "upCarBtn3") {
        Buy(2);
    } else if (btnName == "closeBtn") {
        // Leaving is refused while a star-up show is running, since its callback still has to
        // bring the bars back.
        if (!canClose) return;
        SdkMgr::Instance()->HideBanner();
        GameManager* gm = GameManager::Instance();
        gm->currentState = IngameState::Ingame_None;
        ReportUpgrade("continue");
        // Saved before Loading starts the way out of the garage.
        DataMgr::Instance().SaveData("PLAYER");
        if (UpCarGarage* g = UpCarGarage::InstanceIfAny()) g->Release();
        gm->Loading();
    } else if (btnName == "btn_1") {
        ClickChangedBtn(0);
    } else if (btnName == "btn_2") {
        ClickChangedBtn(1);
    } else if (btnName == "advBtn") {
        Advert();
    }
}

// Sells one step of track `k`. The checks come before any change, so a refused purchase leaves
// record and coins as they were; a full track is refused silently, while missing coins show a
// toast.
void U_GarageUp::Buy(int k) {
    Player_Data* player = DataMgr::Instance().playerData.get();
    if (!carUpAttribute || !carItem || !player) return;
    // A reference, so the step lands in the screen's own copy, which the redraws below read.
    CarUpAttribute& a = *carUpAttribute;
    const GarageUpgrade::Check check = GarageUpgrade::CanBuy(*carItem, a, k, player->coin);
    if (check == GarageUpgrade::Check::Full || check == GarageUpgrade::Check::Max) return;
    // Read before AddStep, because the price is worked out from the record that AddStep changes.
    // The same amount is then charged and reported.
    const int price = GarageUpgrade::Price(*carItem, a, k);
    if (check == GarageUpgrade::Check::NoCoin) {
        UIMgr::Instance().Toast("no coin!");
        return;
    }
    GarageUpgrade::AddStep(*carItem, a, k);
    // The saved record takes the step with the coins (CutCoin saves it).
    if (CarUpAttribute* own = player->GetOwnCarAttribute(a.carID)) *own = a;
    player->CutCoin(price);
    ReportRes("dollar_spend", price, "reason_spend", "upgrade");
    if (k == 0) ReportUpgrade("ucontrol");
    if (UpCarGarage* g = UpCarGarage::InstanceIfAny()) g->ShowUpFx();
    UpdateTrack(k);
    UpdateLvs();
    // Runs after the track and the pips have been redrawn with the new step; if the level is full
    // it restarts the counters and redraws everything.
    CheckUpStar();
    SoundMgr::Instance().PlaySoundFX("010_upgrade");
    if (k == 1) ReportUpgrade("uspeed");
    if (k == 2) ReportUpgrade("uaccel");
}

void U_GarageUp::CheckUpStar() {
    Player_Data* player = DataMgr::Instance().playerData.get();
    if (!carUpAttribute || !carItem || !player) return;
    // Most purchases end here, as a star needs all three tracks full.
    if (!GarageUpgrade::LevelFull(*carItem, *carUpAttribute)) return;
    canClose = false;
    // Changes the record first and saves it before the show starts, so the new star does not
    // depend on the show playing to its end.
    GarageUpgrade::StarUp(*player, *carUpAttribute, *carItem, Total());
    DataMgr::Instance().SaveData("PLAYER");
    HideView();
    // Redraws with the new star level while the bars slide away, so they come back with the new
    // figures.
    UpdateCar();
    // The show may outlast this screen. The reference yields null once the view is gone, and the
    // callback then does nothing.
    ObjRef<U_GarageUp> self(this);
    auto shown = [self] {
        if (U_GarageUp* v = self.get()) {
            v->ShowView();
            v->canClose = true;
        }
    };
    // Without a showroom there is no show to wait for, so the bars return and the close button is
    // freed at once.
    if (UpCarGarage* g = UpCarGarage::InstanceIfAny())
        g->UpInGrade(shown);
    else
        shown();
}

void U_GarageUp::SlideBars(float topY, float botY) {
    // The link ties each tween to its bar's object, so it does not go on running for a bar that
    // has been destroyed.
    if (RectTransform* t = topbBars.get()) DOAnchorPosY(*t, topY, 0.25f)->SetLink(&t->gameObject());
    if (RectTransform* b = botBars.get()) DOAnchorPosY(*b, botY, 0.25f)->SetLink(&b->gameObject());
}

// These are the resting heights of the two bars; HideView moves the upper one up and the lower one
// down, away from them.
void U_GarageUp::ShowView() { SlideBars(-50, 0); }

void U_GarageUp::HideView() { SlideBars(500, -1500); }

void U_GarageUp::ClickChangedBtn(int index) {
    RectTransform* chosen = index == 0 ? btn_1.get() : btn_2.get();
    RectTransform* other = index == 0 ? btn_2.get() : btn_1.get();
    // Only the height changes; the width stays as laid out in the scene.
    if (chosen) chosen->SetSizeDelta(Vec2(chosen->sizeDelta().x, 164));
    if (other) other->SetSizeDelta(Vec2(other->sizeDelta().x, 134));
    tab = index;
    ShowTab();
}

// Decides which parts of the page are visible, and can be called at any time because it works from
// `tab` and the record alone.
void U_GarageUp::ShowTab() {
    const bool shop = tab == 0;
    // The chosen tab stands bright, the other one dimmed.
    for (auto [t, on] : {std::pair{btn_1.get(), shop}, std::pair{btn_2.get(), !shop}})
        if (t)
            if (Image* img = t->gameObject().GetComponent<Image>()) img->color = on ? Color(1, 1, 1, 1) : Color(0.55f, 0.62f, 0.78f, 1);
    // CAR shows the car's figures alone; UPGRADE adds the shop: prices, step counters, gains, the
    // star's step pips. The panels only sell on the UPGRADE tab.
    for (int k = 0; k < 3; ++k) {
        GameObject* panel = upCarBtn[size_t(k)].get();
        if (!panel) continue;
        if (Button* b = panel->GetComponent<Button>()) b->interactable = shop;
        // The same test as in UpdateTrack, so both agree on which tracks are sold out. Without a
        // record no track counts as full.
        const bool full = carUpAttribute && (carUpAttribute->isMax || carUpAttribute->carValues[size_t(k)] >= Steps());
        SetActive(Descendant(panel, "upanniu"), shop && !full);
        SetActive(Descendant(panel, "max_txt"), shop && full);
        SetActive(Descendant(panel, "limt_txt"), shop);
        SetActive(Descendant(panel, "jindu"), shop);
        SetActive(cardataBar[size_t(k)].get(), shop && !full);
    }
    if (lvs) lvs->gameObject().SetActive(shop);
    // The pips' frame: the dark (not yet bought) pips read as empty slots on it, not as a blank strip.
    if (Transform* frame = botBars ? FindNamed(*botBars, "lvsFrame") : nullptr) frame->gameObject().SetActive(shop);
}

void U_GarageUp::Advert() {
    // Blocks a second request while one is running. A video that fails clears the flag again;
    // after a payout it stays set.
    if (isAdv) return;
    isAdv = true;
    ObjRef<U_GarageUp> self(this);
    SdkMgr::Instance()->ShowRewardVideoAd(
        [self](bool ok) {
            // The video can end after the screen has closed, so the view is looked up again
            // through the reference.
            U_GarageUp* v = self.get();
            if (!v) return;
            if (!ok) {
                v->isAdv = false;
                return;
            }
            UpCarGarage* g = UpCarGarage::InstanceIfAny();
            // The showroom's canvas is preferred, and the canvas above this view is the fallback.
            Canvas* canvas = g && g->ui_canvas ? g->ui_canvas.get() : v->GetComponentInParent<Canvas>();
            Transform* btn = v->botBars ? FindNamed(*v->botBars, "#advBtn") : nullptr;
            if (!canvas) return;
            // The flying coins are placed under the canvas, so the button's world position is
            // turned into the canvas's own coordinates. Without the button they start at the
            // canvas's origin.
            const Vec3 from = btn ? canvas->transform().InverseTransformPoint(btn->position()) : Vec3(0);
            AALoadMgr::Instance().InstantiateAsync("FlyInAsset", &canvas->transform(), [self, from](GameObject* go) {
                go->transform().SetLocalPosition(from);
                FlyInAsset* fly = go->GetComponent<FlyInAsset>();
                if (!fly) return;
                // The coins are paid in this callback and not when the video ends. Paying does not
                // need the view: if it has closed meanwhile, the coins are still added and
                // reported, and only hiding the button is skipped.
                fly->Initialize(AssetsState::Coin, [self] {
                    if (Player_Data* p = DataMgr::Instance().playerData.get()) p->AddCoin(kAdvertCoins, false);
                    ReportRes("dollar_get", kAdvertCoins, "reason_get", "ad");
                    if (U_GarageUp* w = self.get())
                        if (w->botBars)
                            if (Transform* b = FindNamed(*w->botBars, "#advBtn")) b->gameObject().SetActive(false);
                    SoundMgr::Instance().PlaySoundFX("012_buy");
                });
            });
        },
        "upgrade");
}

}  // namespace nl
