#pragma once
// A debug tuning field of the main view's test panel: the number typed into its input field
// goes to the player's car when the edit ends and it reads as a number. `type` 2 tunes the
// control (Game_SceneCtrl::Test_Control); other types are not used.

#include <string>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"

namespace nl {

class NewBehaviourScript3 : public Behaviour {
public:
    int type = 2;

    /// Hands a typed number on (nothing when it is not a number).
    void OnEndEdit(const std::string& typed);

    void OnEnable() override;
    void OnDisable() override;

private:
    int listener_ = 0;
};
NL_COMPONENT_ANCHOR(NewBehaviourScript3);

}  // namespace nl
