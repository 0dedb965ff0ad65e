#pragma once
// How a view comes in or goes out (ViewBase plays it on its `root`).

namespace nl {

enum class View_DGAnimation {
    None = 0,
    Center_Pop = 1,     ///< grows from the middle (unscaled time)
    Left_Slider = 2,    ///< slides in from the left
    Right_Slider = 3,   ///< from the right
    Top_Slider = 4,     ///< from the top
    Down_Slider = 5,    ///< from the bottom
    Alpha_Gradual = 6,  ///< fades in through the root's canvas group
};

}  // namespace nl
