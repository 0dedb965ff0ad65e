#pragma once
// The race scene's HUD objects that the game needs before its screens exist: the full-screen
// touch surface ("imgDrag", the finger's throttle and lane input and the start tap), keys and
// controllers as a second way to drive, and the pause. When the main view lands it carries the
// touch surface itself.

namespace nl {

class GameObject;
class Transform;

class RaceHud {
public:
    /// Makes "RaceHud" with its "imgDrag" surface under `parent` (or as a root); returns it.
    static GameObject* Build(Transform* parent = nullptr);
};

}  // namespace nl
