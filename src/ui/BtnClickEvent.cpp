/*
 * Switches a button's image between two sprite names; Awake finds the button and, when none was
 * assigned, the image on the same object.
 */
#include "ui/BtnClickEvent.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace nl {

NL_REGISTER_COMPONENT(BtnClickEvent, "BtnClickEvent",
    .Field("btn_img", &BtnClickEvent::btn_img)
    .Field("index", &BtnClickEvent::index)
    .Field("tu1", &BtnClickEvent::tu1)
    .Field("tu2", &BtnClickEvent::tu2));

void BtnClickEvent::Awake() {
    btn = GetComponent<Button>();
    if (!btn) {
        SetEnabled(false);
        return;
    }
    if (!btn_img) btn_img = GetComponent<Image>();
}

void BtnClickEvent::SettingBtnSet(bool bol) {
    // The image may still be missing after Awake, and the call then does nothing.
    if (Image* img = btn_img.get()) img->spriteName = bol ? tu2 : tu1;
}

}  // namespace nl
