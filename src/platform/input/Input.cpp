/*
 * Turns raw input into per-frame state and pointer events. The Feed functions filter their
 * arguments and append to a queue; once per frame ProcessFrame clears the previous edges and
 * applies the queue in order. Mouse buttons and fingers share PointerDown, PointerMove and
 * PointerUp, which keep one record per held pointer and send events through Dispatch. Listeners
 * run in the middle of that pass, so they see state only as far as the queue has been applied.
 * Nothing is locked, so all calls belong on one thread.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"

namespace nl {
namespace {

enum class RawKind { Key, Button, Move, InWindow, Touch, PadConnect, PadButton, PadAxis };
// One queued input, whose kind decides which fields count. The flag down also carries "connected"
// for PadConnect and "inside" for InWindow, and code holds the button or axis index for the pad
// kinds.
struct Raw {
    RawKind kind;
    int code = 0;  // key, button or finger
    bool down = false;
    PointerEventType phase = PointerEventType::Down;
    Vec2 pos{0.0f};
    int pad = 0;
    float value = 0;
};

// A record is in the map only while its pointer is held: PointerDown creates it and PointerUp
// erases it. The press position stays fixed as the anchor for the drag threshold, while last
// follows each move.
struct Pointer {
    bool pressed = false;
    bool dragging = false;
    Vec2 press{0.0f};
    Vec2 last{0.0f};
    bool isTouch = false;
};

struct Pad {
    std::array<bool, size_t(GamepadButton::Count)> buttons{};
    std::array<float, size_t(GamepadAxis::Count)> axes{};
};

struct State {
    // The plain arrays hold what is down now and persist between frames. The Down and Up arrays
    // hold edges and are cleared at the start of each ProcessFrame.
    std::array<bool, size_t(KeyCode::Count)> keys{}, keysDown{}, keysUp{};
    std::array<bool, 3> buttons{}, buttonsDown{}, buttonsUp{};
    Vec2 mouse{0.0f};
    std::vector<Raw> queue;
    std::map<int, Pointer> pointers;  // by pointer id
    std::map<int, Pad> pads;          // by the platform's controller id
    std::array<bool, size_t(GamepadButton::Count)> padDown{}, padUp{};
    std::vector<std::pair<int, Input::PointerListener>> listeners;
    int nextListener = 1;
    float dragThreshold = 10.0f;
    // The id from Engine::AddHook; a negative value means Install has not run.
    int hook = -1;
    bool anyDown = false;
};

State& S() {
    static State s;
    return s;
}

void Dispatch(PointerEventType type, int id, const Pointer& p, Vec2 pos, Vec2 delta) {
    PointerEvent e;
    e.type = type;
    e.pointerId = id;
    e.position = pos;
    e.pressPosition = p.press;
    e.delta = delta;
    e.time = Time::unscaledTime();
    e.isTouch = p.isTouch;
    // A snapshot: listeners may add or remove listeners while handling the event.
    const auto listeners = S().listeners;
    for (const auto& [lid, fn] : listeners) {
        // Checked against the live list, so a listener removed by an earlier one during this event
        // is no longer called. One added during the event is not in the copy and starts with the
        // next event.
        const bool stillThere = std::any_of(S().listeners.begin(), S().listeners.end(), [&](const auto& l) { return l.first == lid; });
        if (stillThere && fn) fn(e);
    }
}

void PointerDown(int id, Vec2 pos, bool touch) {
    Pointer& p = S().pointers[id];
    p = Pointer{true, false, pos, pos, touch};
    Dispatch(PointerEventType::Down, id, p, pos, Vec2(0.0f));
}

void PointerMove(int id, Vec2 pos, bool touch) {
    auto it = S().pointers.find(id);
    if (it == S().pointers.end() || !it->second.pressed) {
        // A mouse with nothing held sends a hover Move, while a finger without a press is ignored.
        // The delta is taken from the stored mouse position, so the caller must update that only
        // after this call.
        if (!touch) {
            Pointer hover{false, false, pos, S().mouse, false};
            Dispatch(PointerEventType::Move, id, hover, pos, pos - S().mouse);
        }
        return;
    }
    Pointer& p = it->second;
    const Vec2 delta = pos - p.last;
    if (delta == Vec2(0.0f)) return;
    p.last = pos;
    // Measured from the press, not from the previous move. With threshold 10 and a press at (0,0),
    // a move to (6,0) sends nothing; the next, to (12,0), sends DragBegin and then Drag, both with
    // delta (6,0). Once begun, the drag goes on even if the pointer returns to its start.
    if (!p.dragging && glm::length(pos - p.press) >= S().dragThreshold) {
        p.dragging = true;
        Dispatch(PointerEventType::DragBegin, id, p, pos, delta);
    }
    if (p.dragging) Dispatch(PointerEventType::Drag, id, p, pos, delta);
}

void PointerUp(int id, Vec2 pos) {
    auto it = S().pointers.find(id);
    // A release without a matching press sends nothing.
    if (it == S().pointers.end() || !it->second.pressed) return;
    // A last move may start or continue the drag before the release.
    if (pos != it->second.last) PointerMove(id, pos, it->second.isTouch);
    it = S().pointers.find(id);
    // Copied because the closing events still need the press position after the record is gone.
    // Erasing first means listeners of DragEnd and Up no longer find this finger in touchCount.
    const Pointer p = it->second;
    S().pointers.erase(it);
    if (p.dragging) Dispatch(PointerEventType::DragEnd, id, p, pos, Vec2(0.0f));
    Dispatch(PointerEventType::Up, id, p, pos, Vec2(0.0f));
}

bool AnyPadHolds(size_t button) {
    return std::any_of(S().pads.begin(), S().pads.end(), [button](const auto& p) { return p.second.buttons[button]; });
}

// One controller's button changes; the merged state reports the edges.
void SetPadButton(Pad& pad, size_t button, bool down) {
    // Edges come from comparing all pads before and after the change. If two pads hold the same
    // button, the second press gives no Down edge, and only the last release gives an Up edge.
    const bool before = AnyPadHolds(button);
    pad.buttons[button] = down;
    const bool after = AnyPadHolds(button);
    if (after && !before) {
        S().padDown[button] = true;
        S().anyDown = true;
    }
    if (before && !after) S().padUp[button] = true;
}

}  // namespace

bool Input::GetKey(KeyCode key) { return S().keys[size_t(key)]; }
bool Input::GetKeyDown(KeyCode key) { return S().keysDown[size_t(key)]; }
bool Input::GetKeyUp(KeyCode key) { return S().keysUp[size_t(key)]; }
bool Input::GetMouseButton(int b) { return b >= 0 && b < 3 && S().buttons[size_t(b)]; }
bool Input::GetMouseButtonDown(int b) { return b >= 0 && b < 3 && S().buttonsDown[size_t(b)]; }
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b < 3 && S().buttonsUp[size_t(b)]; }
Vec2 Input::mousePosition() { return S().mouse; }
// Set by new presses of keys, mouse buttons and pad buttons, and by a finger that lands while no
// other is down.
bool Input::anyKeyDown() { return S().anyDown; }

int Input::touchCount() {
    return int(std::count_if(S().pointers.begin(), S().pointers.end(), [](const auto& p) { return p.second.isTouch && p.second.pressed; }));
}

Vec2 Input::GetTouchPosition(int index) {
    int i = 0;
    // The map is sorted by id, so the order follows finger ids and not the time of landing. When
    // finger 0 lifts, finger 1 moves to index 0. An index out of range gives the zero vector.
    for (const auto& [id, p] : S().pointers) {
        if (!p.isTouch || !p.pressed) continue;
        if (i++ == index) return p.last;
    }
    return Vec2(0.0f);
}

int Input::gamepadCount() { return int(S().pads.size()); }
// Converting to size_t turns a negative value into a huge one, so a single comparison covers both
// ends of the range.
bool Input::GetGamepadButton(GamepadButton b) { return size_t(b) < size_t(GamepadButton::Count) && AnyPadHolds(size_t(b)); }
bool Input::GetGamepadButtonDown(GamepadButton b) { return size_t(b) < size_t(GamepadButton::Count) && S().padDown[size_t(b)]; }
bool Input::GetGamepadButtonUp(GamepadButton b) { return size_t(b) < size_t(GamepadButton::Count) && S().padUp[size_t(b)]; }

float Input::GetGamepadAxis(GamepadAxis axis) {
    if (size_t(axis) >= size_t(GamepadAxis::Count)) return 0;
    float best = 0;
    for (const auto& [id, pad] : S().pads)
        if (std::abs(pad.axes[size_t(axis)]) > std::abs(best)) best = pad.axes[size_t(axis)];
    return best;
}

int Input::AddPointerListener(PointerListener listener) {
    const int id = S().nextListener++;
    S().listeners.emplace_back(id, std::move(listener));
    return id;
}

void Input::RemovePointerListener(int id) {
    std::erase_if(S().listeners, [id](const auto& l) { return l.first == id; });
}

float Input::dragThreshold() { return S().dragThreshold; }
// Negative values become 0, at which the first move that changes the position starts a drag.
void Input::SetDragThreshold(float pixels) { S().dragThreshold = std::max(0.0f, pixels); }

void Input::FeedKey(KeyCode key, bool down) {
    // None and Count are not real keys, and Count would index one past the end of the key arrays.
    if (key == KeyCode::None || key == KeyCode::Count) return;
    S().queue.push_back({RawKind::Key, int(key), down});
}
void Input::FeedMouseButton(int button, bool down, Vec2 position) {
    if (button < 0 || button > 2) return;
    S().queue.push_back({RawKind::Button, button, down, PointerEventType::Down, position});
}
void Input::FeedMouseMove(Vec2 position) { S().queue.push_back({RawKind::Move, 0, false, PointerEventType::Move, position}); }
void Input::FeedMouseInWindow(bool inside) { S().queue.push_back({RawKind::InWindow, 0, inside}); }
void Input::FeedTouch(int fingerId, PointerEventType phase, Vec2 position) {
    // Finger ids are kept at 0 or above because the mouse buttons use the negative pointer ids in
    // the same map.
    S().queue.push_back({RawKind::Touch, std::max(0, fingerId), false, phase, position});
}

void Input::FeedGamepadConnected(int pad, bool connected) {
    Raw r{RawKind::PadConnect};
    r.pad = pad;
    r.down = connected;
    S().queue.push_back(r);
}

void Input::FeedGamepadButton(int pad, GamepadButton button, bool down) {
    if (size_t(button) >= size_t(GamepadButton::Count)) return;
    Raw r{RawKind::PadButton, int(button), down};
    r.pad = pad;
    S().queue.push_back(r);
}

void Input::FeedGamepadAxis(int pad, GamepadAxis axis, float value) {
    // clamp lets NaN through, so values that are not finite are dropped here, before they can be
    // stored.
    if (size_t(axis) >= size_t(GamepadAxis::Count) || !std::isfinite(value)) return;
    const bool trigger = axis == GamepadAxis::LeftTrigger || axis == GamepadAxis::RightTrigger;
    Raw r{RawKind::PadAxis, int(axis)};
    r.pad = pad;
    r.value = std::clamp(value, trigger ? 0.0f : -1.0f, 1.0f);
    S().queue.push_back(r);
}

void Input::ProcessFrame() {
    State& s = S();
    // Edges last one frame, so the old ones must go before the queue is applied.
    s.keysDown.fill(false);
    s.keysUp.fill(false);
    s.buttonsDown.fill(false);
    s.buttonsUp.fill(false);
    s.padDown.fill(false);
    s.padUp.fill(false);
    s.anyDown = false;
    // The queue is moved out first, so input fed by a listener during this pass waits for the next
    // frame and does not grow the vector being walked. The clear puts the moved-from vector into a
    // known empty state.
    const std::vector<Raw> queue = std::move(s.queue);
    s.queue.clear();
    for (const Raw& r : queue) {
        switch (r.kind) {
        case RawKind::Key: {
            const auto k = size_t(r.code);
            // Repeated downs of a held key make no new edge. A press and release queued in the
            // same frame set both keysDown and keysUp and leave the key up, so a quick tap is
            // still seen.
            if (r.down && !s.keys[k]) {
                s.keysDown[k] = true;
                s.anyDown = true;
            }
            if (!r.down && s.keys[k]) s.keysUp[k] = true;
            s.keys[k] = r.down;
            break;
        }
        case RawKind::Button: {
            const auto b = size_t(r.code);
            s.mouse = r.pos;
            if (r.down && !s.buttons[b]) {
                s.buttonsDown[b] = true;
                s.anyDown = true;
                s.buttons[b] = true;
                // Maps the left, right and middle buttons to pointer ids -1, -2 and -3. The button
                // state is already updated, so listeners that query it see the press.
                PointerDown(-1 - r.code, r.pos, false);
            } else if (!r.down && s.buttons[b]) {
                s.buttonsUp[b] = true;
                s.buttons[b] = false;
                PointerUp(-1 - r.code, r.pos);
            }
            break;
        }
        case RawKind::Move: {
            bool anyPressed = false;
            // Each held button is a pointer of its own, so one mouse move may advance several
            // drags. With none held, the move goes out as a hover under id -1.
            for (int b = 0; b < 3; ++b) {
                if (s.buttons[size_t(b)]) {
                    anyPressed = true;
                    PointerMove(-1 - b, r.pos, false);
                }
            }
            if (!anyPressed) PointerMove(-1, r.pos, false);
            // Must follow PointerMove, which subtracts the old position to get the hover delta.
            s.mouse = r.pos;
            break;
        }
        case RawKind::InWindow: {
            Pointer p{false, false, s.mouse, s.mouse, false};
            Dispatch(r.down ? PointerEventType::Enter : PointerEventType::Exit, -1, p, s.mouse, Vec2(0.0f));
            break;
        }
        case RawKind::Touch: {
            // Taken before PointerDown records the finger; afterwards the count could no longer be
            // 0.
            const bool first = touchCount() == 0;
            if (r.phase == PointerEventType::Down) {
                PointerDown(r.code, r.pos, true);
                if (first) {
                    s.buttonsDown[0] = !s.buttons[0];
                    s.buttons[0] = true;
                    s.anyDown = true;
                }
            } else if (r.phase == PointerEventType::Up) {
                PointerUp(r.code, r.pos);
                // The emulated left button is released with the last finger, not with the one that
                // pressed it.
                if (touchCount() == 0 && s.buttons[0]) {
                    s.buttons[0] = false;
                    s.buttonsUp[0] = true;
                }
            } else {
                PointerMove(r.code, r.pos, true);
            }
            s.mouse = r.pos;
            break;
        }
        case RawKind::PadConnect: {
            if (r.down) {
                // try_emplace leaves a pad that is already known untouched, so a repeated connect
                // does not clear its held buttons.
                s.pads.try_emplace(r.pad);
                break;
            }
            auto it = s.pads.find(r.pad);
            if (it == s.pads.end()) break;
            // Releasing through SetPadButton while the pad is still listed produces the Up edges
            // for buttons no other pad holds. Erasing first would lose them.
            for (size_t b = 0; b < size_t(GamepadButton::Count); ++b) SetPadButton(it->second, b, false);
            s.pads.erase(it);
            break;
        }
        case RawKind::PadButton:
            // A button of a controller the platform has not announced yet connects it.
            SetPadButton(s.pads[r.pad], size_t(r.code), r.down);
            break;
        case RawKind::PadAxis:
            s.pads[r.pad].axes[size_t(r.code)] = r.value;
            break;
        }
    }
}

void Input::Install() {
    // A second hook would process input twice per frame, and the second pass would wipe the edges
    // of the first.
    if (S().hook >= 0) return;
    S().hook = Engine::AddHook(EnginePhase::Input, [] { ProcessFrame(); });
}

void Input::Reset() {
    // The hook id survives the reset so that a later Install does not register again. Listener ids
    // start over at 1, so ids from before a reset must not be used afterwards.
    const int hook = S().hook;
    S() = State();
    S().hook = hook;
}

}  // namespace nl
