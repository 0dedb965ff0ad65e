/*
 * Keeps an on-screen amount in step with the player data. The bus event says only which currency
 * changed and by how much; the total is read from DataMgr, so the data must be updated before the
 * event is posted. The text is then either written at once or rolled up by a tween, and each new
 * update kills the running tween first so that two never write the same text.
 */
#include "ui/StatusBar.h"

#include <cmath>
#include <string>

#include "data/DataMgr.h"
#include "data/ExcelMgr.h"
#include "frame/GameManager.h"
#include "frame/MPI.h"
#include "platform/core/GameObject.h"
#include "platform/device/DeviceInfo.h"
#include "platform/tween/DOTween.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace nl {

NL_REGISTER_COMPONENT(StatusBar, "StatusBar",
    .Field("assetsState", &StatusBar::assetsState)
    .Field("txt", &StatusBar::txt)
    .Field("icon", &StatusBar::icon));

namespace {

// Gives 0 while there is no player data, so a bar can be drawn before it is loaded.
int Amount(AssetsState state) {
    const Player_Data* p = DataMgr::Instance().playerData.get();
    if (!p) return 0;
    switch (state) {
        case AssetsState::Gem: return p->gem;
        case AssetsState::Coin: return p->coin;
        case AssetsState::Nitrogen: return p->nitrogen;
        case AssetsState::Shield: return p->shield;
        case AssetsState::None: break;
    }
    return 0;
}

}  // namespace

// The event subscription lasts until OnDestroy, so disabling the bar does not remove it. The notch
// shift is added to the current position; running it twice would move the bar twice.
void StatusBar::Awake() {
    if (transform().childCount() > 0) root = transform().GetChild(0)->gameObject().GetComponent<Button>();
    MPI::Instance().AddEventListener<float, bool, AssetsState>("updateAsset_Event", this, &StatusBar::UpdateStatus);
    if (Button* b = root.get()) {
        clickListener_ = b->onClick.AddListener([this] { OnClick(); });
        b->navigable = false;  // the bar only shows the amount: keys pass it by
    }
    // A notched screen (its safe area does not start at the bottom edge): move by the top offset.
    if (DeviceInfo::SafeArea().y > 0)
        if (auto* rt = dynamic_cast<RectTransform*>(&transform()))
            rt->SetAnchoredPosition(rt->anchoredPosition() + Vec2(0, rt->offsetMax().y));
}

void StatusBar::Start() {
    UpdateStatus(0, false, assetsState);
    // The targets are shared statics: if two bars show the same currency, the one that starts last
    // receives the icons.
    if (assetsState == AssetsState::Gem) GameManager::gemTr = ObjRef<Transform>(icon.get());
    if (assetsState == AssetsState::Coin) GameManager::coinTr = ObjRef<Transform>(icon.get());
}

void StatusBar::UpdateStatus(float addNum, bool isDynamic, AssetsState state) {
    if (state != assetsState) return;
    if (assetsState == AssetsState::Gem && isDynamic) {
        DigitalScrolling(float(Amount(AssetsState::Gem)), addNum);
        return;
    }
    // A roll still under way would overwrite the text on its next tick.
    if (rolling_) rolling_->Kill();
    if (Text* t = txt.get()) t->text = std::to_string(Amount(assetsState));
}

void StatusBar::DigitalScrolling(float allNum, float addNum) {
    if (rolling_) rolling_->Kill();
    const float seconds = ExcelMgr::soCore ? ExcelMgr::soCore->comConstant.digitalGrowthTime : ComConstant{}.digitalGrowthTime;
    ObjRef<Text> text = txt;
    // With 150 gems after a gain of 50 the text runs from 100 to 150. The absolute value keeps the
    // start from being negative: a total of 30 with a gain of 50 starts at 20. The callback holds
    // its own reference to the text and checks it at each tick.
    rolling_ = DOTween::Float(std::fabs(allNum - addNum), allNum, seconds, [text](float v) {
                   if (Text* t = text.get()) t->text = std::to_string(static_cast<long long>(std::lround(v)));
               })
                   ->SetUpdate(true)
                   ->SetLink(&gameObject());
}

// The click listener captures `this`, so it has to go before the bar does.
void StatusBar::OnDestroy() {
    if (Button* b = root.get()) b->onClick.RemoveListener(clickListener_);
    MPI::Instance().RemoveEventListener<float, bool, AssetsState>("updateAsset_Event", this, &StatusBar::UpdateStatus);
    if (rolling_) rolling_->Kill();
}

}  // namespace nl
