#pragma once
// What a UI handler hears about a pointer: where it is, where it was pressed, what it pressed and
// drags, and how many quick clicks it made.

#include "platform/core/Math.h"

namespace nl {

class GameObject;

struct PointerEventData {
    /// -1 left mouse button (-2 right, -3 middle), 0.. fingers.
    int pointerId = -1;
    bool isTouch = false;
    /// Screen position now, px (origin bottom-left).
    Vec2 position{0.0f};
    /// Where the press began, px.
    Vec2 pressPosition{0.0f};
    /// Movement since the last event of this pointer, px.
    Vec2 delta{0.0f};
    /// Quick clicks in a row on the same object (2 on a double click).
    int clickCount = 0;
    /// Unscaled time of the last click, s.
    float clickTime = 0;
    /// Unscaled time of the press, s.
    float pressTime = 0;
    /// The object the raycast found under the pointer now (null: none).
    GameObject* pointerCurrentRaycast = nullptr;
    /// The object the pointer is over (its enter handler).
    GameObject* pointerEnter = nullptr;
    /// The object that took the press (its down or click handler).
    GameObject* pointerPress = nullptr;
    /// The object that takes the drag.
    GameObject* pointerDrag = nullptr;
    /// The press still counts as a click (no drag has taken it, no long press fired).
    bool eligibleForClick = false;
    bool dragging = false;
    /// A handler marked the event as dealt with.
    bool used = false;
    void Use() { used = true; }
};

}  // namespace nl
