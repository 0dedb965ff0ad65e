#pragma once
// Pointer dispatch for the UI. Mouse and finger events from Input are matched against the
// raycast targets the last UI pass drew, walked in reverse drawing order: the top-most graphic
// under the pointer (inside its clip, not under a canvas group that lets pointers through) is
// hit, and each event goes to the nearest object at or above the hit one that has an active and
// enabled handler of its kind (every such component of that object hears it).
//
// For one pointer:
//  - moving over objects sends exit to those it left and enter to those it reached (every object
//    on the way up from the hit that has a handler; fingers enter on touch and exit on lift);
//  - a press sends down (the object that takes it is the nearest down handler, else the nearest
//    click handler), notes a possible drag (the nearest drag handler), counts quick clicks;
//  - moving `Input::dragThreshold()` px turns the press into a drag: begin-drag, then drag on
//    every move, end-drag and drop on release. When the dragged object is not the pressed one,
//    the press ends there (up is sent) and will not click: a finger that starts on a button in
//    a scroll list scrolls the list;
//  - holding still for `longPressTime` sends long-press to the nearest long-press handler; when
//    one took it, the press no longer clicks;
//  - releasing sends up to the pressed object, then click when the pointer is still over the
//    same click handler and the press still counts as a click.

#include <vector>

#include "platform/core/Math.h"

namespace nl {

class GameObject;
struct PointerEvent;

class EventSystem {
public:
    /// Seconds a press must be held for a long press (unscaled).
    static inline float longPressTime = 0.6f;
    /// Most seconds between the clicks of a double click (unscaled).
    static inline float multiClickTime = 0.3f;

    /// Listens to Input's pointer events (again, if Input was reset) and adds the long-press
    /// check to the frame. Canvases call it when enabled.
    static void Install();
    /// Forgets every pointer's state (presses, drags, hovered objects).
    static void Reset();
    /// Handles one pointer event now (Input's listener; tests may call it directly).
    static void Dispatch(const PointerEvent& event);

    /// The top-most raycast target's object under a screen point (px), or null.
    static GameObject* RaycastTop(Vec2 screenPoint);
    /// Every raycast target's object under the point, top-most first.
    static void RaycastAll(Vec2 screenPoint, std::vector<GameObject*>& out);
    /// True when the pointer (by id, -1 the mouse) is over a UI object now.
    static bool IsPointerOverGameObject(int pointerId = -1);
    /// The object that has the keyboard (an input field being edited), or null.
    static GameObject* currentSelectedGameObject();
    static void SetSelectedGameObject(GameObject* object);
};

}  // namespace nl
