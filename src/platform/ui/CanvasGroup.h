#pragma once
// Fades and switches off a whole UI subtree: `alpha` multiplies the opacity of everything drawn
// under the group, `interactable` false makes its buttons, toggles, sliders and fields ignore
// the player, `blocksRaycasts` false lets pointers pass through its graphics to what lies below.
// Groups nest (their effects multiply / combine) unless a group says `ignoreParentGroups`.

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"

namespace nl {

class CanvasGroup : public Behaviour {
public:
    float alpha = 1;            ///< 0..1
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    /// True when no enabled group at or above `t` switches interaction off.
    static bool AllowsInteraction(const Transform& t);
    /// The product of the alphas of the enabled groups at or above `t`.
    static float AlphaAt(const Transform& t);
};

NL_COMPONENT_ANCHOR(CanvasGroup);

}  // namespace nl
