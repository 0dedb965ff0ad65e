#pragma once
// Keys and controllers on the screens: a focus that moves between the buttons of the screen on
// top, drawn as a glowing ring around the focused button. Once a frame (input phase, after Input):
//  1. the navigation input of the frame is read: a direction from the arrow keys, the d-pad or
//     the left stick (one step per press; held, it repeats after 0.4 s every 0.15 s, unscaled),
//     submit from Return, Space or a controller's A, back from Escape or a controller's B;
//  2. the scope on top is found (FocusScope: of those shown, the one drawn last);
//  3. its candidates are its shown, interactable buttons whose centre is on the screen; the focus
//     stays on the button it had, else goes to the scope's default, else to the top-left button;
//  4. a direction moves it to the nearest candidate that way (the one best in line with it and
//     closest), submit presses it (Button::Press, as a click), back presses the scope's cancel
//     button or runs its onCancel.
// The ring shows from the first key or controller input and hides when a pointer presses, so
// finger and mouse players never see it; submit works either way. While blocked (the pause menu
// holds the keys) nothing is handled, but the frame's input is still read for the blocker.

#include <string>

#include "platform/core/Color.h"
#include "platform/core/Math.h"
#include "platform/render/Rect.h"

namespace nl {

class Button;
class FocusScope;

class UiFocus {
public:
    /// Where the focus was asked to go this frame.
    enum class Move { None, Up, Down, Left, Right };

    /// Adds the per-frame step and the ring's drawing (idempotent; scopes do it when enabled).
    static void Install();
    /// Forgets the focus, the ring and the held keys (tests).
    static void Reset();

    // ---- this frame's navigation input (also while blocked) ----
    static Move move();
    static bool submit();
    static bool cancel();
    /// The focus used this frame's submit or back press (a key handler of a screen lets it be).
    static bool submitUsed();
    static bool cancelUsed();

    /// While blocked, scopes take no keys and no ring is drawn (a menu drawn by code holds them).
    static void SetBlocked(bool blocked);
    static bool blocked();

    /// The scope that takes the keys now, and its focused button (null when none).
    static FocusScope* topScope();
    static Button* focused();
    /// Puts the focus on a button of the top scope (ignored when it is not one of its candidates).
    static void SetFocus(Button* button);
    /// The ring is shown (a key or controller was used since the last pointer press).
    static bool ringShown();
    static void SetRingShown(bool shown);

    /// Runs the step now (the hook does it every frame).
    static void Run();
    /// Draws the focus ring around `rect` (px), `scale` px per canvas unit, pulsing with `time` (s).
    static void DrawRing(const Rect& rect, float scale, float time);
};

}  // namespace nl
