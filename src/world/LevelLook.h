#pragma once
// The theme a level was built with (on the "Level" object). The race controller asks it to put
// the theme's fog back when the level's own row asks for no fog of its own.

#include <string>

#include "platform/content/ComponentRegistry.h"
#include "race/LevelAtmosphere.h"

namespace nl {

class LevelLook : public LevelAtmosphere {
public:
    /// LevelTheme name.
    std::string theme;
    /// Applies the theme's fog, ambient light and sky (to the main camera too). False when the
    /// theme is unknown.
    bool Apply() const override;
    /// The theme's race music: "000_game_bg_" + theme ("000_game_bg" for the coast and unknown themes).
    std::string RaceMusic() const override;
};

NL_COMPONENT_ANCHOR(LevelLook);

}  // namespace nl
