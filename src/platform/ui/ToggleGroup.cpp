/*
 * Finds its members by searching the scene for toggles that point at it, so no member list has to
 * be kept up to date.
 */
#include "platform/ui/ToggleGroup.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Toggle.h"

namespace nl {

std::vector<Toggle*> ToggleGroup::Toggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : GameObject::FindObjectsOfType<Toggle>(false))
        if (t->group.get() == this) out.push_back(t);
    return out;
}

bool ToggleGroup::AnyTogglesOn() const {
    for (Toggle* t : Toggles())
        if (t->isOn()) return true;
    return false;
}

// Going off does not call the group back, so this cannot recurse through Toggle::Set; toggles
// already off return at once.
void ToggleGroup::NotifyToggleOn(Toggle& toggle) {
    for (Toggle* t : Toggles())
        if (t != &toggle) t->SetIsOn(false);
}

NL_REGISTER_COMPONENT(ToggleGroup, "ToggleGroup", .Field("allowSwitchOff", &ToggleGroup::allowSwitchOff));

}  // namespace nl
