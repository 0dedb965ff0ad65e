#pragma once
// The race HUD's touch surface: pointer down accelerates, a sideways drag moves the lateral input
// (in screen widths), lifting the finger releases throttle and steering. Extra pointer-down and
// drag callbacks can be hooked in (the main view's start tap). While `listensToScreen` is on the
// surface takes the engine's pointer events directly; a press that lands on another UI object
// (a button over the surface, an advert's panel) is not the surface's, and neither are that
// finger's later moves and its release.

#include <memory>
#include <set>
#include <vector>

#include "frame/EventAction.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/AtomicSharedPtr.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/input/PointerEvent.h"

namespace nl {

/// Kind of a pointer-down registration (not used to dispatch).
enum class UIEventSystemsState : int { PointerDown = 0 };

class UIEventSystems : public Behaviour {
public:
    using PointerDownAction = EventAction<PointerEvent>;
    using DragAction = EventAction<>;

    /// Take every pointer event of the screen (the HUD surface is full-screen).
    bool listensToScreen = true;
    /// Pointer-down callbacks, called with the pointer data.
    AtomicSharedPtr<const std::vector<PointerDownAction>> PointerDownHandler_Event{
        std::make_shared<const std::vector<PointerDownAction>>()};
    /// Drag callbacks (no arguments).
    AtomicSharedPtr<const std::vector<DragAction>> drag_Event{
        std::make_shared<const std::vector<DragAction>>()};
    /// Finger position at the previous drag event, px.
    Vec2 _lastTouchPos{0.0f};

    /// Adds / removes a pointer-down callback (compare-and-swap of the list).
    void RegisterPointerDownHandler(UIEventSystemsState type, const PointerDownAction& callback);
    void UnregisterPointerDownHandler(UIEventSystemsState type, const PointerDownAction& callback);
    /// Adds / removes a drag callback.
    void RegisterDragHandler(const DragAction& callback);
    void UnregisterDragHandler(const DragAction& callback);

    /// Every pointer-down callback, then Throttle.
    void OnPointerDown(const PointerEvent& e);
    /// Remembers where the drag began.
    void OnBeginDrag(const PointerEvent& e);
    /// Only in Ingame_Playing: lateral input += dx / screen width, steering ramp, drag callbacks.
    void OnDrag(const PointerEvent& e);
    /// Throttle and steering released.
    void OnEndDrag(const PointerEvent& e);
    /// Throttle and steering released.
    void OnPointerUp(const PointerEvent& e);

    void OnEnable() override;
    void OnDisable() override;

private:
    void Dispatch(const PointerEvent& e);
    /// A press at `position` is the surface's: no UI object is there, or the surface's own.
    bool TakesPress(Vec2 position) const;
    int listenerId_ = -1;
    std::set<int> ownPointers_;  // pointers whose press landed on the surface
};
NL_COMPONENT_ANCHOR(UIEventSystems);

}  // namespace nl
