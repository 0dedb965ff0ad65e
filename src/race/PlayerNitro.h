#pragma once
// The race HUD's nitro button: while racing and not already boosting, one charge is taken from
// the player's stock, the record is saved and "Nitrogen_Event" fires the boost. The N key, a
// controller's X button and the autopilot press it the same way.

namespace nl {

class PlayerNitro {
public:
    /// True when a charge was used; false (nothing changes) outside a race, during a boost or
    /// with no charge left.
    static bool Fire();
};

}  // namespace nl
