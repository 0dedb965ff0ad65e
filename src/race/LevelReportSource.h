#pragma once
// What the level reports read (LG_lEVEL::Source): the shared game state and the saved player
// record. The race binds it when its controller is created.

#include "services/LG_lEVEL.h"

namespace nl {

class LevelReportSource : public LG_lEVEL::Source {
public:
    int level_dz() const override;
    int level() const override;
    int playTime() const override;
    int LevelProgress() const override;
    bool isClearance() const override;
    int levelPlayNum(int row) const override;

    /// Binds a source to the level reports.
    static void Bind();
};

}  // namespace nl
