#pragma once
// A plain garage view with a close and an upgrade button ("closeBtn", "upBtn") that do nothing
// beyond the base view's click sound.

#include "ui/ViewBase.h"

namespace nl {

class U_Garage : public ViewBase {};

NL_COMPONENT_ANCHOR(U_Garage);

}  // namespace nl
