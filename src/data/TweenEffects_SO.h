#pragma once
// Looping UI effect presets, picked by a widget's `te_so_Index`.

#include <vector>

#include "platform/core/Math.h"

namespace nl {

/// Alpha pulse.
struct Loop_Aphla_Configure {
    float endValue = 0;    ///< alpha 0..1
    float m_duration = 1;  ///< s
};
/// Scale pulse.
struct Loop_Scale_Configure {
    float endValue = 1;    ///< scale factor
    float m_duration = 1;  ///< s
};
/// Swing.
struct Loop_Swing_Configure {
    float endValue = 0;    ///< degrees
    float m_duration = 1;  ///< s
    int state = 0;         ///< 0 or 1
};
/// Endless turn.
struct Loop_Roate360_Configure {
    Vec3 endValue{0};      ///< degrees per axis
    float m_duration = 1;  ///< s
};
/// Hourglass turn: two turns with delays.
struct Loop_RotateHourglass_Configure {
    Vec3 endValue1{0};    ///< degrees
    Vec3 endValue2{0};    ///< degrees
    float duration1 = 1;  ///< s
    float duration2 = 1;  ///< s
    float delay1 = 0;     ///< s
    float delay2 = 0;     ///< s
};
/// Sideways nudge at intervals.
struct Loop_MoveXInterval_Configure {
    float endValue = 0;   ///< distance in UI units
    float duration = 1;   ///< s
    float interval = 1;   ///< s
};

/// The six preset lists.
struct TweenEffects_SO {
    std::vector<Loop_Aphla_Configure> loop_Aphla_Configures;
    std::vector<Loop_Scale_Configure> loop_Sacle_Configures;
    std::vector<Loop_Swing_Configure> loop_Swing_Configures;
    std::vector<Loop_Roate360_Configure> loop_Roate360_Configure;
    std::vector<Loop_RotateHourglass_Configure> loop_RotateHourglass_Configures;
    std::vector<Loop_MoveXInterval_Configure> loop_MoveXInterval_Configures;
};

}  // namespace nl
