/*
 * Restores the shared statics to their declared defaults, including gameType1, which returns to
 * -1.
 */
#include "frame/GameStateData.h"

namespace nl {

void GameStateData::Reset() {
    firstFrame_Timer = 0;
    enfFrame_Timer = 0;
    level = 0;
    level_dz = 0;
    LevelProgress = 0;
    LevelProgress1 = 0;
    rank = 0;
    gameType1 = -1;
    playTime = 0;
}

}  // namespace nl
