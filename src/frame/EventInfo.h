#pragma once
// One entry of the event bus: the listener list of one event name, fixed to one payload signature.

#include <algorithm>
#include <memory>
#include <typeinfo>
#include <vector>

#include "frame/EventAction.h"

namespace nl {

/// The common base of every entry, so entries of different payloads share one map.
class IEventInfo {
public:
    virtual ~IEventInfo() = default;
    /// The payload types in order (empty for an event without values), for error texts.
    virtual std::vector<const std::type_info*> PayloadTypes() const = 0;
    /// Number of callbacks in the list.
    virtual size_t Count() const = 0;
    /// Identifies the payload signature: the same address for every entry of one signature.
    const void* SignatureKey() const { return signatureKey_; }

protected:
    explicit IEventInfo(const void* signatureKey) : signatureKey_(signatureKey) {}

private:
    const void* signatureKey_;
};

/// The listener list for events whose payload is `Args...` (none to three values).
///
/// The list is copy-on-write: a post holds a reference to the list it started with, so callbacks
/// that subscribe or unsubscribe during the post change a fresh copy, seen from the next post on.
/// When no post is running the list is changed in place.
template <class... Args>
class EventInfo final : public IEventInfo {
public:
    using Action = EventAction<Args...>;
    using List = std::vector<Action>;

    /// One byte per signature; its address is the signature's key.
    static constexpr char kSignature = 0;

    EventInfo() : IEventInfo(&kSignature) {}

    std::vector<const std::type_info*> PayloadTypes() const override { return {&typeid(Args)...}; }
    size_t Count() const override { return actions->size(); }

    /// The callbacks in subscription order.
    const List& Actions() const { return *actions; }

    /// Appends `action` (a duplicate is appended again).
    void Add(const Action& action) { Writable().push_back(action); }

    /// Removes the last callback equal to `action`; nothing when none is equal.
    void Remove(const Action& action) {
        const List& list = *actions;
        auto it = std::find(list.rbegin(), list.rend(), action);
        if (it == list.rend()) return;
        const auto index = std::distance(list.begin(), it.base()) - 1;
        List& writable = Writable();
        writable.erase(writable.begin() + index);
    }

    /// Calls every callback of the list as it is now, in subscription order. An exception from a
    /// callback stops the post and propagates to the caller.
    void Invoke(const Args&... args) const {
        if (actions->empty()) return;
        std::shared_ptr<const List> snapshot = actions;
        for (const Action& action : *snapshot) action(args...);
    }

private:
    List& Writable() {
        // A running post shares the list: give the entry its own copy before changing it.
        if (actions.use_count() > 1) actions = std::make_shared<List>(*actions);
        return *actions;
    }

    std::shared_ptr<List> actions = std::make_shared<List>();
};

}  // namespace nl
