#pragma once
// Which controls drive the player's car.

namespace nl {

/// `Keyboard` leaves the touch operations inert; `Mobile` is the phone's one-finger control.
enum class InputType : int { Keyboard = 0, Mobile = 1 };

}  // namespace nl
