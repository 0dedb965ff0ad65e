#pragma once
// A game controller made in software (SDL's virtual joystick): it is plugged in, pressed and
// unplugged like a real one, so everything from the controller's hot-plug to the car's input
// can be tried without hardware. Commands, one a line:
//   connect | disconnect | press BUTTON | release BUTTON | axis AXIS VALUE
// with BUTTON a, b, x, y, back, guide, start, leftstick, rightstick, leftshoulder, rightshoulder,
// dpup, dpdown, dpleft, dpright and AXIS leftx, lefty, rightx, righty (-1..1), lefttrigger,
// righttrigger (0..1). Needs the window (its game-controller subsystem) to be open.

#include <string>
#include <string_view>

#include "platform/input/Gamepad.h"

namespace nl {

class VirtualGamepad {
public:
    /// Plugs the controller in (once); false and a log line when SDL cannot.
    static bool Connect();
    /// Unplugs it.
    static void Disconnect();
    static bool connected();
    static bool SetButton(GamepadButton button, bool down);
    /// -1..1 for sticks, 0..1 for triggers.
    static bool SetAxis(GamepadAxis axis, float value);
    /// Runs one command line; false with `error` set when it is not understood or fails.
    static bool Command(std::string_view line, std::string& error);
};

}  // namespace nl
