#pragma once
// Weak handles to scene objects and components. A handle reads as null once its object has been
// destroyed (the end-of-frame flush ran), so game code stores handles and checks them before use.
//
// Reading a handle is cheap enough for hot loops (ranking comparisons, per-step checks): it looks
// at the control block's count and the object's destroyed flag, with no lock and no count change.
// Objects live on the main thread, so a handle that is not expired there stays valid until the
// engine's end-of-frame flush.

#include <memory>

namespace nl {

template <class T>
class ObjRef {
public:
    ObjRef() = default;
    ObjRef(std::nullptr_t) {}
    /// From a live object or component (any type owned by the engine through shared_ptr).
    ObjRef(T* p) {
        if (p) {
            ptr_ = std::static_pointer_cast<T>(p->shared_from_this());
            raw_ = p;
        }
    }
    template <class U>
    ObjRef(const ObjRef<U>& other) : ObjRef(static_cast<T*>(other.get())) {}

    /// The object, or nullptr when it is gone or was never set.
    T* get() const {
        if (!raw_ || ptr_.expired() || raw_->IsDestroyed()) return nullptr;
        return raw_;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const ObjRef& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() {
        ptr_.reset();
        raw_ = nullptr;
    }

private:
    std::weak_ptr<T> ptr_;  // the lifetime
    T* raw_ = nullptr;      // the object while ptr_ has not expired
};

}  // namespace nl
