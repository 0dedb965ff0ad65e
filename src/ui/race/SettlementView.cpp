/*
 * Settles a finished race and shows the result. Enabling the view pays the reward and advances the
 * level sheet at once through PayRace; the picture catches up later, when the end of the entry
 * animation sends the coins flying and their landing brings in the buttons. From there a close
 * button or a watched advert leads to GoOn, which loads the next scene. isBtnClick and
 * isAd_loading hold back the close buttons while an advert is pending or once leaving has been
 * decided. SettleWithoutView does the paying and leaving alone.
 */
#include "ui/race/SettlementView.h"

#include "data/DataMgr.h"
#include "data/SafeInt.h"
#include "data/ExcelMgr.h"
#include "data/FixedMult.h"
#include "data/MultMgr.h"
#include "frame/GameManager.h"
#include "frame/GameStateData.h"
#include "platform/anim/Animation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "race/Game_SceneCtrl.h"
#include "services/LG_lEVEL.h"
#include "services/SdkMgr.h"
#include "services/SoundMgr.h"
#include "services/Util.h"
#include "ui/StatusBar.h"
#include "ui/UIMgr.h"
#include "ui/race/RaceScreenHelpers.h"

namespace nl {

NL_REGISTER_COMPONENT(SettlementView, "SettlementView",
    .Field("jbs", &SettlementView::jbs)
    .Field("color1", &SettlementView::color1)
    .Field("color2", &SettlementView::color2)
    .Field("color3", &SettlementView::color3)
    .Field("guang_1", &SettlementView::guang_1)
    .Field("guang_2", &SettlementView::guang_2)
    .Field("viewAnim", &SettlementView::viewAnim)
    .Field("rank_txt", &SettlementView::rank_txt)
    .Field("reward_txt", &SettlementView::reward_txt)
    .Field("rewardCoin", &SettlementView::rewardCoin)
    .Field("closeBtn", &SettlementView::closeBtn)
    .Field("closeBtn1", &SettlementView::closeBtn1)
    .Field("advBtn", &SettlementView::advBtn));

namespace {

Player_Data* P() { return RaceScreenHelpers::Player(); }
void Show(const ObjRef<GameObject>& go, bool on) { RaceScreenHelpers::Show(go, on); }
RectTransform* RectOf(const ObjRef<GameObject>& go) { return go ? dynamic_cast<RectTransform*>(&go->transform()) : nullptr; }
void SetState(IngameState s) {
    if (GameManager* gm = GameManager::InstanceIfAny()) gm->currentState = s;
}
void ReportGet(int coins, const char* reason) {
    KVPairItems get;
    get.Set("dollar_get", coins);
    get.Set("reason_get", reason);
    SdkMgr::Instance()->Report("res", &get);
}

}  // namespace

int SettlementView::RewardFor(int place) {
    switch (place) {
        case 1: return 100;
        case 2: return 90;
        case 3: return 80;
        default: return 70;
    }
}

std::string SettlementView::PlaceText(int place) {
    return RaceScreenHelpers::PlaceText(place, 0, 36);
}

// Steps to the next row and, once the table has been finished, draws a random one instead. With 10
// rows, sheet 8 becomes 9; the next step reaches 10, sets isClearance and pulls the sheet back to
// 9. A draw equal to the sheet moves on by one, so a drawn 9 becomes 10 and wraps to 0. An empty
// table leaves the sheet at 0 and skips the draw.
void SettlementView::AdvanceLevelSheet(Player_Data& p, int rows) {
    p.level_sheet = SafeInt::Add(p.level_sheet, 1);
    if (p.level_sheet >= rows) {
        p.isClearance = true;
        p.level_sheet = std::max(0, rows - 1);
    }
    if (p.isClearance && rows > 0) {
        int r = Util::RandomRange(0, rows);
        if (r == p.level_sheet) r += 1;
        if (r >= rows) r = 0;
        p.level_sheet = r;
    }
}

void SettlementView::Awake() {
    // The rest positions are read here, before the slide in OnViewAnimatoinComplete_Event first
    // moves the buttons.
    if (RectTransform* r = RectOf(closeBtn)) closePos_ = r->anchoredPosition();
    if (RectTransform* r = RectOf(advBtn)) advPos_ = r->anchoredPosition();
    auto wire = [](const ObjRef<GameObject>& go, std::function<void()> fn) {
        if (go)
            if (Button* b = go->GetComponent<Button>()) b->onClick.AddListener(std::move(fn));
    };
    wire(closeBtn, [this] { OnClickBUt(); });
    wire(closeBtn1, [this] { OnClickBUt(); });
    wire(advBtn, [this] { OnClickAdv(); });
}

void SettlementView::OnEnable() {
    OpenUI();
    // Kept away until the coins have landed, so the view cannot be closed in the middle of the
    // flight.
    Show(closeBtn, false);
    Show(closeBtn1, false);
    Show(advBtn, false);
}

void SettlementView::OpenUI() {
    SdkMgr::Instance()->ShowInterstitialAd("win");
    if (Animation* a = viewAnim.get()) a->Play("SettlementView_in");
    const int place = GameStateData::rank;
    reward = RewardFor(place);
    // Place 1 uses set 0, place 2 uses set 1, and the third set serves the rest. The same index
    // picks the object in jbs and the colour list, whose entries go to guang_1, guang_2 and the
    // place text in that order.
    const size_t set = place == 1 ? 0 : place == 2 ? 1 : 2;
    for (size_t i = 0; i < jbs.size(); ++i) Show(jbs[i], i == set);
    const std::vector<Color>& colors = set == 0 ? color1 : set == 1 ? color2 : color3;
    if (colors.size() >= 3) {
        if (Image* g = guang_1.get()) g->color = colors[0];
        if (Image* g = guang_2.get()) g->color = colors[1];
        if (Text* t = rank_txt.get()) t->color = colors[2];
    }
    if (Text* t = rank_txt.get()) t->text = PlaceText(place);
    // The ribbon cheers a win and names the other places a finish.
    if (Transform* title = RaceScreenHelpers::FindDeep(transform(), "title"))
        for (FixedMult* label : title->gameObject().GetComponentsInChildren<FixedMult>(true)) {
            label->multiName = place == 1 ? "settle_win" : "settle_finish";
            label->ResetMultilingual();
        }
    RaceScreenHelpers::SetMoney(reward_txt.get(), reward);

    // The reward, the race count and the level step in one commit.
    Player_Data* p = P();
    if (!p) return;
    // The bar counts the coins when they have flown in.
    if (PayRace(reward)) ShowCoins(SafeInt::Sub(p->coin, reward));
}

bool SettlementView::PayRace(int reward) {
    Player_Data* p = P();
    if (!p) return false;
    const int rows = ExcelMgr::soCore ? int(ExcelMgr::soCore->levelExcelData.items.size()) : 1;
    const bool paid = p->PayFinish(GameStateData::level_dz, reward, false, [rows](Player_Data& d) {
        AdvanceLevelSheet(d, rows);
        // Takes one race off the wait before the next nitro offer, once both forced offers are
        // past. It stops at 0, the value on which MainView::OnStartEvent shows the offer.
        if (d.nos_lv1 && d.nos_lv2) d.showNos_ui = std::max(0, d.showNos_ui - 1);
    });
    if (paid) ReportGet(reward, "finish");
    return paid;
}

void SettlementView::SettleWithoutView() {
    PayRace(RewardFor(GameStateData::rank));
    SetState(IngameState::Ingame_RepairStation);
    LG_lEVEL::Report(Level_status::Next);
    GameStateData::gameType1 = 1;
    if (Game_SceneCtrl* ctrl = Game_SceneCtrl::InstanceIfAny()) ctrl->LoadNewScene();
}

void SettlementView::OnAnimationEvent(const AnimationEvent& event) {
    if (event.functionName == "OnViewAnimatoinComplete_Event") OnViewAnimatoinComplete_Event();
}

GameObject* SettlementView::CoinIcon() const {
    Transform* icon = transform().Find("statusBar_1/root/Image");
    if (!icon)
        if (Transform* bar = RaceScreenHelpers::FindDeep(transform(), "statusBar_1")) icon = bar->Find("root/Image");
    return icon ? &icon->gameObject() : nullptr;
}

// The flight's end points are given in this view's own space, so the world position is converted.
// A missing object gives the origin, and the coins still fly.
Vec2 SettlementView::LocalOf(GameObject* go) const {
    if (!go) return Vec2(0);
    const Vec3 local = transform().InverseTransformPoint(go->transform().position());
    return Vec2(local.x, local.y);
}

void SettlementView::ShowCoins(int amount) {
    Transform* bar = RaceScreenHelpers::FindDeep(transform(), "statusBar_1");
    StatusBar* status = bar ? bar->gameObject().GetComponent<StatusBar>() : nullptr;
    if (status) RaceScreenHelpers::SetMoney(status->txt.get(), amount);
}

void SettlementView::OnViewAnimatoinComplete_Event() {
    // The view can be destroyed while the coins are in the air. The callback holds this reference
    // instead of the bare pointer and does nothing once it is empty.
    ObjRef<SettlementView> self(this);
    UIMgr::Instance().FlyAssets(AssetsState::Coin, LocalOf(rewardCoin.get()), LocalOf(CoinIcon()), [self] {
        SettlementView* view = self.get();
        if (!view) return;
        if (const Player_Data* p = P()) view->ShowCoins(p->coin);
        SetState(IngameState::Ingame_RepairStation);
        // The two buttons slide in; they take presses once they stand still.
        for (auto [go, pos] : {std::pair{view->closeBtn, view->closePos_}, std::pair{view->advBtn, view->advPos_}}) {
            RectTransform* r = RectOf(go);
            if (!r) continue;
            Button* button = go->GetComponent<Button>();
            if (button) button->interactable = false;
            r->SetAnchoredPosition(Vec2(pos.x, -1300));
            ObjRef<Button> b(button);
            DOAnchorPosY(*r, pos.y, 0.2f)->SetLink(go.get())->OnComplete([b] {
                if (b) b->interactable = true;
            });
        }
        // Shown after the loop, when both sliding buttons are already at their starting point, so
        // they do not flash up at their rest positions.
        Show(view->closeBtn, true);
        Show(view->closeBtn1, true);
        Show(view->advBtn, true);
    });
}

void SettlementView::GoOn() {
    LG_lEVEL::Report(Level_status::Next);
    GameStateData::gameType1 = 1;
    if (Game_SceneCtrl* ctrl = Game_SceneCtrl::InstanceIfAny()) ctrl->LoadNewScene();
}

void SettlementView::OnClickBUt() {
    // An advert in progress blocks closing, and the first accepted press blocks the ones after it,
    // so GoOn is not run a second time from here.
    if (isAd_loading || isBtnClick) return;
    isBtnClick = true;
    SoundMgr::Instance().PlaySoundFX("011_click");
    GoOn();
}

void SettlementView::OnClickAdv() {
    if (isBtnClick) return;
    SoundMgr::Instance().PlaySoundFX("011_click");
    // Blocks the close buttons until the advert reports back. A result of false clears it, and the
    // player may close the view or try again.
    isAd_loading = true;
    ObjRef<SettlementView> self(this);
    SdkMgr::Instance()->ShowRewardVideoAd(
        [self](bool watched) {
            SettlementView* view = self.get();
            if (!view) return;
            if (!watched) {
                UIMgr::Instance().Toast(MultMgr::GetText("toast_ad_loading"));
                view->isAd_loading = false;
                return;
            }
            // From here the exit is decided: the close buttons stay dead while the bonus coins
            // fly, and GoOn runs when they land.
            view->isBtnClick = true;
            UIMgr::Instance().FlyAssets(AssetsState::Coin, view->LocalOf(view->advBtn.get()), view->LocalOf(view->CoinIcon()), [self] {
                SettlementView* v = self.get();
                if (!v) return;
                if (Player_Data* p = P()) {
                    p->AddCoin(kAdvertBonus, false);
                    v->ShowCoins(p->coin);
                }
                ReportGet(kAdvertBonus, "ad");
                SoundMgr::Instance().PlaySoundFX("012_buy");
                SetState(IngameState::Ingame_RepairStation);
                v->GoOn();
            });
        },
        "finish");
}

}  // namespace nl
