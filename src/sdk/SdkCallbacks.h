#pragma once
// Callback shapes shared by the SDK layer. An empty std::function stands for "no callback given";
// the SDK skips it silently.

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace Nimbo {

using Action = std::function<void()>;
using ActionBool = std::function<void(bool)>;
using ActionString = std::function<void(const std::string&)>;
using ActionInt64 = std::function<void(int64_t)>;
using ActionCodeMessage = std::function<void(int code, const std::string& message)>;
using ActionBoolString = std::function<void(bool ok, const std::string& message)>;
using StringMap = std::map<std::string, std::string>;

/// Calls `fn` with `args` when one was given.
template <class F, class... A>
void Invoke(const F& fn, A&&... args) {
    if (fn) fn(std::forward<A>(args)...);
}

}  // namespace Nimbo

#include <vector>

namespace Nimbo {

/// A multicast event: subscribers are called in the order they subscribed.
template <class... Args>
class SdkEvent {
public:
    /// Subscribes `fn`; returns an id for Remove.
    int Add(std::function<void(Args...)> fn) {
        handlers_.emplace_back(++lastId_, std::move(fn));
        return lastId_;
    }
    void Remove(int id) { std::erase_if(handlers_, [id](const auto& h) { return h.first == id; }); }
    bool HasSubscribers() const { return !handlers_.empty(); }
    void Clear() { handlers_.clear(); }
    /// Calls every subscriber (on a copy, so a handler may unsubscribe).
    void Invoke(Args... args) const {
        auto copy = handlers_;
        for (auto& [id, fn] : copy)
            if (fn) fn(args...);
    }

private:
    std::vector<std::pair<int, std::function<void(Args...)>>> handlers_;
    int lastId_ = 0;
};

}  // namespace Nimbo
