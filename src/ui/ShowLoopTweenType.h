#pragma once
// The looping attention effect of a TweenEffects widget.

namespace nl {

enum class ShowLoopTweenType { NONE = 0, Aphla = 1, Scale = 2, Swing = 3, Rotate360 = 4, RotateHourglass = 5, MoveX_Interval = 6 };

}  // namespace nl
