#pragma once
// The pointer callbacks a UI component can take, one interface each. A component that derives
// from an interface hears that event when it is the nearest such handler at or above the graphic
// the pointer hit (and is active and enabled).

#include "platform/ui/PointerEventData.h"

namespace nl {

struct IPointerEnterHandler {
    virtual ~IPointerEnterHandler() = default;
    /// The pointer came over the object (or a child).
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
struct IPointerExitHandler {
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    /// The press this object took ended (the finger lifted, or a drag elsewhere took it).
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    /// Pressed and released on the same object without a drag or long press taking the press.
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
struct ILongPressHandler {
    virtual ~ILongPressHandler() = default;
    /// Held still for the event system's long-press time; the press then no longer clicks.
    virtual void OnLongPress(PointerEventData& e) = 0;
};
struct IInitializePotentialDragHandler {
    virtual ~IInitializePotentialDragHandler() = default;
    /// A press landed that may become a drag (scroll views stop gliding).
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
struct IBeginDragHandler {
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
struct IEndDragHandler {
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
struct IDropHandler {
    virtual ~IDropHandler() = default;
    /// A drag ended over this object.
    virtual void OnDrop(PointerEventData& e) = 0;
};

}  // namespace nl
