#pragma once
// What a level's look offers the race controller: put the level's own fog, ambient light and sky
// back when the level's row asks for no fog of its own. The generated levels carry one (their
// theme); a hand-made level may carry none.

#include "platform/core/Component.h"

namespace nl {

class LevelAtmosphere : public Behaviour {
public:
    /// Applies the level's fog, ambient light and sky (to the main camera too). False when it has
    /// none to apply.
    virtual bool Apply() const = 0;
};

}  // namespace nl
