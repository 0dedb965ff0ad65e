#pragma once
// A callback for the event bus that knows who it is: two actions made separately for the same
// object and method compare equal, so a listener can unsubscribe with a freshly made one.

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>

namespace nl {

/// A callable taking `Args...` plus an identity used for equality:
/// - a member function bound to an object: equal when object and method are the same;
/// - a free function: equal when the function is the same;
/// - any other callable (a lambda): a fresh identity per construction; copies stay equal.
///   Keep the action in a field to remove it later, or give it an explicit key with `Keyed`.
template <class... Args>
class EventAction {
public:
    /// The stored call; payload values are handed over by const reference.
    using Function = std::function<void(const Args&...)>;

    /// An empty action (calling it does nothing); equal only to other empty actions.
    EventAction() = default;

    /// `target->method(args...)`; `method` may be const, may take its arguments by value or by
    /// const reference.
    template <class T, class M>
        requires std::is_member_function_pointer_v<M>
    EventAction(T* target, M method)
        : fn_([target, method](const Args&... args) { (target->*method)(args...); }),
          target_(static_cast<const void*>(target)),
          kind_(Kind::Member),
          methodType_(typeid(M)) {
        static_assert(sizeof(M) <= sizeof(methodBytes_), "member function pointer too large");
        std::memcpy(methodBytes_.data(), &method, sizeof(M));
    }

    /// A free function (or a captureless function pointer); equal per function.
    template <class R, class... P>
    EventAction(R (*function)(P...))
        : fn_([function](const Args&... args) { function(args...); }),
          kind_(Kind::Free),
          methodType_(typeid(function)) {
        static_assert(sizeof(function) <= sizeof(methodBytes_));
        std::memcpy(methodBytes_.data(), &function, sizeof(function));
    }

    /// Any other callable; it gets an identity of its own, shared by its copies.
    template <class F>
        requires(!std::is_pointer_v<std::decay_t<F>> && !std::is_same_v<std::decay_t<F>, EventAction> &&
                 std::is_invocable_v<F&, const Args&...>)
    EventAction(F&& callable) : fn_(std::forward<F>(callable)), kind_(Kind::Unique), id_(NextId()) {}

    /// A callable identified by (`owner`, `key`): two keyed actions with the same owner and key are
    /// equal whatever callable they carry.
    template <class F>
    static EventAction Keyed(const void* owner, std::uintptr_t key, F&& callable) {
        EventAction action;
        action.fn_ = Function(std::forward<F>(callable));
        action.target_ = owner;
        action.kind_ = Kind::Keyed;
        action.id_ = key;
        return action;
    }

    /// Calls the action (nothing when empty). Whatever the callable throws reaches the caller.
    void operator()(const Args&... args) const {
        if (fn_) fn_(args...);
    }

    /// True when the action carries a callable.
    explicit operator bool() const { return static_cast<bool>(fn_); }

    /// The object a member or keyed action belongs to (null otherwise).
    const void* Target() const { return target_; }

    /// Same object and method (or same function, same key, same original lambda).
    friend bool operator==(const EventAction& a, const EventAction& b) {
        if (a.kind_ != b.kind_ || a.target_ != b.target_ || a.id_ != b.id_) return false;
        if (a.kind_ == Kind::Member || a.kind_ == Kind::Free)
            return a.methodType_ == b.methodType_ && a.methodBytes_ == b.methodBytes_;
        return true;
    }

private:
    enum class Kind : std::uint8_t { Empty, Member, Free, Unique, Keyed };

    static std::uintptr_t NextId() {
        static std::atomic<std::uintptr_t> next{1};
        return next.fetch_add(1, std::memory_order_relaxed);
    }

    Function fn_;
    const void* target_ = nullptr;
    Kind kind_ = Kind::Empty;
    std::uintptr_t id_ = 0;
    std::type_index methodType_ = typeid(void);
    std::array<unsigned char, 2 * sizeof(void*) + sizeof(std::ptrdiff_t)> methodBytes_{};
};

}  // namespace nl
