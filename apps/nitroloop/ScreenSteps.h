#pragma once
// What the autopilot's screen player does on each screen, as a table: "when view V is open and
// its button B is shown, can be pressed and is the top-most thing under its centre, press it"
// (or, without a button, only take a screenshot). Rows earlier in the table win. A screen's
// steps are a function of their own returning rows; All() joins them, so a new screen adds one
// function here and one line in All().

#include <functional>
#include <string>
#include <vector>

namespace nl {

struct ScreenStep {
    /// For the log: "menu: start the race".
    std::string name;
    /// Object name of the view that must be open (active in the hierarchy).
    std::string view;
    /// Object name of the button under the view ("" for a screenshot-only step).
    std::string button;
    /// Further condition (optional).
    std::function<bool()> when;
    /// Screenshot taken once each time the step becomes ready ("" for none).
    std::string shot;
    /// Seconds of real time the step must have been ready before it acts: animations settle.
    float settle = 0.4f;
    /// Press at most once while its view stays open.
    bool oncePerOpening = false;
};

class ScreenSteps {
public:
    /// Every screen's steps, in priority order.
    static std::vector<ScreenStep> All();
    /// The loading screen (the boot's, and the one between scenes): its picture once its bar is on its way.
    static std::vector<ScreenStep> Boot();
    /// The race scene: menu, race display, nitro offer, settlement.
    static std::vector<ScreenStep> RaceScene();
    /// The repair station: on to the next race.
    static std::vector<ScreenStep> RepairStation();
};

}  // namespace nl
