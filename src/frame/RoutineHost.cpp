/*
 * Calls its listeners once per frame on an object that survives scene loads; Add and Remove never
 * edit the published list but swap in a changed copy, retrying when another change came first.
 */
#include "frame/RoutineHost.h"

#include "platform/core/GameObject.h"

namespace nl {

void RoutineHost::Awake() { DontDestroyOnLoad(&gameObject()); }

void RoutineHost::Add(const Action& action) {
    auto current = cb.load();
    for (;;) {
        auto next = std::make_shared<List>(*current);
        next->push_back(action);
        if (cb.compare_exchange(current, std::shared_ptr<const List>(std::move(next)))) return;
    }
}

void RoutineHost::Remove(const Action& action) {
    auto current = cb.load();
    for (;;) {
        auto next = std::make_shared<List>(*current);
        for (auto it = next->rbegin(); it != next->rend(); ++it)
            if (*it == action) {
                // `base()` points one past the element a reverse iterator stands on, hence the
                // extra step: removing A from [A, B, A] leaves [A, B].
                next->erase(std::next(it).base());
                break;
            }
        if (next->size() == current->size()) return;  // nothing equal: the list stays
        if (cb.compare_exchange(current, std::shared_ptr<const List>(std::move(next)))) return;
    }
}

size_t RoutineHost::Count() const { return cb.load()->size(); }

void RoutineHost::Update() {
    // The list is captured: changes made by a listener apply from the next frame.
    auto list = cb.load();
    for (const Action& action : *list) action();
}

}  // namespace nl
