#pragma once
// A shared_ptr slot that threads may load, store and compare-and-swap at once, in the manner of
// std::atomic<std::shared_ptr<T>>, which not every standard library ships (the phone's libc++
// lacks it). A short lock guards the pointer itself; the object it points to is never touched.

#include <memory>
#include <mutex>
#include <utility>

namespace nl {

template <class T>
class AtomicSharedPtr {
public:
    AtomicSharedPtr() = default;
    explicit AtomicSharedPtr(std::shared_ptr<T> value) : value_(std::move(value)) {}
    AtomicSharedPtr(const AtomicSharedPtr&) = delete;
    AtomicSharedPtr& operator=(const AtomicSharedPtr&) = delete;

    /// The pointer held now.
    std::shared_ptr<T> load() const {
        std::lock_guard lock(mutex_);
        return value_;
    }

    /// Replaces the pointer.
    void store(std::shared_ptr<T> value) {
        std::shared_ptr<T> old;
        {
            std::lock_guard lock(mutex_);
            old = std::exchange(value_, std::move(value));
        }
        // `old` is released outside the lock: its destructor may do anything.
    }

    /// When the slot still holds `expected` (the same object), puts `desired` in and answers
    /// true; otherwise copies the pointer held into `expected` and answers false.
    bool compare_exchange(std::shared_ptr<T>& expected, std::shared_ptr<T> desired) {
        std::shared_ptr<T> old;
        {
            std::lock_guard lock(mutex_);
            if (value_ == expected) {
                old = std::exchange(value_, std::move(desired));
                return true;
            }
            old = value_;
        }
        expected = std::move(old);  // outside the lock: the object `expected` held may go now
        return false;
    }

private:
    mutable std::mutex mutex_;
    std::shared_ptr<T> value_;
};

}  // namespace nl
