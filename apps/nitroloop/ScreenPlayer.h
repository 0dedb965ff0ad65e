#pragma once
// The autopilot's hands on the screens: each frame it looks for the first step of ScreenSteps
// whose view is open and whose button is shown, can be pressed and is the top-most thing under
// its centre (an advert over the screen takes the press first), waits until the step has been
// ready for its settle time, takes the step's screenshot, and presses the button with a finger:
// touch down at the button's centre in one frame, up in the next, through Input like a real
// finger (the same dispatch in a window and headless).

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ScreenSteps.h"
#include "platform/core/Math.h"

namespace nl {

class GameObject;

class ScreenPlayer {
public:
    /// Takes a screenshot named `what` of the screen now showing `view` (after this frame's drawing).
    std::function<void(const std::string& what, GameObject& view)> screenshot;
    /// While false the player only looks: it takes the screenshots and presses nothing.
    bool pressing = true;

    explicit ScreenPlayer(std::vector<ScreenStep> steps = ScreenSteps::All());
    /// One frame: lift a finger pressed last frame, or find the next step and act on it.
    void Frame();
    /// Presses the button named `button` under the open view `view` now, if a finger could;
    /// true when pressed (the in-race nitro button).
    bool Press(const std::string& view, const std::string& button);
    /// The object a step would press (null when the step is not ready now).
    static GameObject* Target(const ScreenStep& step);

private:
    void Touch(Vec2 at);
    struct Readiness {
        double since = -1;     // unscaled time the step became ready
        bool shot = false;     // its screenshot was taken this time
        bool pressed = false;  // pressed while its view stayed open
    };
    std::vector<ScreenStep> steps_;
    std::vector<Readiness> ready_;
    bool fingerDown_ = false;
    Vec2 fingerAt_{0};
    double busyUntil_ = 0;  // no new press before this unscaled time
};

}  // namespace nl
