#pragma once
// A currency bar: shows the player's amount of one currency and follows "updateAsset_Event".
// Gem gains with the animate flag count up over `digitalGrowthTime` seconds; every other change
// (and every coin, nitro or shield change) shows the new amount at once. The gem and coin bars
// are the targets of the reward fly-ins (GameManager::gemTr / coinTr).

#include "data/AssetsState.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/ObjRef.h"
#include "platform/tween/Tween.h"

namespace nl {

class Button;
class RectTransform;
class Text;

class StatusBar : public Behaviour {
public:
    /// The currency shown (set per bar in the asset).
    AssetsState assetsState = AssetsState::Gem;
    /// The amount text.
    ObjRef<Text> txt;
    /// The currency icon (where reward icons fly to).
    ObjRef<RectTransform> icon;
    /// The first child, a button.
    ObjRef<Button> root;

    /// Listener of "updateAsset_Event": (amount, animate, currency).
    void UpdateStatus(float addNum, bool isDynamic, AssetsState assetsState);
    /// Counts the text from |allNum − addNum| up to allNum on unscaled time.
    void DigitalScrolling(float allNum, float addNum);
    /// The bar's button: nothing yet.
    void OnClick() {}

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    int clickListener_ = 0;
    TweenPtr rolling_;
};
NL_COMPONENT_ANCHOR(StatusBar);

}  // namespace nl
