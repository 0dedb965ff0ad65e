#pragma once
// Direction an AutoScroll list moves its content.

namespace nl {

enum class ScrollDir { BottomToTop = 1, TopToBottom = 2, LeftToRight = 3, RightToLeft = 4 };

}  // namespace nl
