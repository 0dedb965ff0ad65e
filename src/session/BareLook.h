#pragma once
// The race as it looked before the levels had their looks: the road alone in the plain day-sky
// gradient, one flat ambient colour and no fog, red boxes for deadly obstacles, orange boxes to
// push, box cars. The pixel checks and the frame-time benchmark compare a level against it.

namespace nl {

class Game_SceneCtrl;

class BareLook {
public:
    /// Strips the look from the set-up race of `ctrl` (its level and loaded cars).
    static void Apply(Game_SceneCtrl& ctrl);
};

}  // namespace nl
