#pragma once
// What a TweenEffects widget does when pressed.

namespace nl {

enum class CLickTweenTypeZOZ { NONE = 0, SCALE = 1 };

}  // namespace nl
