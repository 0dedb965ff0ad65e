/*
 * Parses the scene's recipe, or the override while one is set, when the component wakes, and has
 * LevelBuilder build the level under this object's transform.
 */
#include "world/LevelAssembler.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "world/LevelBuilder.h"
#include "world/TrackRecipe.h"

namespace nl {

NL_REGISTER_COMPONENT(LevelAssembler, "LevelAssembler", .Field("recipe", &LevelAssembler::recipe));

void LevelAssembler::Awake() {
    std::string error;
    const bool tryout = !recipeOverride.empty();
    auto r = TrackRecipe::FromJson(tryout ? recipeOverride : recipe, tryout ? "the tried-out track" : gameObject().name(), error);
    if (!r) {
        Log::Error("LevelAssembler: " + error);
        // Nothing has been created yet, so a bad recipe leaves the scene without a level.
        return;
    }
    LevelBuilder::Build(*r, &transform());
}

}  // namespace nl
