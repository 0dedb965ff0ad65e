#pragma once
// Static record shared by boot, race, analytics and views: boot timing, level indices, progress
// milestones, the finishing place, the level-entry marker and the race time. No instances.

namespace nl {

class GameStateData {
public:
    GameStateData() = delete;

    /// Engine time (s since start) when the game manager's boot began.
    static inline float firstFrame_Timer = 0;
    /// Seconds from that moment to the activation of the first level scene.
    static inline float enfFrame_Timer = 0;
    /// Index of the level scene in play (copy of the player's `level_sheet`).
    static inline int level = 0;
    /// The player's 0-based progression level; analytics report it plus 1.
    static inline int level_dz = 0;
    /// Last race-progress milestone reached: 25, 50 or 75 (0 before the first).
    static inline int LevelProgress = 0;
    /// Progress bucket of the current race position: 25, 50, 75 or 100 (0 before the first).
    static inline int LevelProgress1 = 0;
    /// The player's finishing place (6 when the player's car has no distance counter).
    static inline int rank = 0;
    /// Level-entry report marker: not -1 means the next level start reports a level entry.
    static inline int gameType1 = -1;
    /// Whole seconds the last race took; 0 at race start.
    static inline int playTime = 0;

    /// Puts every field back to its initial value (tests, a fresh run).
    static void Reset();
};

}  // namespace nl
