#pragma once
// A button picture with two states: `tu2` when set on, `tu1` when off. Switches itself off
// without a button on its object.

#include <string>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/ObjRef.h"

namespace nl {

class Button;
class Image;

class BtnClickEvent : public Behaviour {
public:
    ObjRef<Button> btn;
    ObjRef<Image> btn_img;
    int index = 0;
    /// The off and on sprites, "atlas/sprite".
    std::string tu1;
    std::string tu2;

    void SettingBtnSet(bool bol);
    void Awake() override;
};
NL_COMPONENT_ANCHOR(BtnClickEvent);

}  // namespace nl
