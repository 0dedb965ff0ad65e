#pragma once
// The generated level scene's root component: it holds the level's track recipe and builds the
// level from it when the scene wakes (track spline, road, grid, slots, triggers, obstacles, race
// controller, camera rig, nitro preview root), so a level file stays a few kilobytes.

#include <string>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"

namespace nl {

class LevelAssembler : public Behaviour {
public:
    /// The track recipe, JSON.
    std::string recipe;
    /// A recipe every level scene builds instead of its own while set (a track being tried out).
    static inline std::string recipeOverride;

    void Awake() override;
};

NL_COMPONENT_ANCHOR(LevelAssembler);

}  // namespace nl
