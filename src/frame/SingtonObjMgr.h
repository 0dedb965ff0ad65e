#pragma once
// Base of the game's component managers: one component instance on a scene object.

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "platform/core/GameObject.h"

namespace nl {

/// The type's name as the game shows it ("GameManager"), without namespaces.
template <class T>
std::string TypeDisplayName() {
    int status = 0;
    char* raw = abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && raw ? raw : typeid(T).name();
    std::free(raw);
    size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

/// A singleton component over the concrete manager `T`
/// (`class GameManager : public SingtonObjMgr<GameManager>`).
/// - `Instance()` returns the registered component; when there is none, or it was destroyed, it
///   creates a scene object named after T and adds a T to it.
/// - Every T that is created (also one placed in a scene) registers itself, replacing whatever
///   was registered; no duplicate is destroyed.
/// - When any T is destroyed the slot is cleared.
/// Persistence is not the base's business: parent the object under a persistent one.
template <class T>
class SingtonObjMgr : public Behaviour {
public:
    /// The registered instance, created on first use.
    static T* Instance() {
        T* current = _instance.get();
        if (current) return current;
        GameObject* go = GameObject::Create(TypeDisplayName<T>());
        T* made = go->AddComponent<T>();
        _instance = ObjRef<T>(made);
        return made;
    }
    /// The registered instance or null, without creating one.
    static T* InstanceIfAny() { return _instance.get(); }

protected:
    SingtonObjMgr() = default;
    void OnComponentAttached() override { _instance = ObjRef<T>(static_cast<T*>(this)); }
    void OnComponentDestroyed() override { _instance.reset(); }

private:
    static inline ObjRef<T> _instance;
};

}  // namespace nl
