#pragma once
// The game's UI art, one drawing per kind of sprite: coins, gems, stars, place badges, nitro
// bottle, lock, sound / music / vibration marks, buttons, panels, bars and switches. Each draws
// into a painter of the sprite's size with the recipe's colours (the first is the main colour).

#include <string>
#include <vector>

#include "SpritePainter.h"

namespace spritegen {

struct SpriteRecipe {
    std::string name;
    std::string kind;
    int width = 64, height = 64;
    std::vector<Color> colors;
    int border = 0;      ///< nine-slice border, px on every side (0: not sliced)
    bool off = false;    ///< the "off" form of a mark (crossed out, greyed)
    int number = 0;      ///< place badges: the place
};

/// Draws `r` into `p`; false when the kind is unknown.
bool DrawSprite(const SpriteRecipe& r, SpritePainter& p);
/// Every kind DrawSprite knows.
std::vector<std::string> SpriteKinds();

}  // namespace spritegen
