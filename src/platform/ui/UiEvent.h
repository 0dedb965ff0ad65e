#pragma once
// The listeners of one widget event (a button's click, a toggle's or slider's new value).
// Listeners may add or remove listeners while the event runs: a removed one is not called any
// more, an added one hears the next call.

#include <functional>
#include <utility>
#include <vector>

namespace nl {

template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    /// Adds a listener; the returned id removes it again.
    int AddListener(Listener listener) {
        entries_.push_back(Entry{++lastId_, std::move(listener)});
        return lastId_;
    }
    /// Removes the listener with this id (unknown ids are ignored).
    void RemoveListener(int id) {
        for (auto& e : entries_)
            if (e.id == id) e.id = 0;
        Compact();
    }
    void RemoveAllListeners() {
        for (auto& e : entries_) e.id = 0;
        Compact();
    }
    /// Number of listeners.
    int listenerCount() const {
        int n = 0;
        for (const auto& e : entries_) n += e.id != 0 ? 1 : 0;
        return n;
    }
    /// Calls every listener in the order they were added.
    void Invoke(Args... args) {
        ++depth_;
        const size_t n = entries_.size();
        for (size_t i = 0; i < n && i < entries_.size(); ++i) {
            if (entries_[i].id == 0) continue;
            Listener fn = entries_[i].fn;  // the list may grow while it runs
            fn(args...);
        }
        --depth_;
        Compact();
    }

private:
    struct Entry {
        int id = 0;
        Listener fn;
    };
    void Compact() {
        if (depth_ == 0) std::erase_if(entries_, [](const Entry& e) { return e.id == 0; });
    }
    std::vector<Entry> entries_;
    int lastId_ = 0;
    int depth_ = 0;
};

}  // namespace nl
