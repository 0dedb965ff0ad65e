#pragma once
// Level analytics: builds the "level" event's bag from the game state and the saved record and
// sends it through SdkMgr. One process-wide bag is reused (cleared at the start of every report),
// so a report is sent before the next one starts.

#include <functional>
#include <memory>
#include <string>

#include "services/KVPairItems.h"
#include "services/LG_UE.h"

namespace nl {

enum class Level_status : int { start = 0, end = 1, process = 2, Next = 3, nos = 4, refresh = 5 };

/// Carries the shared key names of LG_UE (scene, open_from, action, ...).
class LG_lEVEL : public LG_UE {
public:
    /// What the reports read: GameStateData and Player_Data (bound by the frame at boot).
    class Source {
    public:
        virtual ~Source() = default;
        /// 0-based level number the player sees.
        virtual int level_dz() const = 0;
        /// 0-based row of the level table.
        virtual int level() const = 0;
        /// Whole seconds of the last race.
        virtual int playTime() const = 0;
        /// The progress milestone passed last: 25, 50 or 75.
        virtual int LevelProgress() const = 0;
        /// True once the level table has been cleared.
        virtual bool isClearance() const = 0;
        /// Play count of a 1-based level-table row (0 when none).
        virtual int levelPlayNum(int row) const = 0;
    };
    /// Binds the values the reports read (null: every value 0).
    static void SetSource(std::shared_ptr<Source> source);

    /// The shared bag.
    static KVPairItems m_KvItems;

    /// "id", "time" (until the table is cleared), the state's extra pairs, "level_node".
    static void Report(Level_status _state);
    /// "id", "time", "action" = aciton.
    static void Report(const std::string& aciton);
    static void Report(const char* aciton) { Report(std::string(aciton)); }
    /// "id", then key = value (no "time").
    static void Report(const std::string& key, const Nimbo::KVValue& value);
};

}  // namespace nl
