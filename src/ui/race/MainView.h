#pragma once
// The race scene's main view: the menu before the race (level caption, nitro stock, the garage
// button with its lock, settings, the start hint over a full-screen touch area) and the race
// display once it runs (progress slider with the player's marker, place, speed, nitro button).
// The press that would start a race first decides whether the nitro offer shows:
//
//   showNosType 2                         start (S)
//   showNosType 1                         show the offer (B)
//   showNosType 0, rc_is_nos[0] != 1      S
//     both forced offers passed:          showNos_ui -1 -> draw (D), save, S;  > 0 -> S;  0 -> D, offer (O)
//     else level + 1 == rc_is_nos[1] and nos_lv1 clear -> set it, O
//          level + 1 == rc_is_nos[2] and nos_lv2 clear -> set it, O;  else S
//   D: showNos_ui = rc_is_nos[3] or [4], even odds.  O: save, U_Nos.Init, showNosType 1, B.
//   B: ShowNos, showNos_btn set (saved), showNosType 2; the race does not start on this press.
//
// With the SDK's log switch on, the test controls show: finish the race, +1000 coins, test
// adverts, and a switch that shows or hides them.

#include <string>
#include <vector>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/ObjRef.h"
#include "platform/input/PointerEvent.h"
#include "race/NitroCountDisplay.h"
#include "race/UIEventSystems.h"

namespace nl {

class FocusScope;
class Slider;
class Text;

class MainView : public Behaviour, public NitroCountDisplay {
public:
    /// The full-screen touch area; a press on it is the start request.
    ObjRef<UIEventSystems> imgDrag;
    /// Shown in the menu, hidden in the race.
    std::vector<ObjRef<GameObject>> disableOnGame;
    /// Hidden in the menu, shown in the race.
    std::vector<ObjRef<GameObject>> enableOnGame;
    ObjRef<Slider> levelSlider;
    ObjRef<Text> leveltxt, kmtxt, postxt, nitrogen_txt;
    /// The in-race nitro button.
    ObjRef<GameObject> nitrogenBtn;
    /// Test controls (shown only with the SDK's log switch on).
    ObjRef<GameObject> tongguan, addCoin, noAd, hideBtn, kongzhi, jumpLvBtn, jumpView;
    /// The test controls' show flag.
    bool testShow = false;
    /// 0 not decided, 1 offer prepared, 2 offer done (the next press starts the race).
    int showNosType = 0;

    /// Music, level caption, banner, menu form. Run once when the view starts.
    void OpenUI();
    /// The menu form.
    void InitMain();
    /// The touch area was pressed.
    void OnStartEvent(const PointerEvent& eventData);
    void KMH_Event(int value);
    void LevelProgress_Event(float v, int _rank);
    void OnUpdateLevelTxtEvent();
    /// The nitro stock text.
    void PlayerNitrogenEvent() override;
    /// The view's buttons, by name; always plays "011_click" first.
    void OnClickBUt(const std::string& btnName);

    /// The race display's place text for a place ("<size=60>1</size>st", ...).
    static std::string PlaceText(int place);
    /// Step D: draws showNos_ui from rc_is_nos[3] / [4].
    static void DrawShowNosUi();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    void StartRace();   // step S
    void PrepareOffer();  // step O
    void ShowOffer();   // step B
    void SetTestControls();
    bool KeyStart() const;
    ObjRef<GameObject> startHint_;  // "TAP TO START", hidden while the nitro offer is up
    ObjRef<FocusScope> menuScope_;  // the menu's keys and controller focus
};
NL_COMPONENT_ANCHOR(MainView);

}  // namespace nl
