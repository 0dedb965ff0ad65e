#pragma once
// Components: the pieces attached to a GameObject. The engine calls their lifecycle callbacks;
// each does nothing unless overridden.
//
// Order (as players of mainstream engines expect):
//  - Awake once, when the object is first active in the hierarchy (at once for an AddComponent on
//    an active object); then OnEnable when the component is enabled.
//  - Start once, before the component's first Update (at the next Update phase).
//  - Update / LateUpdate every frame, FixedUpdate every physics step, while enabled and active.
//  - OnDisable when the component is disabled, its object deactivated, or before OnDestroy.
//  - Destroy is deferred: OnDisable and OnDestroy run at the end of the frame.

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/ObjRef.h"
#include "platform/core/Routine.h"

namespace nl {

class GameObject;
class Transform;
class Collider;
struct Collision;

class Component : public std::enable_shared_from_this<Component> {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    /// The object this component is attached to.
    GameObject& gameObject() const { return *gameObject_; }
    /// The object's transform.
    Transform& transform() const;
    /// The object's name.
    const std::string& name() const;
    bool CompareTag(std::string_view tag) const;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;

    /// True once the engine has destroyed the component (handles read as null).
    bool IsDestroyed() const { return destroyed_; }
    /// True while the component receives per-frame callbacks: enabled and its object active.
    bool isActiveAndEnabled() const;
    /// True between OnEnable and OnDisable: awake, enabled and active in the hierarchy.
    bool receivesCallbacks() const { return enabledCalled_; }
    /// Behaviours can be switched off; other components are always enabled.
    virtual bool IsEnabled() const { return true; }

    // Lifecycle callbacks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnApplicationFocus(bool) {}
    virtual void OnApplicationPause(bool) {}

protected:
    /// Engine-level bases (singletons) hear here that the component was destroyed, right after
    /// OnDestroy; game code overrides OnDestroy instead.
    virtual void OnComponentDestroyed() {}
    /// Engine-level bases hear here that the component was attached to its object (before any
    /// Awake, also on inactive objects and in scenes still loading).
    virtual void OnComponentAttached() {}

    /// Which of Update, LateUpdate and FixedUpdate class `T` overrides (bits 1, 2, 4): the frame
    /// loop calls a component only in the phases its class has something for.
    template <class T>
    static constexpr unsigned FrameCallbacksOf() {
        using Plain = void (Component::*)();
        return (std::is_same_v<decltype(&T::Update), Plain> ? 0u : 1u) |
               (std::is_same_v<decltype(&T::LateUpdate), Plain> ? 0u : 2u) |
               (std::is_same_v<decltype(&T::FixedUpdate), Plain> ? 0u : 4u);
    }

private:
    friend class GameObject;
    friend class Engine;
    friend class ComponentRegistry;
    GameObject* gameObject_ = nullptr;
    int liveIndex_ = -1;     // slot in the engine's callback list once awake
    int phaseIndex_[3] = {-1, -1, -1};  // slots in the Update / LateUpdate / FixedUpdate lists
    unsigned frameCallbacks_ = 7;  // FrameCallbacksOf the component's class (all when made elsewhere)
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool destroyQueued_ = false;
    bool destroyed_ = false;
};

/// A component that can be switched off (`SetEnabled(false)`) and runs routines.
class Behaviour : public Component {
public:
    bool enabled() const { return enabled_; }
    /// Switches the component's callbacks on or off (OnEnable / OnDisable when active).
    void SetEnabled(bool value);
    bool IsEnabled() const override { return enabled_; }

    /// Starts a routine on this behaviour: it runs at once up to its first wait, then resumes in
    /// the routines phase of later frames. It stops when the object is deactivated or destroyed.
    /// Starting on an inactive object logs an error and returns an empty handle.
    RoutineHandle StartCoroutine(Routine routine);
    /// Stops one routine (an empty or finished handle is ignored).
    void StopCoroutine(RoutineHandle handle);
    /// Stops every routine started on this behaviour.
    void StopAllCoroutines();

private:
    bool enabled_ = true;
};

}  // namespace nl
