#pragma once
// The game's event bus: modules that do not hold each other talk through named events.

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>

#include "frame/EventAction.h"
#include "frame/EventInfo.h"
#include "frame/SingtonMgr.h"

namespace nl {

/// Raised by the bus when an event name is used with a payload other than the one it was first
/// used with. Nothing has changed when it is raised.
class EventSignatureError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

/// The payload type an argument stands for: decayed, with C strings taken as std::string.
/// True for any EventAction<...>.
template <class T>
inline constexpr bool IsEventAction = false;
template <class... Args>
inline constexpr bool IsEventAction<EventAction<Args...>> = true;

template <class T>
using EventPayload = std::conditional_t<std::is_same_v<std::decay_t<T>, const char*> ||
                                            std::is_same_v<std::decay_t<T>, char*>,
                                        std::string, std::decay_t<T>>;

/// Publish/subscribe by event name. Each name is fixed, on its first use, to a payload of zero to
/// three typed values; posting is synchronous, every listener runs inside the `DisPatch` call.
///
///     MPI::Instance().AddEventListener<int>("KMH_Event", this, &MainView::OnKmh);
///     MPI::Instance().DisPatch("KMH_Event", 120);
///     MPI::Instance().RemoveEventListener<int>("KMH_Event", this, &MainView::OnKmh);
///
/// Main thread only; there is no locking.
class MPI : public SingtonMgr<MPI> {
public:
    MPI() = default;

    /// Subscribes `action` to `_code` (a duplicate subscribes again).
    /// Throws EventSignatureError when `_code` already carries another payload.
    template <class... Args>
    void AddEventListener(std::string_view _code, const EventAction<Args...>& action) {
        auto it = e_Dic.find(_code);
        if (it == e_Dic.end()) it = e_Dic.emplace(std::string(_code), std::make_unique<EventInfo<Args...>>()).first;
        Entry<Args...>(_code, *it->second).Add(action);
    }
    /// Subscribes `target->method`; the payload types are given explicitly: `AddEventListener<int>(...)`.
    template <class... Args, class T, class M>
        requires std::is_member_function_pointer_v<M>
    void AddEventListener(std::string_view _code, T* target, M method) {
        AddEventListener(_code, EventAction<Args...>(target, method));
    }
    /// Subscribes a free function or a lambda: `AddEventListener<float>(code, [](float p) {...})`.
    template <class... Args, class F>
        requires(!IsEventAction<std::decay_t<F>> && std::is_constructible_v<EventAction<Args...>, F>)
    void AddEventListener(std::string_view _code, F&& callable) {
        AddEventListener(_code, EventAction<Args...>(std::forward<F>(callable)));
    }

    /// Removes the last subscription equal to `action`. Silent when the name has no entry or no
    /// equal callback is subscribed; the entry stays even when its list becomes empty.
    /// Throws EventSignatureError when `_code` carries another payload.
    template <class... Args>
    void RemoveEventListener(std::string_view _code, const EventAction<Args...>& action) {
        auto it = e_Dic.find(_code);
        if (it == e_Dic.end()) return;
        Entry<Args...>(_code, *it->second).Remove(action);
    }
    /// Removes a subscription of `target->method` (the same object and method as when added).
    template <class... Args, class T, class M>
        requires std::is_member_function_pointer_v<M>
    void RemoveEventListener(std::string_view _code, T* target, M method) {
        RemoveEventListener(_code, EventAction<Args...>(target, method));
    }
    /// Removes a subscription of a free function.
    template <class... Args, class R, class... P>
    void RemoveEventListener(std::string_view _code, R (*function)(P...)) {
        RemoveEventListener(_code, EventAction<Args...>(function));
    }

    /// Posts `_code` with the payload `info`, `info1`, `info2` (as many as the event carries):
    /// every listener subscribed when the post begins runs now, in subscription order. A post to a
    /// name nobody subscribed to is lost. An exception from a listener ends the post and reaches
    /// the caller. Throws EventSignatureError when `_code` carries another payload.
    /// The payload types are deduced (a string literal counts as std::string) or given explicitly:
    /// `DisPatch<float>("progressUpdate_Event", 1)`.
    template <class... A>
    void DisPatch(std::string_view _code, A&&... info) {
        auto it = e_Dic.find(_code);
        if (it == e_Dic.end()) return;
        using Info = EventInfo<EventPayload<A>...>;
        const Info& entry = Entry<EventPayload<A>...>(_code, *it->second);
        if constexpr ((std::is_same_v<std::decay_t<A>, EventPayload<A>> && ...)) {
            entry.Invoke(info...);
        } else {
            entry.Invoke(EventPayload<A>(std::forward<A>(info))...);
        }
    }

    /// Removes every entry (listeners and signatures).
    void Clear();

    /// Number of callbacks subscribed to `_code` (0 when it has no entry).
    size_t ListenerCount(std::string_view _code) const;
    /// True when `_code` has an entry (it was subscribed to at least once since the last Clear).
    bool HasEntry(std::string_view _code) const;

private:
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using Map = std::unordered_map<std::string, std::unique_ptr<IEventInfo>, NameHash, std::equal_to<>>;

    template <class... Args>
    static EventInfo<Args...>& Entry(std::string_view code, IEventInfo& info) {
        if (info.SignatureKey() == &EventInfo<Args...>::kSignature) return static_cast<EventInfo<Args...>&>(info);
        ThrowSignatureMismatch(code, info, {&typeid(Args)...});
    }

    [[noreturn]] static void ThrowSignatureMismatch(std::string_view code, const IEventInfo& entry,
                                                    std::vector<const std::type_info*> used);

    /// Event name → its entry. Grows on first subscription; shrinks only with Clear.
    Map e_Dic;
};

}  // namespace nl
