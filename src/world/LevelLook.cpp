/*
 * Resolves the stored theme name afresh on each call, to reapply the render settings or to choose
 * the music name.
 */
#include "world/LevelLook.h"

#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "world/LevelTheme.h"

namespace nl {

bool LevelLook::Apply() const {
    const LevelTheme* t = LevelTheme::Find(theme);
    if (!t) {
        Log::Warning("LevelLook: unknown theme \"" + theme + "\"");
        return false;
    }
    // With a null camera the global fog, ambient and sky settings are still applied.
    t->ApplyRenderSettings(Camera::main());
    return true;
}

std::string LevelLook::RaceMusic() const {
    if (theme == "coast" || !LevelTheme::Find(theme)) return "000_game_bg";
    return "000_game_bg_" + theme;
}

NL_REGISTER_COMPONENT(LevelLook, "LevelLook", .Field("theme", &LevelLook::theme));

}  // namespace nl
