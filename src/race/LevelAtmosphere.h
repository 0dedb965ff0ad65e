#pragma once
// What a level's look offers the race controller: put the level's own fog, ambient light and sky
// back when the level's row asks for no fog of its own, and name the level's music. The generated levels carry one (their
// theme); a hand-made level may carry none.

#include <string>

#include "platform/core/Component.h"

namespace nl {

class LevelAtmosphere : public Behaviour {
public:
    /// Applies the level's fog, ambient light and sky (to the main camera too). False when it has
    /// none to apply.
    virtual bool Apply() const = 0;
    /// The sound name of the level's race music ("000_game_bg" unless its look has its own).
    virtual std::string RaceMusic() const { return "000_game_bg"; }
};

}  // namespace nl
