/*
 * Stops the game's time for a nitro offer and turns one button press into charges, a purchase or a
 * plain exit. Awake finds the buttons, OnEnable hooks their handlers, and Init picks the free or
 * the paid set of buttons. A handler that ends the offer goes through Close, which switches the
 * object off before it tells the race controller; OnDisable then unhooks the handlers and lets
 * time run again.
 */
#include "ui/race/U_Nos.h"

#include "data/DataMgr.h"
#include "data/MultMgr.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "race/Game_SceneCtrl.h"
#include "services/LG_lEVEL.h"
#include "services/SdkMgr.h"
#include "ui/UIMgr.h"
#include "ui/race/RaceScreenHelpers.h"

namespace nl {

NL_REGISTER_COMPONENT(U_Nos, "U_Nos",
    .Field("closeBtn", &U_Nos::closeBtn)
    .Field("advBtn", &U_Nos::advBtn)
    .Field("btn2", &U_Nos::btn2)
    .Field("btn1", &U_Nos::btn1));

namespace {

Player_Data* P() { return RaceScreenHelpers::Player(); }
void Show(const ObjRef<GameObject>& go, bool on) { RaceScreenHelpers::Show(go, on); }
// Gives null both for an unset reference and for an object without a Button; OnEnable and
// OnDisable skip such a slot.
Button* ButtonOf(const ObjRef<GameObject>& go) { return go ? go->GetComponent<Button>() : nullptr; }

}  // namespace

void U_Nos::Awake() {
    closeBtn_btn = ButtonOf(closeBtn);
    advBtn_btn = ButtonOf(advBtn);
    btn2_btn = ButtonOf(btn2);
    btn1_btn = ButtonOf(btn1);
}

void U_Nos::OnEnable() {
    Time::SetTimeScale(0);
    if (Button* b = closeBtn_btn.get()) listeners_[0] = b->onClick.AddListener([this] { OnClickClose(); });
    if (Button* b = advBtn_btn.get()) listeners_[1] = b->onClick.AddListener([this] { OnAdvBtn(); });
    if (Button* b = btn2_btn.get()) listeners_[2] = b->onClick.AddListener([this] { OnBtn2(); });
    if (Button* b = btn1_btn.get()) listeners_[3] = b->onClick.AddListener([this] { OnBtn1(); });
}

// The slots of listeners_ must pair with the same buttons as in OnEnable. Time goes back to scale
// 1, whatever the scale was before the popup opened.
void U_Nos::OnDisable() {
    if (Button* b = closeBtn_btn.get()) b->onClick.RemoveListener(listeners_[0]);
    if (Button* b = advBtn_btn.get()) b->onClick.RemoveListener(listeners_[1]);
    if (Button* b = btn2_btn.get()) b->onClick.RemoveListener(listeners_[2]);
    if (Button* b = btn1_btn.get()) b->onClick.RemoveListener(listeners_[3]);
    Time::SetTimeScale(1);
}

// Showing the free form already uses it up: firstUpGame is cleared here, not in OnBtn1, so the
// next Init gives the paid form unless the flag is set again.
void U_Nos::Init() {
    DataMgr& data = DataMgr::Instance();
    const bool free = data.firstUpGame;
    if (free) data.firstUpGame = false;
    LG_lEVEL::Report("nos", free ? "free_unos" : "unos");
    Show(btn1, free);
    Show(advBtn, !free);
    Show(btn2, !free);
    Show(closeBtn, !free);
}

void U_Nos::Close() {
    gameObject().SetActive(false);
    if (Game_SceneCtrl* ctrl = Game_SceneCtrl::InstanceIfAny()) ctrl->HideNos();
}

void U_Nos::OnBtn1() {
    Player_Data* p = P();
    if (!p) return;
    p->AddNitrogen(kFreeCharges);
    DataMgr::Instance().SaveData(DataMgr::kPlayer);
    Close();
    LG_lEVEL::Report("nos", "free_get");
}

void U_Nos::OnBtn2() {
    Player_Data* p = P();
    if (!p) return;
    // Exactly 200 coins are enough; with 199 the popup stays open after the toast, so the player
    // can still choose the advert.
    if (p->coin < kPrice) {
        UIMgr::Instance().Toast(MultMgr::GetText("toast_no_coin"));
        return;
    }
    {
        // The charges and the price are one change of the record.
        DataMgr::SaveGroup group;
        p->AddNitrogen(kBoughtCharges);
        p->CutCoin(kPrice);
    }
    KVPairItems spend;
    spend.Set("dollar_spend", kPrice);
    spend.Set("reason_spend", "nos");
    SdkMgr::Instance()->Report("res", &spend);
    LG_lEVEL::Report("nos", "nos_cash");
    Close();
}

void U_Nos::OnAdvBtn() {
    // The advert answers later, when the popup may be gone, so the callback holds an ObjRef and
    // checks it instead of capturing this.
    ObjRef<U_Nos> self(this);
    SdkMgr::Instance()->ShowRewardVideoAd(
        [self](bool watched) {
            U_Nos* view = self.get();
            if (!view) return;
            if (!watched) {
                UIMgr::Instance().Toast(MultMgr::GetText("toast_ad_failed"));
                return;
            }
            LG_lEVEL::Report("nos", "nos_ad");
            if (Player_Data* p = P()) {
                p->AddNitrogen(kAdvertCharges);
                DataMgr::Instance().SaveData(DataMgr::kPlayer);
            }
            view->Close();
        },
        "try");
}

void U_Nos::OnClickClose() {
    LG_lEVEL::Report("nos", "clos");
    Close();
}

}  // namespace nl
