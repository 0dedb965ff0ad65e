#pragma once
// Game controller buttons and axes, in the layout of the common console pad (the platform maps
// its controllers onto it: A bottom, B right, X left, Y top of the face buttons).

namespace nl {

enum class GamepadButton {
    A, B, X, Y,
    Back, Guide, Start,
    LeftStick, RightStick,
    LeftShoulder, RightShoulder,
    DpadUp, DpadDown, DpadLeft, DpadRight,
    Count,
};

enum class GamepadAxis {
    LeftX,         ///< -1 left .. +1 right
    LeftY,         ///< -1 up .. +1 down
    RightX,
    RightY,
    LeftTrigger,   ///< 0 released .. 1 fully pulled
    RightTrigger,
    Count,
};

}  // namespace nl
