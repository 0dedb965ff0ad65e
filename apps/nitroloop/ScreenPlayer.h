#pragma once
// The autopilot's hands on the screens: each frame it looks for the first step of ScreenSteps
// whose view is open and whose button is shown, can be pressed and is the top-most thing under
// its centre (an advert over the screen takes the press first), waits until the step has been
// ready for its settle time, takes the step's screenshot, and presses the button with a finger:
// touch down at the button's centre in one frame, up in the next, through Input like a real
// finger (the same dispatch in a window and headless).
//
// It never waits for ever: when a step wants to press (its view open, its condition true) but its
// button is missing, hidden, disabled or covered for `stallLimit` seconds with no press meanwhile,
// or when nothing at all was pressed for `idleLimit` seconds outside a race, it logs what it waited
// for and why, and `stuck()` says so (the game then exits with an error).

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
    /// Unscaled seconds a step may find its button missing, hidden, disabled or covered, with no
    /// press meanwhile, before the player gives up.
    double stallLimit = 30;
    /// Unscaled seconds without any press outside a race before the player gives up.
    double idleLimit = 120;

    explicit ScreenPlayer(std::vector<ScreenStep> steps = ScreenSteps::All());
    /// One frame: lift a finger pressed last frame, or find the next step and act on it.
    void Frame();
    /// Presses the button named `button` under the open view `view` now, if a finger could;
    /// true when pressed (the in-race nitro button).
    bool Press(const std::string& view, const std::string& button);
    /// The object a step would press (null when the step is not ready now).
    static GameObject* Target(const ScreenStep& step);
    /// Why the step cannot press now although it wants to ("" when it can, or does not want to):
    /// "no button 'B'", "'B' is hidden", "'B' is disabled", "'B' is covered by 'X' of 'Root'".
    static std::string Blocked(const ScreenStep& step);
    /// Set once the player gave up: what it waited for, and why (empty while it goes on).
    const std::string& stuck() const { return stuck_; }

private:
    void Touch(Vec2 at);
    void Watch(double now);
    struct Readiness {
        double since = -1;         // unscaled time the step became ready
        bool shot = false;         // its screenshot was taken this time
        bool pressed = false;      // pressed while its view stayed open
        double blockedSince = -1;  // unscaled time it began to want a button it cannot press
    };
    std::vector<ScreenStep> steps_;
    std::vector<Readiness> ready_;
    bool fingerDown_ = false;
    Vec2 fingerAt_{0};
    double busyUntil_ = 0;  // no new press before this unscaled time
    double lastPress_ = -1; // unscaled time of the last press (or of the first frame)
    std::string stuck_;
};

}  // namespace nl
