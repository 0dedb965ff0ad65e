#pragma once
// The race scene's HUD objects: keys and controllers as a second way to drive, the pause, and the
// race's screens. The game binds `screens`, which builds the scene's canvas with its views (the
// main view carries the touch surface on its "imgDrag"); without it (tools, tests that race
// without screens) a bare full-screen touch surface "imgDrag" stands in.

#include <functional>

namespace nl {

class GameObject;
class Transform;

class RaceHud {
public:
    /// Builds the race scene's screens under the HUD object (the game's screens library binds it).
    static inline std::function<void(GameObject& hud)> screens;

    /// Makes "RaceHud" with the screens (or the bare "imgDrag" surface) under `parent` (or as a
    /// root); returns it.
    static GameObject* Build(Transform* parent = nullptr);
};

}  // namespace nl
