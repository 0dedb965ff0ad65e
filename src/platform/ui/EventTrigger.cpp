/*
 * Keeps listeners in one list in the order they were added; each handler event runs those of its
 * kind in that order.
 */
#include "platform/ui/EventTrigger.h"

#include <algorithm>

namespace nl {

int EventTrigger::AddListener(EventTriggerType type, Callback callback) {
    // Ids start at 1 and are not reused after a removal.
    entries_.push_back(Entry{++lastId_, type, std::move(callback)});
    return lastId_;
}

void EventTrigger::RemoveListener(int id) {
    std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
}

void EventTrigger::Run(EventTriggerType type, PointerEventData& e) {
    // A snapshot: callbacks may add or remove listeners.
    std::vector<Callback> run;
    for (const auto& entry : entries_)
        if (entry.type == type) run.push_back(entry.callback);
    // A listener removed by an earlier callback still runs for this event; one added waits for the
    // next.
    for (auto& cb : run) cb(e);
}

NL_REGISTER_COMPONENT(EventTrigger, "EventTrigger", );

}  // namespace nl
