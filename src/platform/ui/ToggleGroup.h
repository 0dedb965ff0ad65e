#pragma once
// Keeps at most one of its toggles on: turning one on turns the others off. Without
// `allowSwitchOff` the toggle that is on cannot be clicked off.

#include <vector>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"

namespace nl {

class Toggle;

class ToggleGroup : public Behaviour {
public:
    bool allowSwitchOff = false;

    /// The toggles that name this group and are enabled.
    std::vector<Toggle*> Toggles() const;
    /// True when one of them is on.
    bool AnyTogglesOn() const;
    /// A toggle of the group was turned on: the others go off.
    void NotifyToggleOn(Toggle& toggle);
};

NL_COMPONENT_ANCHOR(ToggleGroup);

}  // namespace nl
