/*
 * Assembles the race HUD under one object: the bound screens or a bare touch surface first, then
 * the key and controller input and the pause beside them.
 */
#include "race/RaceHud.h"

#include "platform/core/GameObject.h"
#include "race/KeysAndPadInput.h"
#include "race/RacePause.h"
#include "race/UIEventSystems.h"

namespace nl {

GameObject* RaceHud::Build(Transform* parent) {
    GameObject* hud = GameObject::Create("RaceHud", parent);
    if (screens) {
        screens(*hud);
    } else {
        GameObject* drag = GameObject::Create("imgDrag", &hud->transform());
        drag->AddComponent<UIEventSystems>();
    }
    hud->AddComponent<KeysAndPadInput>();
    hud->AddComponent<RacePause>();
    return hud;
}

}  // namespace nl
