/*
 * Turns pointer events into throttle and steering calls on InputControl and runs the registered
 * callbacks. Screen events enter through Dispatch, which claims a pointer at its press, lets later
 * events through for claimed pointers and passes them to the matching handler. OnEnable and
 * OnDisable bound the time in which the listener and the claims exist. The callback lists are
 * never edited in place: a change publishes a new list, so a handler can walk the one it loaded
 * while callbacks register or unregister.
 */
#include "race/UIEventSystems.h"

#include "frame/GameManager.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/device/DeviceInfo.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"
#include "race/InputControl.h"

namespace nl {

NL_REGISTER_COMPONENT(UIEventSystems, "UIEventSystems", .Field("listensToScreen", &UIEventSystems::listensToScreen));

namespace {

// Copies the list, appends and publishes the copy if nobody else has published meanwhile. The loop
// does not load again, so a retry depends on a failed exchange refreshing current. Duplicates are
// kept: an action added twice is called twice.
template <class A>
void AddTo(AtomicSharedPtr<const std::vector<A>>& list, const A& action) {
    auto current = list.load();
    for (;;) {
        auto next = std::make_shared<std::vector<A>>(*current);
        next->push_back(action);
        if (list.compare_exchange(current, std::shared_ptr<const std::vector<A>>(std::move(next)))) return;
    }
}

template <class A>
void RemoveFrom(AtomicSharedPtr<const std::vector<A>>& list, const A& action) {
    auto current = list.load();
    for (;;) {
        auto next = std::make_shared<std::vector<A>>(*current);
        // Searching from the back removes the latest equal entry, so taking A from A, B, A leaves
        // A, B.
        for (auto it = next->rbegin(); it != next->rend(); ++it)
            if (*it == action) {
                // A reverse iterator's base is one element further on, hence the step before
                // converting for erase.
                next->erase(std::next(it).base());
                break;
            }
        // Nothing matched, so the published list stays as it is.
        if (next->size() == current->size()) return;
        if (list.compare_exchange(current, std::shared_ptr<const std::vector<A>>(std::move(next)))) return;
    }
}

bool Playing() {
    GameManager* gm = GameManager::InstanceIfAny();
    return gm && gm->currentState == IngameState::Ingame_Playing;
}

}  // namespace

void UIEventSystems::RegisterPointerDownHandler(UIEventSystemsState, const PointerDownAction& callback) {
    AddTo(PointerDownHandler_Event, callback);
}
void UIEventSystems::UnregisterPointerDownHandler(UIEventSystemsState, const PointerDownAction& callback) {
    RemoveFrom(PointerDownHandler_Event, callback);
}
void UIEventSystems::RegisterDragHandler(const DragAction& callback) { AddTo(drag_Event, callback); }
void UIEventSystems::UnregisterDragHandler(const DragAction& callback) { RemoveFrom(drag_Event, callback); }

void UIEventSystems::OnPointerDown(const PointerEvent& e) {
    auto list = PointerDownHandler_Event.load();
    for (const auto& cb : *list) cb(e);
    InputControl::Instance()->Throttle();
}

void UIEventSystems::OnBeginDrag(const PointerEvent& e) { _lastTouchPos = e.position; }

void UIEventSystems::OnDrag(const PointerEvent& e) {
    if (!Playing()) return;
    InputControl* input = InputControl::Instance();
    // The step is measured from the previous drag event. ShiftOffsetInput accumulates the steps
    // while offsetX holds just the latest: 54 px on a 1080 px wide screen adds 0.05.
    const float dx = e.position.x - _lastTouchPos.x;
    input->offsetX = dx;
    const int width = DeviceInfo::ScreenWidth();
    if (width > 0) input->ShiftOffsetInput += dx / float(width);
    input->Steer(dx >= 0);
    _lastTouchPos = e.position;
    auto list = drag_Event.load();
    for (const auto& cb : *list) cb();
}

void UIEventSystems::OnEndDrag(const PointerEvent&) {
    InputControl* input = InputControl::Instance();
    input->ThrottleRelease();
    input->SteerRelease();
    input->offsetX = 0;
}

void UIEventSystems::OnPointerUp(const PointerEvent&) {
    InputControl* input = InputControl::Instance();
    input->ThrottleRelease();
    input->offsetX = 0;
    input->SteerRelease();
}

bool UIEventSystems::TakesPress(Vec2 position) const {
    GameObject* hit = EventSystem::RaycastTop(position);
    // Climbs from the object hit to its ancestors, so a press on a child of the surface still
    // counts as the surface's own.
    for (const Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
        if (t == &transform()) return true;
    return hit == nullptr;
}

void UIEventSystems::Dispatch(const PointerEvent& e) {
    // Only presses that land on the surface drive; the UI's own presses stay the UI's.
    if (e.type == PointerEventType::Down) {
        if (!TakesPress(e.position)) return;
        ownPointers_.insert(e.pointerId);
    } else if (e.type == PointerEventType::DragBegin || e.type == PointerEventType::Drag ||
               e.type == PointerEventType::DragEnd || e.type == PointerEventType::Up) {
        // A pointer whose press was refused was never stored, so its moves and release stop here.
        if (!ownPointers_.count(e.pointerId)) return;
        // The claim ends at Up and not at DragEnd, so an Up that follows a DragEnd still reaches
        // its handler.
        if (e.type == PointerEventType::Up) ownPointers_.erase(e.pointerId);
    }
    switch (e.type) {
        case PointerEventType::Down: OnPointerDown(e); break;
        case PointerEventType::DragBegin: OnBeginDrag(e); break;
        case PointerEventType::Drag: OnDrag(e); break;
        case PointerEventType::DragEnd: OnEndDrag(e); break;
        case PointerEventType::Up: OnPointerUp(e); break;
        default: break;
    }
}

void UIEventSystems::OnEnable() {
    if (listensToScreen) listenerId_ = Input::AddPointerListener([this](const PointerEvent& e) { Dispatch(e); });
}

// The listener holds a raw this, so it must go when the component is disabled. Clearing the claims
// means a finger held down across a disable is ignored until it presses again.
void UIEventSystems::OnDisable() {
    if (listenerId_ >= 0) Input::RemovePointerListener(listenerId_);
    listenerId_ = -1;
    ownPointers_.clear();
}

}  // namespace nl
