#pragma once
// Input state and pointer events. The platform window reports raw input with the Feed* calls at
// any time; the input phase of the next frame applies them: keyboard and button state for that
// frame (GetKeyDown is true in exactly one frame), then pointer events in order to the listeners
// (the UI's event system). A press becomes a drag once it moved `dragThreshold` px.

#include <functional>
#include <vector>

#include "platform/input/KeyCode.h"
#include "platform/input/PointerEvent.h"

namespace nl {

class Input {
public:
    using PointerListener = std::function<void(const PointerEvent&)>;

    // ---- state of the current frame ----
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    /// Mouse button 0 left, 1 right, 2 middle; a first touch counts as button 0.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    /// Last known pointer position, px (origin bottom-left).
    static Vec2 mousePosition();
    /// Fingers on the screen.
    static int touchCount();
    /// Position of a finger on the screen by its order (0..touchCount-1), px.
    static Vec2 GetTouchPosition(int index);
    /// Any key or button pressed this frame.
    static bool anyKeyDown();

    // ---- pointer events ----
    /// Adds a listener of pointer events; returns an id for RemovePointerListener.
    static int AddPointerListener(PointerListener listener);
    static void RemovePointerListener(int id);
    /// Pixels a press must move to become a drag (default 10).
    static float dragThreshold();
    static void SetDragThreshold(float pixels);

    // ---- raw input from the platform (any thread is not allowed: main thread) ----
    static void FeedKey(KeyCode key, bool down);
    /// A mouse button (0 left, 1 right, 2 middle) at `position` px.
    static void FeedMouseButton(int button, bool down, Vec2 position);
    static void FeedMouseMove(Vec2 position);
    /// The mouse entered (true) or left the window.
    static void FeedMouseInWindow(bool inside);
    /// A finger: down, moved or lifted at `position` px.
    static void FeedTouch(int fingerId, PointerEventType phase, Vec2 position);

    /// Registers the input phase hook (idempotent); the window does it when it opens.
    static void Install();
    /// Applies what was fed since the last frame (the input phase hook).
    static void ProcessFrame();
    /// Forgets all state, queued input and listeners (tests).
    static void Reset();
};

}  // namespace nl
