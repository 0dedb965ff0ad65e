#pragma once
// The game state the game manager holds; race, views and scene controllers read and write it.

namespace nl {

/// Where the game is: before the race, racing, finished, in the garage.
enum class IngameState : int {
    Ingame_None = 0,             ///< level prepared, waiting for the start tap
    Ingame_Playing = 1,          ///< race running
    Ingame_Revive = 2,           ///< defined, never entered
    Ingame_GameOver = 3,         ///< defined, never entered
    Ingame_CompletedLevel = 4,   ///< the player crossed the finish
    Ingame_LoadingNextLevel = 5, ///< the next level is being loaded
    Ingame_RepairStation = 6,    ///< the repair-station garage is next or open
};

}  // namespace nl
