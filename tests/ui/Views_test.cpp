// The settings view and the reward popup, loaded from the game's content.

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "frame/GameManager.h"
#include "platform/audio/Vibration.h"
#include "data/MultMgr.h"
#include "platform/core/GameObject.h"
#include "platform/prefs/PrefStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/FlyInAsset.h"
#include "ui/Pop1.h"
#include "ui/SettingView.h"

namespace nl {
namespace {

// Presses the buttons of the real settings view and reward popup and checks what follows in the
// switches, the saved language, the gem count and the view registry. Open waits for a view to load
// and for its pop to end, and the tests then drive it through its components while the harness
// runs time forward. The tables of presses are sequences: each row starts from the state the row
// before left behind. Where a view is expected to close, an ObjRef is taken first, because the raw
// pointer must not be used once the view is released.
class ViewsTest : public test::UiFixture {
protected:
    template <class T>
    T* Open() {
        T* view = nullptr;
        UIMgr::Instance().OpenUI<T>([&](T* v) { view = v; });
        EXPECT_TRUE(WaitFor([&] { return view != nullptr; }));
        h.RunFor(0.3f);  // the pop
        return view;
    }
    // Relies on the order of the toggle's children in the content: the "on" picture is child 0 and
    // the "off" picture child 1. Exactly one should be active, which is why the tests look at
    // both.
    static bool On(const ObjRef<GameObject>& toggle) { return toggle->transform().GetChild(0)->gameObject().activeSelf(); }
    static bool Off(const ObjRef<GameObject>& toggle) { return toggle->transform().GetChild(1)->gameObject().activeSelf(); }
};

TEST_F(ViewsTest, SettingsSwitchMusicSoundAndVibration) {
    SettingView* view = Open<SettingView>();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->musicBtn && view->soundBtn && view->shockBtn && view->music && view->sound);
    ASSERT_TRUE(view->root);
    EXPECT_TRUE(On(view->musicBtn) && !Off(view->musicBtn));
    EXPECT_TRUE(On(view->soundBtn) && On(view->shockBtn));

    struct Press {
        const char* button;
        int music, sound, vibrate;  // switches after the press
    };
    // The rows build on each other from all three switches on, so moving one changes what the
    // later ones must expect.
    const Press presses[] = {
        {"musicBtn", 0, 1, 1},  // music off (the track pauses)
        {"musicBtn", 1, 1, 1},  // and on again (the same track resumes)
        {"soundBtn", 1, 0, 1},
        {"shockBtn", 1, 0, 0},  // vibration off: the confirmation is not felt
        {"shockBtn", 1, 0, 1},  // on: it is
        {"soundBtn", 1, 1, 1},
    };
    for (const Press& p : presses) {
        // The counter keeps running, so only the difference across the press matters: 1 when
        // vibration was just turned on, 0 when it was turned off, which is the same number as
        // p.vibrate.
        const int felt = Vibration::requestCount();
        view->GetUIComponent<Button>(p.button)->Press();
        EXPECT_EQ(SoundMgr::music_on, p.music) << p.button;
        EXPECT_EQ(SoundMgr::sound_on, p.sound) << p.button;
        EXPECT_EQ(SoundMgr::vibrate_on, p.vibrate) << p.button;
        if (std::string(p.button) == "shockBtn") {
            EXPECT_EQ(Vibration::requestCount() - felt, p.vibrate) << p.button;
        }
        EXPECT_EQ(On(view->musicBtn), p.music == 1);
        EXPECT_EQ(Off(view->musicBtn), p.music == 0);
        EXPECT_EQ(On(view->soundBtn), p.sound == 1);
        EXPECT_EQ(On(view->shockBtn), p.vibrate == 1);
        EXPECT_EQ(Off(view->shockBtn), p.vibrate == 0);
        EXPECT_EQ(view->music->spriteName, p.music ? view->music_on_spr : view->music_off_spr);
        EXPECT_EQ(view->sound->spriteName, p.sound ? view->sound_on_spr : view->sound_off_spr);
    }

    ObjRef<SettingView> ref(view);
    view->GetUIComponent<Button>("closeBtn")->Press();
    h.RunFor(0.3f);  // the close pop, then unregistered and released
    EXPECT_EQ(UIMgr::Instance().GetUI<SettingView>(), nullptr);
    EXPECT_FALSE(ref);
}

TEST_F(ViewsTest, TheLanguageButtonStepsThroughTheCodesAndTheChoiceIsKept) {
    // Removes a choice saved earlier, so the value read back below can only come from this test's
    // presses.
    PrefStore::DeleteKey(MultMgr::kLanguageKey);
    SettingView* view = Open<SettingView>();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->languageTxt);
    EXPECT_EQ(view->languageTxt->text, "English");
    // The same Text component is kept through all the presses, so the checks prove that an open
    // view's labels change in place, without reopening it.
    const Text* title = view->transform().Find("root/header/title")->gameObject().GetComponent<Text>();
    EXPECT_EQ(title->text, "SETTINGS");
    struct Step {
        const char* code;
        const char* name;   // on the button
        const char* title;  // the view's title, in that language
    };
    // The codes in the order the button visits them after the fixture's "US"; each press moves on
    // by one.
    const Step steps[] = {
        {"ID", "Bahasa Indonesia", "PENGATURAN"},
        {"TH", "ภาษาไทย", "ตั้งค่า"},
        {"BR", "Português (Brasil)", "CONFIGURAÇÕES"},
    };
    for (const Step& s : steps) {
        view->GetUIComponent<Button>("languageBtn")->Press();
        EXPECT_EQ(MultMgr::Instance().GetLanguage(), s.code);
        EXPECT_EQ(view->languageTxt->text, s.name);
        EXPECT_EQ(title->text, s.title) << "the labels follow REST_MULTILINGUAL";
        EXPECT_EQ(PrefStore::GetString(MultMgr::kLanguageKey), s.code) << "kept for the next start";
    }
    // From the last code the button goes round to the first.
    MultMgr::Instance().SetLanguage("CN");
    view->GetUIComponent<Button>("languageBtn")->Press();
    EXPECT_EQ(MultMgr::Instance().GetLanguage(), "US");
    EXPECT_EQ(title->text, "SETTINGS");
    // Leaves no saved language behind for other tests.
    PrefStore::DeleteKey(MultMgr::kLanguageKey);
}

TEST_F(ViewsTest, RewardPopupWithAMultiplePaysAfterTheBurstCountingUp) {
    DataMgr::Instance().playerData->gem = 100;
    Pop1* pop = Open<Pop1>();
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(pop->title->color, Color(1, 1, 0, 1));
    pop->SetReward(10);
    EXPECT_EQ(pop->txt1->text, "10");
    pop->multiple = 3;
    // Starts the payout directly, without the claim button. The gems must still be 100 right after
    // the call, since the reward is added only when the burst has landed.
    pop->GetReward();
    EXPECT_EQ(DataMgr::Instance().playerData->gem, 100);
    FlyInAsset* burst = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (burst = GameObject::FindObjectOfType<FlyInAsset>()) != nullptr; }));
    // Together with the next wait this brackets the last landing: at 1.3 s nothing is paid, at 1.5
    // s the full 10 × 3 = 30 gems are.
    h.RunFor(1.3f);
    EXPECT_EQ(DataMgr::Instance().playerData->gem, 100);  // ten icons: the last lands at 1.4 s
    h.RunFor(0.2f);
    EXPECT_EQ(DataMgr::Instance().playerData->gem, 130);
    EXPECT_EQ(UIMgr::Instance().GetUI<Pop1>(), pop);  // stays open
}

TEST_F(ViewsTest, RewardPopupClosesAtOnceAndOneGemPaysOnLanding) {
    DataMgr::Instance().playerData->gem = 5;
    Pop1* pop = Open<Pop1>();
    ASSERT_NE(pop, nullptr);
    // The gem picture is fitted to a width of 250 keeping its aspect.
    auto* img = dynamic_cast<RectTransform*>(&pop->img->transform());
    // This width is in canvas units, so it stays 250 on the 540 px screen, where the picture
    // covers only 125 pixels.
    EXPECT_NEAR(img->rect().width, 250, 0.5f);
    pop->SetReward(20);
    ObjRef<Pop1> ref(pop);
    // The multiple is left as it was, unlike in the test before: here the popup closes and a
    // single gem flies.
    pop->claimBtn->Press();
    h.RunFor(0.25f);  // closed (a 0.2 s pop) while the gem still flies
    EXPECT_EQ(UIMgr::Instance().GetUI<Pop1>(), nullptr);
    EXPECT_FALSE(ref);
    EXPECT_EQ(DataMgr::Instance().playerData->gem, 5);
    // Reaches 1.0 s after the press, just past the landing at 0.9 s. The popup is gone by then, so
    // the payment of 5 + 20 = 25 must not depend on it.
    h.RunFor(0.75f);  // 0.2 + 0.5 + 0.2 s
    EXPECT_EQ(DataMgr::Instance().playerData->gem, 25);
}

}  // namespace
}  // namespace nl
