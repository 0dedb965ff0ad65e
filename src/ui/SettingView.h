#pragma once
// The settings view: music, sound effects and vibration on and off. The switches are SoundMgr's
// `music_on`, `sound_on`, `vibrate_on` (not saved; on at every start). Each switch button has two
// children, the "on" mark (child 0) and the "off" mark (child 1). The language button names the
// current language in itself and steps to the next region code's language when pressed; the
// choice is kept for the next starts.

#include <string>

#include "platform/core/ObjRef.h"
#include "ui/ViewBase.h"

namespace nl {

class Image;
class Text;

class SettingView : public ViewBase {
public:
    /// Images showing the music and sound states (widgets "music", "sound").
    ObjRef<Image> music;
    ObjRef<Image> sound;
    /// The switch objects (widgets "musicBtn", "soundBtn", "shockBtn").
    ObjRef<GameObject> musicBtn;
    ObjRef<GameObject> soundBtn;
    ObjRef<GameObject> shockBtn;
    /// The language button's label (widget "languageTxt").
    ObjRef<Text> languageTxt;
    /// The state sprites, "atlas/sprite" (set in the asset).
    std::string music_on_spr;
    std::string music_off_spr;
    std::string sound_on_spr;
    std::string sound_off_spr;

    void Awake() override;
    /// Base opening, then the three states.
    void OpenUI(const std::vector<std::any>& args) override;
    /// Shows the three switch states and the language.
    void UpdataSetView();
    void OnClickBUt(const std::string& btnName) override;
};
NL_COMPONENT_ANCHOR(SettingView);

}  // namespace nl
