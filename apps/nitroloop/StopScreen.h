#pragma once
// The one screen of a game that cannot go on: what stopped it (naming the file), and that a key,
// a click or a tap quits. Shown in the open window before the game exits; a run without a window
// has only the log line.

#include <string>

namespace nl {

class StopScreen {
public:
    /// Shows `reason` until the player answers or `seconds` of real time pass, running frames.
    static void Show(const std::string& reason, float seconds = 60.0f);
};

}  // namespace nl
