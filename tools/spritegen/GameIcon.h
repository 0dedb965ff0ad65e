#pragma once
// The game's desktop icon: a loop track on a sunset tile with a car at its foot and a nitro
// flame behind it, drawn by the sprite painter (no outside art).

#include "SpritePainter.h"

namespace spritegen {

/// Paints the icon over the whole painter (square sizes look best).
void DrawGameIcon(SpritePainter& p);

}  // namespace spritegen
