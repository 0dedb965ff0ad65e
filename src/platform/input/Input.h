#pragma once
// Input state and pointer events. The platform window reports raw input with the Feed* calls at
// any time; the input phase of the next frame applies them: keyboard and button state for that
// frame (GetKeyDown is true in exactly one frame), then pointer events in order to the listeners
// (the UI's event system). A press becomes a drag once it moved `dragThreshold` px.
// Game controllers come and go at any time; their buttons and axes read as one pad (any pad's
// button counts, the axis value farthest from rest wins).

#include <functional>
#include <vector>

#include "platform/input/Gamepad.h"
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

    // ---- game controllers ----
    /// Controllers connected now.
    static int gamepadCount();
    static bool GetGamepadButton(GamepadButton button);
    static bool GetGamepadButtonDown(GamepadButton button);
    static bool GetGamepadButtonUp(GamepadButton button);
    /// -1..1 for sticks, 0..1 for triggers; 0 without a controller.
    static float GetGamepadAxis(GamepadAxis axis);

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

    /// A controller (by the platform's id) was connected or disconnected; a disconnected
    /// controller's buttons are released and its axes return to rest.
    static void FeedGamepadConnected(int pad, bool connected);
    static void FeedGamepadButton(int pad, GamepadButton button, bool down);
    /// An axis value, already scaled to -1..1 (sticks) or 0..1 (triggers).
    static void FeedGamepadAxis(int pad, GamepadAxis axis, float value);

    /// Registers the input phase hook (idempotent); the window does it when it opens.
    static void Install();
    /// Applies what was fed since the last frame (the input phase hook).
    static void ProcessFrame();
    /// Forgets all state, queued input and listeners (tests).
    static void Reset();
};

}  // namespace nl
