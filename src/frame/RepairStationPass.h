#pragma once
// The repair station until its garage screens exist: on its first frame it goes straight on to
// the level scene of the saved `level_sheet` (state Ingame_LoadingNextLevel, then Loading).

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"

namespace nl {

class RepairStationPass : public Behaviour {
public:
    void Update() override;

private:
    bool left_ = false;
};

NL_COMPONENT_ANCHOR(RepairStationPass);

}  // namespace nl
