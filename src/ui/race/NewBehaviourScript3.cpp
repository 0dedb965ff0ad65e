/*
 * Listens for the end of an edit while enabled and passes a fully numeric entry to the scene
 * controller, dropping anything else without a message.
 */
#include "ui/race/NewBehaviourScript3.h"

#include <charconv>
#include <cmath>

#include "platform/core/FloatChars.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/InputField.h"
#include "race/Game_SceneCtrl.h"

namespace nl {

NL_REGISTER_COMPONENT(NewBehaviourScript3, "NewBehaviourScript3", .Field("type", &NewBehaviourScript3::type));

void NewBehaviourScript3::OnEnable() {
    if (InputField* field = GetComponent<InputField>())
        listener_ = field->onEndEdit.AddListener([this](const std::string& typed) { OnEndEdit(typed); });
}

void NewBehaviourScript3::OnDisable() {
    if (InputField* field = GetComponent<InputField>()) field->onEndEdit.RemoveListener(listener_);
}

void NewBehaviourScript3::OnEndEdit(const std::string& typed) {
    float v = 0;
    const auto [end, ec] = FloatFromChars(typed.data(), typed.data() + typed.size(), v);
    // The whole text has to be one finite number: "1.5" passes, while "1.5x" leaves a character
    // over and an empty field gives an error.
    if (ec != std::errc() || end != typed.data() + typed.size() || !std::isfinite(v)) return;
    Game_SceneCtrl* ctrl = Game_SceneCtrl::InstanceIfAny();
    if (!ctrl) return;
    if (type == 2) ctrl->Test_Control(v);
}

}  // namespace nl
