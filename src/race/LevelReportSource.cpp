/*
 * Answers the level reports from the game's live state: each getter reads the shared statics or
 * the saved player record at the moment of the call, so nothing is cached here and the object
 * holds no state.
 */
#include "race/LevelReportSource.h"

#include <memory>

#include "data/DataMgr.h"
#include "frame/GameStateData.h"

namespace nl {

int LevelReportSource::level_dz() const { return GameStateData::level_dz; }
int LevelReportSource::level() const { return GameStateData::level; }
int LevelReportSource::playTime() const { return GameStateData::playTime; }
int LevelReportSource::LevelProgress() const { return GameStateData::LevelProgress; }

bool LevelReportSource::isClearance() const {
    const Player_Data* p = DataMgr::Instance().playerData.get();
    return p && p->isClearance;
}

// Gives 0 both when there is no player record and when the row has no entry; the lookup adds no
// entry.
int LevelReportSource::levelPlayNum(int row) const {
    const Player_Data* p = DataMgr::Instance().playerData.get();
    if (!p) return 0;
    auto it = p->levelPlayNumDic.find(row);
    return it == p->levelPlayNumDic.end() ? 0 : it->second;
}

void LevelReportSource::Bind() { LG_lEVEL::SetSource(std::make_shared<LevelReportSource>()); }

}  // namespace nl
