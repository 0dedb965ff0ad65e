#pragma once
// Base of the game's plain managers: one instance, created on first use, alive for the whole run.

namespace nl {

/// A plain singleton over the concrete manager `T` (`class DataMgr : public SingtonMgr<DataMgr>`).
/// `Instance()` creates `T` with its default constructor the first time it is read; the instance
/// is never destroyed, so managers may be used from anywhere until the process ends.
template <class T>
class SingtonMgr {
public:
    /// The one instance of `T`, created on first use.
    static T& Instance() {
        if (_instance == nullptr) _instance = new T();
        return *_instance;
    }

protected:
    SingtonMgr() = default;
    SingtonMgr(const SingtonMgr&) = delete;
    SingtonMgr& operator=(const SingtonMgr&) = delete;

private:
    static inline T* _instance = nullptr;
};

}  // namespace nl
