#pragma once
// Kinds of device vibration the game asks for.

namespace nl {

enum class ShockType {
    Common = 0,  ///< the platform's default vibration
    Pop = 1,     ///< 50 ms
    Peek = 2,    ///< 100 ms
    Nope = 3,    ///< a short pattern, played once
};

}  // namespace nl
