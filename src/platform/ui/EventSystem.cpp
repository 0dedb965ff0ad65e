/*
 * Turns raw pointer events into calls on the UI handler interfaces. Input hands each event to
 * Dispatch, which picks the topmost graphic under the pointer, updates what the pointer hovers
 * over and runs the press, drag or release step for that event type. A PointerState for each
 * pointer id carries the press and drag objects from one event to the next, so Down has to come
 * before DragBegin and Up, and DragEnd before Up. An engine hook also checks held pointers for
 * long presses, which can cancel the click that would follow.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <map>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/PointerEvent.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/UiSystem.h"

namespace nl {
namespace {

// Objects are held through ObjRef and fetched again before use, because they may be destroyed
// between events or by a handler.
struct PointerState {
    PointerEventData data;
    std::vector<ObjRef<GameObject>> hovered;  // objects the pointer is over (hit and its ancestors)
    ObjRef<GameObject> press, rawPress, drag, lastClickObject;
    bool pressed = false;
    bool longPressDone = false;
};

struct State {
    int listenerId = -1;
    int hookId = -1;
    std::map<int, PointerState> pointers;
    ObjRef<GameObject> selected;
};
State& S() {
    static State s;
    return s;
}

// The nearest active and enabled component at or above `go` that implements H (its object hears
// the event: every component of it that implements H).
template <class H>
H* HandlerOf(GameObject* go, GameObject** owner = nullptr) {
    for (Transform* t = go ? &go->transform() : nullptr; t; t = t->parent()) {
        GameObject& g = t->gameObject();
        // An inactive object or a disabled component does not stop the search, which goes on to
        // the next ancestor.
        if (!g.activeInHierarchy()) continue;
        for (const auto& c : g.components()) {
            if (c->IsDestroyed() || !c->isActiveAndEnabled()) continue;
            if (auto* h = dynamic_cast<H*>(c.get())) {
                if (owner) *owner = &g;
                return h;
            }
        }
    }
    return nullptr;
}

template <class H>
GameObject* HandlerObject(GameObject* go) {
    GameObject* owner = nullptr;
    HandlerOf<H>(go, &owner);
    return owner;
}

// Calls `fn` on every handler of kind H on `go` itself (not its parents), in component order.
template <class H, class Fn>
void OnObject(GameObject* go, Fn fn) {
    if (!go || !go->activeInHierarchy()) return;
    const size_t n = go->components().size();  // handlers may add components: those wait
    // The second bound covers a handler that removes components.
    for (size_t i = 0; i < n && i < go->components().size(); ++i) {
        // This copy keeps the component alive while its own handler runs, even if the handler
        // removes it.
        std::shared_ptr<Component> c = go->components()[i];
        if (c->IsDestroyed() || !c->isActiveAndEnabled()) continue;
        if (auto* h = dynamic_cast<H*>(c.get())) fn(*h);
    }
}

bool InsideQuad(const Vec2 q[4], Vec2 p) {
    // Convex quad, corners in order: the point is on the same side of every edge.
    float sign = 0;
    // For the square (0,0), (1,0), (1,1), (0,1), the point (0.5,0.5) gives 0.5 at each edge and is
    // inside; (2,0.5) gives 0.5 and then -1, so it is outside. Either winding works, since only
    // agreement counts.
    for (int i = 0; i < 4; ++i) {
        const Vec2 a = q[i], b = q[(i + 1) % 4];
        const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        if (std::abs(cross) < 1e-6f) continue;
        if (sign == 0) sign = cross;
        else if ((cross > 0) != (sign > 0)) return false;
    }
    // No sign at all means the quad has practically no area, so nothing hits it.
    return sign != 0;
}

void UpdateHover(PointerState& ps, GameObject* hit) {
    // The new chain: the hit and its ancestors.
    std::vector<GameObject*> chain;
    for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent()) chain.push_back(&t->gameObject());
    std::vector<ObjRef<GameObject>> old = std::move(ps.hovered);
    ps.hovered.clear();
    // Objects left behind hear their exit first, from the innermost outwards; those still in the
    // chain hear nothing. The enters below run from the outermost inwards.
    for (auto& o : old) {
        GameObject* g = o.get();
        if (g && std::find(chain.begin(), chain.end(), g) == chain.end())
            OnObject<IPointerExitHandler>(g, [&](IPointerExitHandler& h) { h.OnPointerExit(ps.data); });
    }
    ps.data.pointerEnter = HandlerObject<IPointerEnterHandler>(hit);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        GameObject* g = *it;
        const bool was = std::any_of(old.begin(), old.end(), [&](const ObjRef<GameObject>& o) { return o.get() == g; });
        if (!was) OnObject<IPointerEnterHandler>(g, [&](IPointerEnterHandler& h) { h.OnPointerEnter(ps.data); });
    }
    for (GameObject* g : chain) ps.hovered.emplace_back(g);
}

// Ends a press with up, then click, then drop, and clears the state only afterwards, since the
// handlers are given d.
void Release(PointerState& ps, GameObject* hit) {
    PointerEventData& d = ps.data;
    if (GameObject* press = ps.press.get())
        OnObject<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    GameObject* clickTarget = HandlerObject<IPointerClickHandler>(hit);
    // The press is fetched again because OnPointerUp may have destroyed it. A click needs the
    // nearest click handler under the release to be the very object that took the press.
    if (GameObject* press = ps.press.get(); press && d.eligibleForClick && clickTarget == press) {
        // Multiple clicks are timed from press to press: presses at 1.0 and 1.2 are 0.2 apart,
        // however long each was held.
        d.clickTime = d.pressTime;
        OnObject<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
        ps.lastClickObject = press;
    }
    if (d.dragging) {
        if (GameObject* drop = HandlerObject<IDropHandler>(hit))
            OnObject<IDropHandler>(drop, [&](IDropHandler& h) { h.OnDrop(d); });
    }
    ps.press.reset();
    ps.rawPress.reset();
    ps.drag.reset();
    ps.pressed = false;
    d.pointerPress = d.pointerDrag = nullptr;
    d.dragging = false;
    d.eligibleForClick = false;
}

void CheckLongPresses() {
    const float now = Time::unscaledTime();
    for (auto& [id, ps] : S().pointers) {
        if (!ps.pressed || ps.longPressDone || ps.data.dragging) continue;
        if (now - ps.data.pressTime < EventSystem::longPressTime) continue;
        // Set even when no handler is found, so one press is looked up just once.
        ps.longPressDone = true;
        // The search starts from the object actually hit, as the press may belong to an ancestor.
        // Without a long press handler the click stays possible.
        if (GameObject* owner = HandlerObject<ILongPressHandler>(ps.rawPress.get())) {
            ps.data.eligibleForClick = false;
            OnObject<ILongPressHandler>(owner, [&](ILongPressHandler& h) { h.OnLongPress(ps.data); });
        }
    }
}

}  // namespace

void EventSystem::Install() {
    State& s = S();
    // A repeated call replaces the listener, as a second one would dispatch each event twice; the
    // hook is added just once.
    if (s.listenerId >= 0) Input::RemovePointerListener(s.listenerId);
    s.listenerId = Input::AddPointerListener([](const PointerEvent& e) { Dispatch(e); });
    if (s.hookId < 0) s.hookId = Engine::AddHook(EnginePhase::Input, [] { CheckLongPresses(); }, 100);
}

void EventSystem::Reset() {
    S().pointers.clear();
    S().selected.reset();
}

GameObject* EventSystem::RaycastTop(Vec2 p) {
    const auto& targets = UiSystem::raycastTargets();
    // Later entries are tried first, so the last one that contains the point wins. RaycastAll
    // repeats these tests and must stay in step.
    for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
        if (!it->graphic || it->graphic->IsDestroyed()) continue;
        if (it->clipped && !it->clip.Contains(p.x, p.y)) continue;
        if (!InsideQuad(it->corners, p) || !it->graphic->IsRaycastLocationValid(p)) continue;
        return &it->graphic->gameObject();
    }
    return nullptr;
}

void EventSystem::RaycastAll(Vec2 p, std::vector<GameObject*>& out) {
    out.clear();
    const auto& targets = UiSystem::raycastTargets();
    for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
        if (!it->graphic || it->graphic->IsDestroyed()) continue;
        if (it->clipped && !it->clip.Contains(p.x, p.y)) continue;
        if (InsideQuad(it->corners, p) && it->graphic->IsRaycastLocationValid(p)) out.push_back(&it->graphic->gameObject());
    }
}

bool EventSystem::IsPointerOverGameObject(int pointerId) {
    // Using find here means that asking about an unknown pointer creates no state. The hit is
    // tested anew at the last known position, not taken from the hover list.
    auto it = S().pointers.find(pointerId);
    if (it == S().pointers.end()) return false;
    return RaycastTop(it->second.data.position) != nullptr;
}

GameObject* EventSystem::currentSelectedGameObject() { return S().selected.get(); }
void EventSystem::SetSelectedGameObject(GameObject* object) { S().selected = ObjRef<GameObject>(object); }

void EventSystem::Dispatch(const PointerEvent& e) {
    PointerState& ps = S().pointers[e.pointerId];
    PointerEventData& d = ps.data;
    d.pointerId = e.pointerId;
    d.isTouch = e.isTouch;
    d.position = e.position;
    d.delta = e.delta;
    d.used = false;
    GameObject* hit = (e.type == PointerEventType::Exit) ? nullptr : RaycastTop(e.position);
    d.pointerCurrentRaycast = hit;

    switch (e.type) {
        case PointerEventType::Move:
        case PointerEventType::Enter:
            UpdateHover(ps, hit);
            break;
        case PointerEventType::Exit:
            UpdateHover(ps, nullptr);
            break;
        case PointerEventType::Down: {
            UpdateHover(ps, hit);
            d.pressPosition = e.position;
            d.pressTime = e.time;
            d.eligibleForClick = true;
            d.dragging = false;
            ps.pressed = true;
            ps.longPressDone = false;
            ps.rawPress = hit;
            // The nearest press handler takes the press; a click handler stands in when there is
            // none, so that Release has an object to compare.
            GameObject* press = HandlerObject<IPointerDownHandler>(hit);
            if (!press) press = HandlerObject<IPointerClickHandler>(hit);
            // Quick clicks in a row on one object.
            if (press && ps.lastClickObject.get() == press && e.time - d.clickTime < multiClickTime) ++d.clickCount;
            else d.clickCount = 1;
            ps.press = press;
            d.pointerPress = press;
            OnObject<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
            GameObject* drag = HandlerObject<IDragHandler>(hit);
            ps.drag = drag;
            d.pointerDrag = drag;
            OnObject<IInitializePotentialDragHandler>(HandlerObject<IInitializePotentialDragHandler>(hit),
                                                      [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
            break;
        }
        case PointerEventType::DragBegin: {
            UpdateHover(ps, hit);
            if (!ps.pressed) break;
            GameObject* drag = ps.drag.get();
            if (!drag) break;
            d.dragging = true;
            d.pointerDrag = drag;
            OnObject<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
            // When the drag object is also the press object, the press stays and a release over it
            // can still click.
            if (GameObject* press = ps.press.get(); press && press != drag) {
                // The drag takes the press: it ends here and will not click.
                OnObject<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
                ps.press.reset();
                d.pointerPress = nullptr;
                d.eligibleForClick = false;
            }
            break;
        }
        case PointerEventType::Drag:
            UpdateHover(ps, hit);
            if (d.dragging)
                if (GameObject* drag = ps.drag.get()) OnObject<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(d); });
            break;
        case PointerEventType::DragEnd:
            // The dragging flag stays set here, because Release needs it to deliver OnDrop.
            if (d.dragging)
                if (GameObject* drag = ps.drag.get()) OnObject<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(d); });
            break;
        case PointerEventType::Up:
            if (!ps.pressed) break;
            Release(ps, hit);
            // A lifted finger hovers over nothing, so its objects hear their exit; a mouse keeps
            // its hover.
            if (e.isTouch) UpdateHover(ps, nullptr);
            break;
    }
}

}  // namespace nl
