/*
 * Shows the sound, music, vibration and language settings and changes them on button presses. The
 * view keeps no copy of the settings: a press changes SoundMgr or MultMgr, then UpdataSetView
 * reads everything back and redraws all the widgets. Awake must have found the widgets before
 * that, though a missing one is simply skipped.
 */
#include "ui/SettingView.h"

#include "data/Localization_SO.h"
#include "data/MultMgr.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/SoundMgr.h"

namespace nl {

NL_REGISTER_COMPONENT(SettingView, "SettingView", NL_VIEW_BASE_FIELDS(SettingView)
    .Field("music_on_spr", &SettingView::music_on_spr)
    .Field("music_off_spr", &SettingView::music_off_spr)
    .Field("sound_on_spr", &SettingView::sound_on_spr)
    .Field("sound_off_spr", &SettingView::sound_off_spr));

namespace {

// Passes null through, so a button missing from the layout becomes an empty reference that
// ShowMarks ignores.
GameObject* ObjectOf(Component* c) { return c ? &c->gameObject() : nullptr; }

/// Child 0 (the "on" mark) shown when on, child 1 (the "off" mark) when off.
void ShowMarks(GameObject* toggle, bool on) {
    if (!toggle) return;
    Transform& t = toggle->transform();
    if (t.childCount() > 0) t.GetChild(0)->gameObject().SetActive(on);
    if (t.childCount() > 1) t.GetChild(1)->gameObject().SetActive(!on);
}

}  // namespace

void SettingView::Awake() {
    ViewBase::Awake();
    if (Transform* r = transform().Find("root")) root = dynamic_cast<RectTransform*>(r);
    music = GetUIComponent<Image>("music");
    sound = GetUIComponent<Image>("sound");
    musicBtn = ObjectOf(GetUIComponent<Button>("musicBtn"));
    soundBtn = ObjectOf(GetUIComponent<Button>("soundBtn"));
    shockBtn = ObjectOf(GetUIComponent<Button>("shockBtn"));
    languageTxt = GetUIComponent<Text>("languageTxt");
}

void SettingView::OpenUI(const std::vector<std::any>& args) {
    (void)args;
    ViewBase::OpenUI({});
    UpdataSetView();
}

void SettingView::UpdataSetView() {
    // Only the value 1 counts as on, here and in the click handler; any other value shows as off
    // and the next press turns it to 1.
    const bool musicOn = SoundMgr::music_on == 1;
    if (Image* m = music.get()) m->spriteName = musicOn ? music_on_spr : music_off_spr;
    ShowMarks(musicBtn.get(), musicOn);
    const bool soundOn = SoundMgr::sound_on == 1;
    if (Image* s = sound.get()) s->spriteName = soundOn ? sound_on_spr : sound_off_spr;
    ShowMarks(soundBtn.get(), soundOn);
    ShowMarks(shockBtn.get(), SoundMgr::vibrate_on == 1);
    if (Text* t = languageTxt.get()) {
        const std::string& code = MultMgr::Instance().GetLanguage();
        // A language without an entry under "language_name" is shown by its bare code, so the
        // label does not go blank.
        const std::string name = Localization_SO::TextIn("language_name", code);
        t->text = name.empty() ? code : name;
    }
}

void SettingView::OnClickBUt(const std::string& btnName) {
    SoundMgr& sounds = SoundMgr::Instance();
    if (btnName == "closeBtn") {
        CloseUI(true);
    } else if (btnName == "musicBtn") {
        if (SoundMgr::music_on == 1) {
            SoundMgr::music_on = 0;
            sounds.PauseBGMusic();
        } else {
            SoundMgr::music_on = 1;
            sounds.ContinueBGMusic();
        }
    } else if (btnName == "soundBtn") {
        // The old state is kept because the flag is flipped before the volume is chosen: from on,
        // the flag becomes 0 and the volume 0.
        const bool wasOn = SoundMgr::sound_on == 1;
        SoundMgr::sound_on = wasOn ? 0 : 1;
        sounds.ChangeSoundVolume(wasOn ? 0.0f : 1.0f);
    } else if (btnName == "shockBtn") {
        SoundMgr::vibrate_on = SoundMgr::vibrate_on == 1 ? 0 : 1;
        sounds.PlayVibrate(ShockType::Common);
    } else if (btnName == "languageBtn") {
        MultMgr& m = MultMgr::Instance();
        const auto& codes = MultMgr::languageCountry;
        // The remainder wraps the last code round to the first: with 5 codes, index 4 gives 5 % 5
        // = 0. The list must not be empty, or this divides by zero.
        m.ChooseLanguage(codes[size_t(m.GetLanguageIndex() + 1) % codes.size()]);
    }
    // Reached by every button name, "closeBtn" and unknown ones included. It comes after the
    // switches change, so the redraw shows the new state.
    sounds.PlaySoundFX("Button");
    UpdataSetView();
}

}  // namespace nl
