/*
 * Runs the race scene's menu and its in-race display, and stands between a start request and the
 * race itself. Touch, the start plate and the W key lead into OnStartEvent, which either reaches
 * StartRace or puts the nitro offer in front and leaves the start to a later press. showNosType
 * carries that decision between presses, while the offer flags and count live in the player's
 * record and are saved. Awake wires the buttons, Start puts up the menu, and speed and progress
 * arrive as MPI events while the view is enabled.
 */
#include "ui/race/MainView.h"

#include "data/DataMgr.h"
#include "data/SafeInt.h"
#include "frame/GameManager.h"
#include "frame/GameStateData.h"
#include "data/MultMgr.h"
#include "frame/MPI.h"
#include "frame/M_Operation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusScope.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFocus.h"
#include "race/Game_SceneCtrl.h"
#include "race/RacePause.h"
#include "sdk/NimboSdk.h"
#include "services/Debugger.h"
#include "services/SdkMgr.h"
#include "services/SoundMgr.h"
#include "services/Util.h"
#include "ui/SettingView.h"
#include "ui/UIMgr.h"
#include "ui/race/RaceScreenHelpers.h"
#include "ui/race/U_Nos.h"

namespace nl {

NL_REGISTER_COMPONENT(MainView, "MainView",
    .Field("imgDrag", &MainView::imgDrag)
    .Field("disableOnGame", &MainView::disableOnGame)
    .Field("enableOnGame", &MainView::enableOnGame)
    .Field("levelSlider", &MainView::levelSlider)
    .Field("leveltxt", &MainView::leveltxt)
    .Field("kmtxt", &MainView::kmtxt)
    .Field("postxt", &MainView::postxt)
    .Field("nitrogen_txt", &MainView::nitrogen_txt)
    .Field("nitrogenBtn", &MainView::nitrogenBtn)
    .Field("tongguan", &MainView::tongguan)
    .Field("addCoin", &MainView::addCoin)
    .Field("noAd", &MainView::noAd)
    .Field("hideBtn", &MainView::hideBtn)
    .Field("kongzhi", &MainView::kongzhi)
    .Field("jumpLvBtn", &MainView::jumpLvBtn)
    .Field("jumpView", &MainView::jumpView));

namespace {

Player_Data* P() { return RaceScreenHelpers::Player(); }
IngameState State() { return RaceScreenHelpers::State(); }
void Show(const ObjRef<GameObject>& go, bool on) { RaceScreenHelpers::Show(go, on); }
void SavePlayer() { DataMgr::Instance().SaveData(DataMgr::kPlayer); }
void OnClick(const ObjRef<GameObject>& go, std::function<void()> fn) {
    if (!go) return;
    if (Button* b = go->GetComponent<Button>()) b->onClick.AddListener(std::move(fn));
}
/// rc_is_nos, five entries (short or missing entries read as 0).
int Nos(size_t i) {
    const auto& v = M_Operation::Instance().configs.rc_is_nos;
    return i < v.size() ? v[i] : 0;
}

}  // namespace

// With a pattern such as "{0}st", place 1 gives a size tag of 120 around the 1 and a bare "st",
// because a size of 0 adds no tag.
std::string MainView::PlaceText(int place) {
    return RaceScreenHelpers::PlaceText(place, 120, 0);  // a big number, the word at the label's size
}

// The value drawn is a wait before the next offer: OnStartEvent starts the race at once while it
// is above 0, and SettlementView::PayRace lowers it by one. With rc_is_nos {1, 3, 6, 2, 4} it
// becomes 2 or 4. Saving is left to the callers.
void MainView::DrawShowNosUi() {
    if (Player_Data* p = P()) p->showNos_ui = Util::RandomRange(0, 2) == 0 ? Nos(3) : Nos(4);
}

void MainView::Awake() {
    // Test controls: the level-jump panel, and the rest under the SDK's log switch.
    const bool logMode = Nimbo::NimboSdk::LOG_MODE.load();
    ObjRef<GameObject> view = jumpView;
    OnClick(jumpLvBtn, [view] { Show(view, true); });
    if (logMode) {
        OnClick(tongguan, [] {
            if (State() == IngameState::Ingame_Playing)
                if (Game_SceneCtrl* c = Game_SceneCtrl::InstanceIfAny()) c->GameEnd();
        });
        OnClick(addCoin, [] {
            if (Player_Data* p = P()) p->AddCoin(1000, false);
        });
        OnClick(noAd, [] { SdkMgr::Instance()->SetAdvert(Ad_Type::TestAd); });
        OnClick(hideBtn, [this] {
            testShow = !testShow;
            SetTestControls();
        });
        for (auto* go : {&tongguan, &addCoin, &noAd, &hideBtn, &kongzhi}) Show(*go, true);
    }
    Show(jumpLvBtn, logMode);
    // Both are looked up by object name. startHint_ has to be set before the loop below, which
    // compares each button with it to choose the handler.
    if (Transform* hint = RaceScreenHelpers::FindDeep(transform(), "startHint")) startHint_ = &hint->gameObject();
    if (Transform* menu = RaceScreenHelpers::FindDeep(transform(), "menu")) menuScope_ = menu->gameObject().GetComponent<FocusScope>();
    // Every other button reports its name.
    for (Button* b : GetComponentsInChildren<Button>(true)) {
        GameObject* go = &b->gameObject();
        if (go == tongguan.get() || go == addCoin.get() || go == noAd.get() || go == hideBtn.get() ||
            go == jumpLvBtn.get())
            continue;
        const std::string name = go->name();
        // The start plate is the menu's default focus: keys and controllers start with it.
        if (go == startHint_.get())
            b->onClick.AddListener([this] { OnStartEvent(PointerEvent{}); });
        else
            b->onClick.AddListener([this, name] { OnClickBUt(name); });
    }
}

void MainView::SetTestControls() {
    for (auto* go : {&tongguan, &addCoin, &noAd, &kongzhi}) Show(*go, testShow);
}

// The handlers last as long as the view is enabled. OnDisable has to undo each one with the same
// event name, argument types and method, or a disabled view would go on being called.
void MainView::OnEnable() {
    if (imgDrag) imgDrag->RegisterPointerDownHandler(UIEventSystemsState::PointerDown, {this, &MainView::OnStartEvent});
    MPI::Instance().AddEventListener<int>("KMH_Event", this, &MainView::KMH_Event);
    MPI::Instance().AddEventListener<float, int>("LevelProgress_Event", this, &MainView::LevelProgress_Event);
    MPI::Instance().AddEventListener<>("UpdateLevelTxt_Event", this, &MainView::OnUpdateLevelTxtEvent);
}

void MainView::OnDisable() {
    if (imgDrag) imgDrag->UnregisterPointerDownHandler(UIEventSystemsState::PointerDown, {this, &MainView::OnStartEvent});
    MPI::Instance().RemoveEventListener<int>("KMH_Event", this, &MainView::KMH_Event);
    MPI::Instance().RemoveEventListener<float, int>("LevelProgress_Event", this, &MainView::LevelProgress_Event);
    MPI::Instance().RemoveEventListener<>("UpdateLevelTxt_Event", this, &MainView::OnUpdateLevelTxtEvent);
}

void MainView::Start() { OpenUI(); }

void MainView::OpenUI() {
    SoundMgr::Instance().PlayBGMusic("001_upgrade_bg");
    // The caption is one above the stored level, so a stored 4 shows as 5; OnStartEvent adds the
    // same 1 before it compares with rc_is_nos.
    if (Player_Data* p = P()) RaceScreenHelpers::Set(leveltxt.get(), RaceScreenHelpers::Format("main_level", std::to_string(SafeInt::Add(p->level, 1))));
    SdkMgr::Instance()->SHowBanner();
    InitMain();
}

void MainView::InitMain() {
    for (auto& go : disableOnGame) Show(go, true);
    for (auto& go : enableOnGame) Show(go, false);
    if (imgDrag) imgDrag->gameObject().SetActive(true);
    PlayerNitrogenEvent();
    Transform* garage = RaceScreenHelpers::FindDeep(transform(), "garageBtn");
    if (!garage) return;
    const Common_Data* common = DataMgr::Instance().commonData.get();
    if (common && common->unlock_3) {
        if (Transform* image = garage->Find("Image"))
            if (Image* img = image->gameObject().GetComponent<Image>()) img->color = Color(1, 1, 1, 1);
        if (Transform* label = garage->Find("Text"))
            RaceScreenHelpers::Set(label->gameObject().GetComponent<Text>(), MultMgr::GetText("main_garage"));
        if (Transform* lock = garage->Find("suo")) lock->gameObject().SetActive(false);
        garage->gameObject().SetActive(true);
    } else {
        garage->gameObject().SetActive(false);
    }
}

void MainView::OnUpdateLevelTxtEvent() {
    if (Player_Data* p = P()) RaceScreenHelpers::Set(leveltxt.get(), RaceScreenHelpers::Format("main_level", std::to_string(SafeInt::Add(p->level, 1))));
    // Gets through only while a race is running, as LevelProgress_Event drops the call in other
    // states. 6 is also the place StartRace writes.
    LevelProgress_Event(0, 6);
}

void MainView::LevelProgress_Event(float v, int _rank) {
    if (State() != IngameState::Ingame_Playing) return;
    if (Slider* s = levelSlider.get()) s->SetValue(v);
    if (Text* t = postxt.get()) t->text = PlaceText(_rank);
}

void MainView::KMH_Event(int value) {
    if (State() != IngameState::Ingame_Playing) return;
    if (Text* t = kmtxt.get()) t->text = std::to_string(value);
}

void MainView::PlayerNitrogenEvent() {
    if (Player_Data* p = P())
        if (Text* t = nitrogen_txt.get()) t->text = std::to_string(p->nitrogen);
}

// The ready flag and the Ingame_None state keep a press from doing anything too early or once a
// race has begun. With rc_is_nos {1, 3, 6, 2, 4}, a stored level of 2 and nos_lv1 clear, 2 + 1
// equals 3: this press sets the flag and shows the offer, which leaves showNosType at 2, and the
// next press starts the race.
void MainView::OnStartEvent(const PointerEvent&) {
    Game_SceneCtrl* ctrl = Game_SceneCtrl::InstanceIfAny();
    if (!ctrl || !ctrl->isReady || State() != IngameState::Ingame_None) return;
    Player_Data* p = P();
    if (!p) return;
    switch (showNosType) {
        case 2: StartRace(); return;
        case 1: ShowOffer(); return;
        default: break;
    }
    if (Nos(0) != 1) return StartRace();
    if (p->nos_lv1 && p->nos_lv2) {
        if (p->showNos_ui == -1) {
            // StartRace has no save of its own, so the drawn count is saved before it is called.
            DrawShowNosUi();
            SavePlayer();
            return StartRace();
        }
        // Still waiting: a drawn 2 has to be lowered at two finishes before it is 0 and the offer
        // returns.
        if (p->showNos_ui > 0) return StartRace();
        // Drawn before PrepareOffer so that its save also stores the new count.
        DrawShowNosUi();
        return PrepareOffer();
    }
    if (SafeInt::Add(p->level, 1) == Nos(1) && !p->nos_lv1) {
        // Set before PrepareOffer, whose save makes the flag last; the flag keeps the same level
        // from forcing the offer again.
        p->nos_lv1 = true;
        return PrepareOffer();
    }
    if (SafeInt::Add(p->level, 1) == Nos(2) && !p->nos_lv2) {
        p->nos_lv2 = true;
        return PrepareOffer();
    }
    StartRace();
}

void MainView::PrepareOffer() {
    SavePlayer();
    if (Game_SceneCtrl* ctrl = Game_SceneCtrl::InstanceIfAny())
        if (ctrl->u_Nos)
            if (U_Nos* nos = ctrl->u_Nos->GetComponent<U_Nos>()) nos->Init();
    showNosType = 1;
    ShowOffer();
}

void MainView::ShowOffer() {
    if (Game_SceneCtrl* ctrl = Game_SceneCtrl::InstanceIfAny()) ctrl->ShowNos();
    // Saved when the flag first changes, not at each offer. StartRace reads it to decide whether
    // the nitro button appears in the race.
    if (Player_Data* p = P(); p && !p->showNos_btn) {
        p->showNos_btn = true;
        SavePlayer();
    }
    showNosType = 2;
}

void MainView::StartRace() {
    // The level's own music when the audio table has it (every theme has a track), else the
    // race music all levels share.
    const Game_SceneCtrl* scene = Game_SceneCtrl::InstanceIfAny();
    const std::string music = scene ? scene->RaceMusic() : std::string("000_game_bg");
    SoundMgr& sounds = SoundMgr::Instance();
    sounds.PlayBGMusic(sounds.audioConfig().Find(music) ? music : std::string("000_game_bg"));
    ZOZ::Debugger::Log("开始游戏");
    for (auto& go : disableOnGame) Show(go, false);
    // Written straight to the widgets, because the event handlers ignore calls until the state is
    // Ingame_Playing.
    if (Slider* s = levelSlider.get()) s->SetValue(0);
    if (Text* t = kmtxt.get()) t->text = "0";
    if (Text* t = postxt.get()) t->text = PlaceText(6);
    for (auto& go : enableOnGame) Show(go, true);
    const Player_Data* p = P();
    // Comes after the loop so that it has the last word if the button is also in enableOnGame.
    Show(nitrogenBtn, p && p->showNos_btn);
    if (Game_SceneCtrl* ctrl = Game_SceneCtrl::InstanceIfAny()) ctrl->GameStart();
    SoundMgr::Instance().PlaySoundFX("011_click");
}

void MainView::OnClickBUt(const std::string& btnName) {
    SoundMgr::Instance().PlaySoundFX("011_click");
    Game_SceneCtrl* ctrl = Game_SceneCtrl::InstanceIfAny();
    if (btnName == "garageBtn") {
        GameManager* gm = GameManager::InstanceIfAny();
        // The state doubles as a latch: it is changed before the scene load, so a second press
        // returns here and does not load again.
        if (!gm || gm->currentState == IngameState::Ingame_RepairStation) return;
        gm->currentState = IngameState::Ingame_RepairStation;
        GameStateData::gameType1 = -1;
        if (ctrl) ctrl->LoadNewScene();
    } else if (btnName == "nitrogenBtn") {
        if (!ctrl || !ctrl->IsSetUpPlayerNos()) return;
        Player_Data* p = P();
        if (!p) return;
        // An empty stock brings up the offer and ends here, so this button cannot take the count
        // below 0.
        if (p->nitrogen <= 0) {
            if (ctrl->u_Nos)
                if (U_Nos* nos = ctrl->u_Nos->GetComponent<U_Nos>()) nos->Init();
            ctrl->ShowNos();
            return;
        }
        p->nitrogen -= 1;
        // The stock is lowered and saved before the event goes out, so a listener that reads the
        // record finds the new count.
        SavePlayer();
        MPI::Instance().DisPatch("Nitrogen_Event");
        PlayerNitrogenEvent();
        SoundMgr::Instance().PlaySoundFX("017_nos");
    } else if (btnName == "resetBtn") {
        MPI::Instance().DisPatch("ResetSave_Event");
    } else if (btnName == "settingBtn") {
        UIMgr::Instance().OpenUI<SettingView>(nullptr, UI_Node_Layer::Top);
    }
    // "storeBtn", "passsportBtn", "taskBtn", "challengeBtn": the click sound only.
}

bool MainView::KeyStart() const {
    // Return, Space and a controller's A press the focused button of the menu (the start plate
    // unless the player moved the focus); W, the throttle key, starts from any of them.
    if (!Input::GetKeyDown(KeyCode::W)) return false;
    // With no scope open the key is accepted. It is refused when a scope other than the menu's is
    // on top, which includes any open scope if the menu's was not found.
    const FocusScope* top = UiFocus::topScope();
    return !top || top == menuScope_.get();
}

void MainView::Update() {
    // "=TEST=" on the space key is a developer's check: it shows with the SDK's log switch only.
    if (Nimbo::NimboSdk::LOG_MODE.load() && Input::GetKeyDown(KeyCode::Space)) UIMgr::Instance().Toast("=TEST=");
    // W presses the start area like a finger (not while the nitro offer or the pause menu is up).
    const Game_SceneCtrl* ctrl = Game_SceneCtrl::InstanceIfAny();
    const bool offerOpen = ctrl && ctrl->u_Nos && ctrl->u_Nos->activeInHierarchy();
    // The start hint waits while the nitro offer is up.
    if (GameObject* hint = startHint_.get(); hint && hint->activeSelf() == offerOpen) hint->SetActive(!offerOpen);
    if (State() != IngameState::Ingame_None || RacePause::BlocksInput() || !KeyStart() || offerOpen) return;
    OnStartEvent(PointerEvent{});
}

}  // namespace nl
