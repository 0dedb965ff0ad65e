#pragma once
// A pointer event: what a mouse button or a finger did, in screen pixels (origin bottom-left).

#include "platform/core/Math.h"

namespace nl {

enum class PointerEventType {
    Down,       ///< button pressed / finger touched
    Up,         ///< released (after a drag too)
    DragBegin,  ///< moved past the drag threshold while down
    Drag,       ///< each move while dragging
    DragEnd,    ///< released after dragging (sent before Up)
    Move,       ///< moved while not pressed (mouse only)
    Enter,      ///< the pointer entered the window
    Exit,       ///< the pointer left the window
};

struct PointerEvent {
    PointerEventType type = PointerEventType::Down;
    /// -1 for the left mouse button (-2 right, -3 middle), the finger index 0.. for touches.
    int pointerId = -1;
    /// Current position, px.
    Vec2 position{0.0f};
    /// Where the press began, px.
    Vec2 pressPosition{0.0f};
    /// Movement since the last event of this pointer, px.
    Vec2 delta{0.0f};
    /// Unscaled time of the event, s.
    float time = 0;
    /// True for a finger, false for the mouse.
    bool isTouch = false;
};

}  // namespace nl
