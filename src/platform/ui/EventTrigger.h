#pragma once
// Callbacks for pointer events set from code on any UI object: add a listener for an event kind
// and it runs whenever this object hears that event (as the nearest handler of the kind at or
// above the hit graphic, see EventSystem). Scroll lists that scroll by themselves use it to hear
// a finger come and go.

#include <functional>
#include <vector>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/ui/PointerHandlers.h"

namespace nl {

enum class EventTriggerType {
    PointerEnter = 0,
    PointerExit = 1,
    PointerDown = 2,
    PointerUp = 3,
    PointerClick = 4,
    Drag = 5,
    Drop = 6,
    InitializePotentialDrag = 12,
    BeginDrag = 13,
    EndDrag = 14,
    LongPress = 20,
};

class EventTrigger : public Behaviour,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IDropHandler,
                     public ILongPressHandler {
public:
    using Callback = std::function<void(PointerEventData&)>;

    /// Adds a callback for one kind of event; the id removes it.
    int AddListener(EventTriggerType type, Callback callback);
    void RemoveListener(int id);
    void RemoveAllListeners() { entries_.clear(); }

    void OnPointerEnter(PointerEventData& e) override { Run(EventTriggerType::PointerEnter, e); }
    void OnPointerExit(PointerEventData& e) override { Run(EventTriggerType::PointerExit, e); }
    void OnPointerDown(PointerEventData& e) override { Run(EventTriggerType::PointerDown, e); }
    void OnPointerUp(PointerEventData& e) override { Run(EventTriggerType::PointerUp, e); }
    void OnPointerClick(PointerEventData& e) override { Run(EventTriggerType::PointerClick, e); }
    void OnInitializePotentialDrag(PointerEventData& e) override { Run(EventTriggerType::InitializePotentialDrag, e); }
    void OnBeginDrag(PointerEventData& e) override { Run(EventTriggerType::BeginDrag, e); }
    void OnDrag(PointerEventData& e) override { Run(EventTriggerType::Drag, e); }
    void OnEndDrag(PointerEventData& e) override { Run(EventTriggerType::EndDrag, e); }
    void OnDrop(PointerEventData& e) override { Run(EventTriggerType::Drop, e); }
    void OnLongPress(PointerEventData& e) override { Run(EventTriggerType::LongPress, e); }

private:
    struct Entry {
        int id;
        EventTriggerType type;
        Callback callback;
    };
    void Run(EventTriggerType type, PointerEventData& e);
    std::vector<Entry> entries_;
    int lastId_ = 0;
};

NL_COMPONENT_ANCHOR(EventTrigger);

}  // namespace nl
