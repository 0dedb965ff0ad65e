#pragma once
// The persistent object that runs per-frame listeners and routines for plain (non-component)
// objects on behalf of RoutineMgr.

#include <memory>
#include <vector>

#include "frame/EventAction.h"
#include "platform/core/AtomicSharedPtr.h"
#include "platform/core/Component.h"

namespace nl {

class RoutineHost : public Behaviour {
public:
    using Action = EventAction<>;

    /// Appends `action` to the per-frame list (compare-and-swap of the whole list).
    void Add(const Action& action);
    /// Removes the last equal occurrence of `action` (compare-and-swap of the whole list).
    void Remove(const Action& action);
    /// Number of listeners in the list.
    size_t Count() const;

    void Awake() override;
    void Update() override;

private:
    using List = std::vector<Action>;
    /// `cb`: the multicast list, replaced as a whole on every change.
    AtomicSharedPtr<const List> cb{std::make_shared<const List>()};
};

}  // namespace nl
