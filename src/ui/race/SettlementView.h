#pragma once
// The result screen of a finished race: the place badge and text in the place's colours, the
// reward for the place, the coin fly-in into the coin bar, and two ways on: the next level at
// once, or a rewarded video worth 250 more coins first.
//
//   place   reward   text                     badge    colours
//   1       100      "1<size=36>st</size>"    jbs[0]   color1
//   2        90      "2<size=36>nd</size>"    jbs[1]   color2
//   3        80      "3<size=36>rd</size>"    jbs[2]   color3
//   other    70      "N<size=36>th</size>"    jbs[2]   color3
//
// The reward, the race count and the level step are saved in one commit as the view opens (a
// kill leaves the record as it was before the finish or after it); the coin bar shows the new
// amount when the fly-in has arrived. After the last row of the level table every further level
// is a random row other than the one just played. Keys and controllers work it through its focus
// scope: NEXT has the focus, the back keys press the close mark (the next level too).

#include <string>
#include <vector>

#include "platform/anim/AnimationEventReceiver.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/ObjRef.h"

namespace nl {

class Animation;
class Image;
class Text;
struct Player_Data;

class SettlementView : public Behaviour, public AnimationEventReceiver {
public:
    static constexpr int kAdvertBonus = 250;

    /// Place badges: [0] place 1, [1] place 2, [2] every other place.
    std::vector<ObjRef<GameObject>> jbs;
    /// Colour sets (glow 1, glow 2, place text) for place 1, place 2 and every other place.
    std::vector<Color> color1, color2, color3;
    ObjRef<Image> guang_1, guang_2;
    /// Plays "SettlementView_in", whose end event calls OnViewAnimatoinComplete_Event.
    ObjRef<Animation> viewAnim;
    ObjRef<Text> rank_txt, reward_txt;
    /// Where the paid coins fly from.
    ObjRef<GameObject> rewardCoin;
    ObjRef<GameObject> closeBtn, closeBtn1, advBtn;
    /// The coins of this result.
    int reward = 0;
    /// A way on was chosen.
    bool isBtnClick = false;
    /// An advert was asked for and has not said yes.
    bool isAd_loading = false;

    /// Coins for a finishing place.
    static int RewardFor(int place);
    /// The place text ("1<size=36>st</size>", ...).
    static std::string PlaceText(int place);
    /// The saved level step: level_sheet + 1, then the table's wrap (`rows` rows).
    static void AdvanceLevelSheet(Player_Data& p, int rows);
    /// Pays the finished race's `reward` once, with the level step, in one commit (as the view
    /// does when it opens); true when it paid.
    static bool PayRace(int reward);
    /// For a race scene without this view: pays the place's reward and goes on to the repair
    /// station, as the view's next-level button would.
    static void SettleWithoutView();

    /// Interstitial, intro, place and reward, the paid progress step.
    void OpenUI();
    /// The intro ended: the coins fly in, then the ways on show.
    void OnViewAnimatoinComplete_Event();
    /// Next level.
    void OnClickBUt();
    /// The advert bonus.
    void OnClickAdv();

    void Awake() override;
    void OnEnable() override;
    void OnAnimationEvent(const AnimationEvent& event) override;

private:
    Vec2 LocalOf(GameObject* go) const;
    GameObject* CoinIcon() const;
    void ShowCoins(int amount);
    void GoOn();
    Vec2 closePos_{0}, advPos_{0};
};
NL_COMPONENT_ANCHOR(SettlementView);

}  // namespace nl
